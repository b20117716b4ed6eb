// The scan's per-row yield in the Win32 window: handle the pending
// messages, repaint at most every ~16 ms, and end the program once "exit"
// or the close box has asked for it.
#pragma once

#include "win32/windows_api.h"

#include <chrono>
#include <functional>

#include "core/flow/form1.h"
#include "core/picture/events.h"

namespace gc {

class Win32EventPump final : public EventPump {
 public:
  static constexpr std::chrono::milliseconds kRepaintInterval{16};

  // `form` is watched for end_requested; `dispatch` hands one message to
  // the window (dialog keys first); `repaint_now` brings the screen up to
  // date with the canvases.
  void Attach(const Form1* form, std::function<void(MSG&)> dispatch, std::function<void()> repaint_now) {
    form_ = form;
    dispatch_ = std::move(dispatch);
    repaint_now_ = std::move(repaint_now);
  }

  // Throws ProgramEnd, after the messages are handled, when the program
  // has been asked to end. It is thrown from this call, never from inside a
  // window procedure.
  void DoEvents() override;

 private:
  const Form1* form_ = nullptr;
  std::function<void(MSG&)> dispatch_;
  std::function<void()> repaint_now_;
  std::chrono::steady_clock::time_point last_paint_{};
  bool quit_seen_ = false;
};

}  // namespace gc
