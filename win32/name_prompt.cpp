/*
 * Asks a question in a modal Win32 dialog and returns the typed answer as UTF-8; ShowMessage shows
 * a warning box instead. Ask stores the message, the position in pixels and a cleared answer on
 * the object, then passes the object to DialogProc through DialogBoxParamW. DialogProc keeps it in
 * DWLP_USER and fills answer_ on OK. open_ holds the dialog handle only while a prompt is open.
 */
#include "win32/name_prompt.h"

#include <algorithm>

#include "system/windows_text.h"
#include "win32/dpi.h"
#include "win32/resource.h"

namespace gc {
namespace {

// The message's lines are separated by '\r'; a static control wants "\r\n".
std::wstring DialogLines(const std::string& message) {
  std::wstring out;
  for (const wchar_t c : Utf8ToWide(message)) {
    // Each carriage return becomes a CR-LF pair; for example "Hi\rName?" becomes "Hi\r\nName?".
    if (c == L'\r') out += L"\r\n";
    else out += c;
  }
  return out;
}

// Moves `dialog` to `at`, pulled inside the work area of the monitor there.
void PlaceInside(HWND dialog, POINT at) {
  RECT frame;
  GetWindowRect(dialog, &frame);
  const LONG w = frame.right - frame.left, h = frame.bottom - frame.top;
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &mi)) {
    const RECT& room = mi.rcWork;
    // Example: with left 0, right 1920 and width 400, x 1800 becomes 1520. If the dialog is wider
    // than the work area, max runs last, so it starts at room.left.
    at.x = std::max(room.left, std::min(at.x, room.right - w));
    at.y = std::max(room.top, std::min(at.y, room.bottom - h));
  }
  SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

INT_PTR CALLBACK Win32Prompt::DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // This is null until WM_INITDIALOG stores the pointer. Only WM_DESTROY checks for null.
  auto* self = reinterpret_cast<Win32Prompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      self = reinterpret_cast<Win32Prompt*>(lp);
      SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
      self->open_ = dialog;
      SetDlgItemTextW(dialog, IDC_PROMPT_MESSAGE, self->message_.c_str());
      SendDlgItemMessageW(dialog, IDC_PROMPT_FIELD, EM_LIMITTEXT, kMaxInput, 0);
      PlaceInside(dialog, self->at_);
      SetFocus(GetDlgItem(dialog, IDC_PROMPT_FIELD));
      // FALSE stops the system from moving focus to its default control.
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        const HWND field = GetDlgItem(dialog, IDC_PROMPT_FIELD);
        // The extra unit holds the null that GetWindowTextW writes. The resize keeps only the
        // copied count.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
        self->answer_ = std::move(text);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    case WM_DESTROY:
      if (self) self->open_ = nullptr;
      break;
  }
  return FALSE;
}

std::string Win32Prompt::Ask(const std::string& message, int left_twips, int top_twips) {
  message_ = DialogLines(message);
  const UINT dpi = WindowDpi(owner_);
  at_ = {TwipsToPixels(left_twips, dpi), TwipsToPixels(top_twips, dpi)};
  answer_.clear();
  const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NAME_PROMPT), owner_,
                                         &Win32Prompt::DialogProc, reinterpret_cast<LPARAM>(this));
  open_ = nullptr;
  // Cancel and an empty field both give an empty string.
  if (result != IDOK) return {};  // cancelled, closed, or the dialog could not open
  return WideToUtf8(answer_);
}

void Win32Prompt::ShowMessage(const std::string& text) {
  MessageBoxW(owner_, Utf8ToWide(text).c_str(), kAppTitle, MB_OK | MB_ICONWARNING);
}

}  // namespace gc
