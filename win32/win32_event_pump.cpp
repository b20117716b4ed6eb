#include "win32/win32_event_pump.h"

namespace gc {

void Win32EventPump::DoEvents() {
  const auto now = std::chrono::steady_clock::now();
  if (repaint_now_ && now - last_paint_ >= kRepaintInterval) {
    repaint_now_();
    last_paint_ = now;
  }
  MSG msg;
  while (!quit_seen_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave it for the main loop, which ends the program with it.
      quit_seen_ = true;
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (dispatch_) dispatch_(msg);
  }
  if (quit_seen_ || (form_ && form_->end_requested)) throw ProgramEnd{};
}

}  // namespace gc
