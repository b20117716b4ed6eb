#include "win32/form_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/flow/flow.h"
#include "core/flow/layout.h"
#include "core/flow/run_handler.h"
#include "system/windows_text.h"
#include "win32/name_prompt.h"
#include "win32/resource.h"

namespace gc {
namespace {

constexpr wchar_t kFormClass[] = L"GreetcardForm1";
constexpr wchar_t kCanvasClass[] = L"GreetcardCanvas";
// Not resizable, but it can be minimised.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

FormWindow* FromHandle(HWND hwnd) { return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, const ControlRect& r, int id) {
  return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r.left, r.top, r.width,
                         r.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

// Functions of newer Windows versions, looked up so that the program still
// starts where they are missing.
template <typename Fn>
Fn User32(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

int WindowScaleForDpi(UINT dpi) { return WindowScaleFor(dpi / 96.0); }

RECT CanvasToDib(const Canvas& canvas, RECT area, std::vector<std::uint32_t>& out) {
  area.left = std::clamp<LONG>(area.left, 0, canvas.width());
  area.right = std::clamp<LONG>(area.right, area.left, canvas.width());
  area.top = std::clamp<LONG>(area.top, 0, canvas.height());
  area.bottom = std::clamp<LONG>(area.bottom, area.top, canvas.height());
  const size_t w = static_cast<size_t>(area.right - area.left), h = static_cast<size_t>(area.bottom - area.top);
  out.resize(w * h);
  for (size_t y = 0; y < h; ++y) {
    const std::uint32_t* in = canvas.pixels() + (static_cast<size_t>(area.top) + y) * canvas.width() + area.left;
    std::uint32_t* row = out.data() + y * w;
    for (size_t x = 0; x < w; ++x) {
      const std::uint32_t v = in[x];
      row[x] = ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
    }
  }
  return area;
}

void DeclareDpiAware() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (auto set = User32<SetContext>("SetProcessDpiAwarenessContext")) {
    if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) || GetLastError() == ERROR_ACCESS_DENIED) return;
  }
  SetProcessDPIAware();
}

bool FormWindow::Create(HINSTANCE instance) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);

  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = &FormWindow::FormProc;
  form.hInstance = instance;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM));
  form.hbrBackground = nullptr;  // the surface paints every pixel
  form.lpszClassName = kFormClass;
  WNDCLASSEXW canvas = form;
  canvas.lpfnWndProc = &FormWindow::CanvasProc;
  canvas.hIcon = nullptr;
  canvas.lpszClassName = kCanvasClass;
  if (!RegisterClassExW(&form) || !RegisterClassExW(&canvas)) return false;

  hwnd_ = CreateWindowExW(0, kFormClass, L"Form1", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT, kClientWidth,
                          kClientHeight, nullptr, nullptr, instance, this);
  if (!hwnd_) return false;
  dpi_ = WindowDpi(hwnd_);
  FitFrame(nullptr);

  // Created in tab order: Picture1, exit, repeat, save; placed by Layout.
  picture1_ = Child(hwnd_, kCanvasClass, L"", 0, kPicture1Rect, 0);
  SetWindowLongPtrW(picture1_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  exit_ = Child(hwnd_, L"BUTTON", L"exit", BS_PUSHBUTTON, kCommand2Rect, kExitId);
  repeat_ = Child(hwnd_, L"BUTTON", L"repeat", BS_PUSHBUTTON, kCommand5Rect, kRepeatId);
  save_ = Child(hwnd_, L"BUTTON", L"save on C:\\wimgx", BS_PUSHBUTTON, kCommand3Rect, kSaveId);
  if (!picture1_ || !exit_ || !repeat_ || !save_) return false;
  Layout();
  SetFocus(picture1_);
  return true;
}

void FormWindow::Layout() {
  for (const auto& [control, r] : {std::pair{picture1_, kPicture1Rect}, {exit_, kCommand2Rect},
                                   {repeat_, kCommand5Rect}, {save_, kCommand3Rect}})
    SetWindowPos(control, nullptr, Px(r.left), Px(r.top), Px(r.width), Px(r.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // Small captions in 17-pixel-high buttons: 11 pixels at 96 DPI.
  HFONT font = CreateFontW(-Px(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Segoe UI");
  for (HWND b : {exit_, repeat_, save_}) SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (font_) DeleteObject(font_);
  font_ = font;
}

void FormWindow::FitFrame(const RECT* suggested) {
  // The client area is the layout's at the monitor's DPI; the frame around
  // it follows the monitor's scale too.
  RECT r{0, 0, Px(kClientWidth), Px(kClientHeight)};
  using Adjust = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  const auto adjust = User32<Adjust>("AdjustWindowRectExForDpi");
  if (adjust) adjust(&r, kFormStyle, FALSE, 0, dpi_);
  else AdjustWindowRectEx(&r, kFormStyle, FALSE, 0);
  const int x = suggested ? suggested->left : 0, y = suggested ? suggested->top : 0;
  const int width = r.right - r.left, height = r.bottom - r.top;
  SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (suggested ? 0 : SWP_NOMOVE));
  // A system that draws the frame at another DPI than the one asked (wine
  // draws every frame at its own) leaves another client area: corrected
  // once by the difference.
  RECT client;
  GetClientRect(hwnd_, &client);
  const int dw = Px(kClientWidth) - client.right, dh = Px(kClientHeight) - client.bottom;
  if (dw != 0 || dh != 0)
    SetWindowPos(hwnd_, nullptr, 0, 0, width + dw, height + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<int> FormWindow::Start() { return Run(&Form_Load); }

std::optional<int> FormWindow::Run(void (*handler)(Form1&)) {
  // A new picture is drawn at the scale of the monitor the window is on now.
  if (handler == &Form_Load || handler == &Command5_Click) screen_picture_.SetScale(WindowScaleForDpi(dpi_));
  SetBuilding(true);
  const auto status = RunHandler(f_, handler, [this](const RuntimeError& e) {
    MessageBoxW(hwnd_, Utf8ToWide(RuntimeErrorText(e)).c_str(), kAppTitle, MB_OK | MB_ICONERROR);
  });
  if (status) return status;
  SetBuilding(false);
  InvalidateRect(hwnd_, nullptr, FALSE);
  InvalidateRect(picture1_, nullptr, FALSE);
  RepaintNow();
  return std::nullopt;
}

void FormWindow::Click(void (*handler)(Form1&)) {
  if (building_ || ended_) return;  // never a handler inside a picture's yield
  if (const auto status = Run(handler)) End(*status);
}

void FormWindow::OnExit() {
  Command2_Click(f_);
  // Inside a yield the event pump ends the picture; when idle, end here.
  if (!building_) End(0);
}

void FormWindow::End(int status) {
  if (ended_) return;
  ended_ = true;
  ShowWindow(hwnd_, SW_HIDE);
  PostQuitMessage(status);
}

void FormWindow::SetBuilding(bool building) {
  building_ = building;
  EnableWindow(repeat_, !building);
  EnableWindow(save_, !building);
}

void FormWindow::Dispatch(MSG& msg) {
  if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void FormWindow::RepaintNow() {
  if (!IsWindowVisible(hwnd_)) return;
  // Only the rows drawn on since the last look, on the screen: a row more
  // on each side where the canvas is stretched (rounding, smoothing).
  auto invalidate = [](HWND target, const Canvas& canvas, ShownRows& shown) {
    if (const RowBand b = shown.Update(canvas); !b.empty()) {
      RECT client;
      GetClientRect(target, &client);
      const bool same = client.right == canvas.width() && client.bottom == canvas.height();
      const LONG more = same ? 0 : 1;
      const RECT band{0, MulDiv(b.top, client.bottom, canvas.height()) - more, client.right,
                      MulDiv(b.bottom, client.bottom, canvas.height()) + more};
      InvalidateRect(target, &band, FALSE);
    }
  };
  invalidate(hwnd_, f_.surface, shown_surface_);
  invalidate(picture1_, screen_picture_.Shown(), shown_picture1_);
  UpdateWindow(hwnd_);
  UpdateWindow(picture1_);
}

void FormWindow::Paint(HWND target, const Canvas& canvas) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(target, &ps);
  RECT client;
  GetClientRect(target, &client);
  const bool same = client.right == canvas.width() && client.bottom == canvas.height();
  // Pixel for pixel, the area to paint alone; stretched, the whole canvas
  // (the paint's clipping keeps the rest of the screen as it is).
  const RECT area = CanvasToDib(canvas, same ? ps.rcPaint : RECT{0, 0, canvas.width(), canvas.height()}, dib_);
  const LONG w = area.right - area.left, h = area.bottom - area.top;
  if (w > 0 && h > 0) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;  // top-down rows
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    if (same) {
      SetDIBitsToDevice(dc, area.left, area.top, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                        static_cast<UINT>(h), dib_.data(), &bmi, DIB_RGB_COLORS);
    } else {
      // Reduced (a picture drawn at the next whole scale above a fractional
      // DPI) smoothly; enlarged (the window's surface, or Picture1 above the
      // largest scale) pixel by pixel.
      SetStretchBltMode(dc, w > client.right ? HALFTONE : COLORONCOLOR);
      SetBrushOrgEx(dc, 0, 0, nullptr);
      StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, w, h, dib_.data(), &bmi, DIB_RGB_COLORS,
                    SRCCOPY);
    }
  }
  EndPaint(target, &ps);
}

LRESULT CALLBACK FormWindow::FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (FormWindow* self = FromHandle(hwnd)) return self->OnMessage(msg, wp, lp);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT FormWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd_, f_.surface);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers everything
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kRepeatId: Click(&Command5_Click); return 0;
        case kSaveId: Click(&Command3_Click); return 0;
        case kExitId: OnExit(); return 0;
        case IDOK: {
          // Enter on a focused button presses it, as Space does.
          HWND focus = GetFocus();
          if (focus == repeat_ || focus == save_ || focus == exit_) SendMessageW(focus, BM_CLICK, 0, 0);
          return 0;
        }
      }
      break;
    case WM_CLOSE:  // the close box, Alt+F4, the taskbar
      f_.end_requested = true;
      if (!building_) End(0);
      return 0;
    case WM_DPICHANGED:
      // Moved to a monitor of another DPI: the layout follows it; the
      // picture keeps its scale until the next one, stretched meanwhile.
      dpi_ = HIWORD(wp);
      Layout();
      FitFrame(reinterpret_cast<const RECT*>(lp));
      InvalidateRect(hwnd_, nullptr, FALSE);
      InvalidateRect(picture1_, nullptr, FALSE);
      return 0;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK FormWindow::CanvasProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  FormWindow* self = FromHandle(hwnd);
  if (self) {
    switch (msg) {
      case WM_PAINT:
        self->Paint(hwnd, self->screen_picture_.Shown());
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace gc
