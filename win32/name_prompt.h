// The modal name prompt and the modal message box, as Win32 dialogs.
#pragma once

#include "win32/windows_api.h"

#include <string>

#include "core/flow/prompt.h"

namespace gc {

// The application's title, shown by the prompt and the message boxes.
inline constexpr wchar_t kAppTitle[] = L"greetcard";

class Win32Prompt final : public Prompt {
 public:
  // The field takes at most this many UTF-16 units: one more than a name's
  // 400 bytes of UTF-8 can need, so a pasted flood is cut short and still
  // refused as too long.
  static constexpr int kMaxInput = 401;

  void SetOwner(HWND owner) { owner_ = owner; }
  // The prompt of the moment, while one is open (for tests and the close box).
  HWND open_dialog() const { return open_; }

  // Opens a fresh, empty prompt with its top-left at (left, top) twips of
  // the screen (at the owner's DPI), kept inside the work area of that
  // point's monitor.
  std::string Ask(const std::string& message, int left_twips, int top_twips) override;
  void ShowMessage(const std::string& text) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

  HWND owner_ = nullptr;
  HWND open_ = nullptr;
  std::wstring message_;
  POINT at_{};
  std::wstring answer_;
};

// Screen pixels from twips, 1440 to an inch: at 96 DPI 15 to a pixel.
constexpr int TwipsToPixels(int twips, UINT dpi = 96) {
  return static_cast<int>(static_cast<long long>(twips) * dpi / 1440);
}

}  // namespace gc
