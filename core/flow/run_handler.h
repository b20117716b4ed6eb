// A handler (start-up or a button) run as a window runs it: the picture it
// builds may end the program, and a failure that reaches it is shown and
// ends the program too. The Qt and Win32 windows and the web page's worker
// differ only in how they show the failure and how they end.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/base/numbers.h"
#include "core/flow/form1.h"

namespace gc {

using FormHandler = void (*)(Form1&);

// Runs `handler` on the window's record. Returns the program's exit status
// when it has to end: 0 when "exit" or closing the window ended it, during
// the picture or while the handler ran; 1 after a failure, which `report`
// shows first. Returns nothing when the window goes on.
std::optional<int> RunHandler(Form1& f, FormHandler handler,
                              const std::function<void(const RuntimeError&)>& report);

// The failure's report as the desktop windows show it:
// "Run-time error '6':" and a blank line before the description.
std::string RuntimeErrorText(const RuntimeError& e);

}  // namespace gc
