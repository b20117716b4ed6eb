// The window Form1 in plain Win32: its own client area (a canvas), the
// visible canvas Picture1 as a child window, and three real BUTTON
// controls, wired to the picture flow's handlers. Per-monitor DPI aware:
// the layout's pixels are scaled by the monitor's DPI over 96, and Picture1
// is drawn at the matching whole scale (core/flow/screen_picture.h).
#pragma once

#include "win32/windows_api.h"
#include "win32/dpi.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/shown_rows.h"
#include "core/flow/form1.h"
#include "core/flow/screen_picture.h"

namespace gc {

// The pixels of `area` of `canvas` as a top-down 32-bit DIB (0x00RRGGBB)
// of the area's size in `out`; packed colours are 0x00BBGGRR, and whatever
// a pixel's top byte holds is dropped. `area` is clipped to the canvas.
RECT CanvasToDib(const Canvas& canvas, RECT area, std::vector<std::uint32_t>& out);

// The whole scale Picture1 is drawn at on a monitor of `dpi`: dpi / 96
// rounded up, 1 to kMaxWindowScale.
int WindowScaleForDpi(UINT dpi);

class FormWindow {
 public:
  // Control identifiers; 1 and 2 are the dialog manager's OK and Cancel.
  enum : int { kRepeatId = 1005, kSaveId = 1003, kExitId = 1002 };

  explicit FormWindow(Form1& f) : f_(f) {}
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // Creates the window and its controls, hidden. False if Windows refused.
  bool Create(HINSTANCE instance);
  HWND hwnd() const { return hwnd_; }
  HWND picture1() const { return picture1_; }
  // The DPI the window is laid out for, and the scale Picture1 is drawn at.
  UINT dpi() const { return dpi_; }
  int picture_scale() const { return screen_picture_.scale(); }

  // Runs start-up. Returns the exit status when the program has to end
  // (exit or close during the first picture), nothing to go on idle.
  std::optional<int> Start();

  // Hands one message to the window: Tab, Enter and the like go to the
  // dialog manager, the rest to the window procedures.
  void Dispatch(MSG& msg);

  // Paints what changed on the window's surface and Picture1 to the screen
  // now (and whatever else is invalid).
  void RepaintNow();

 private:
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK CanvasProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);

  // Runs one handler as a click does: "repeat" and "save" are disabled
  // meanwhile; returns the exit status when the program has to end.
  std::optional<int> Run(void (*handler)(Form1&));
  void Click(void (*handler)(Form1&));
  void OnExit();
  void End(int status);
  void SetBuilding(bool building);
  // Paints `canvas` over the whole client area of `target`: pixel for pixel
  // where the sizes match, else stretched (reduced smoothly).
  void Paint(HWND target, const Canvas& canvas);
  // Sizes the frame so that the client area is the layout's at dpi_; at
  // `suggested`'s top left when given (a move to another monitor).
  void FitFrame(const RECT* suggested);
  // Places the controls and sets the buttons' font for dpi_.
  void Layout();
  int Px(int pixels) const { return ScaledLength(pixels, dpi_); }

  Form1& f_;
  ScreenPicture screen_picture_{f_};
  UINT dpi_ = 96;
  HWND hwnd_ = nullptr;
  HWND picture1_ = nullptr, repeat_ = nullptr, save_ = nullptr, exit_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<std::uint32_t> dib_;
  ShownRows shown_surface_, shown_picture1_;
  bool building_ = false;
  bool ended_ = false;
};

// Declares the process per-monitor DPI-aware (the manifest says so too), so
// the window lays itself out for each monitor and the picture is never
// stretched by the system.
void DeclareDpiAware();

}  // namespace gc
