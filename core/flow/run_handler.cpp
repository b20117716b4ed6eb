/*
 * Runs one window handler and turns how it ended into an exit status: 0 for ProgramEnd, 1 after
 * reporting a RuntimeError.
 */
#include "core/flow/run_handler.h"

#include "core/picture/picture.h"

namespace gc {

std::optional<int> RunHandler(Form1& f, FormHandler handler,
                              const std::function<void(const RuntimeError&)>& report) {
  try {
    handler(f);
  } catch (const ProgramEnd&) {
    return 0;
  } catch (const RuntimeError& e) {
    report(e);
    return 1;
  }
  // Command2_Click only sets this flag, so an exit clicked here ends now.
  if (f.end_requested) return 0;
  return std::nullopt;
}

std::string RuntimeErrorText(const RuntimeError& e) {
  return "Run-time error '" + std::to_string(e.number) + "':\n\n" + e.what();
}

}  // namespace gc
