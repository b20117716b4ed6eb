// greetcard: asks for a name and paints its picture in a window.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "system/disk_files.h"
#include "system/font_folder.h"
#include "system/system_clock.h"
#include "core/base/font_shelf.h"
#include "core/flow/form1.h"
#include "qt/main_window.h"
#include "qt/name_prompt.h"
#include "qt/qt_event_pump.h"
#include "core/picture/clock.h"
#include "core/flow/files.h"
#include "greetcard_version.h"

namespace {

// --version and --help answer on the terminal before any window opens, so
// they work without a display. Other arguments are the toolkit's own.
std::optional<int> AnswerQuestion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("greetcard " GREETCARD_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("Usage: greetcard [--version] [--help]\n"
                "Opens a window that asks for a name and paints its greeting card.\n"
                "Cards are saved in ~/wimgx/. For cards without a display, see greetcard-render.");
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = AnswerQuestion(argc, argv)) return *status;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("greetcard"));

  gc::SystemClock clock;
  gc::QtEventPump events;
  gc::QtPrompt prompt;
  gc::DiskFiles files;
  gc::FontShelf fonts(gc::FontFolder());
  auto form = std::make_unique<gc::Form1>(
      gc::Services{clock, events, prompt, files, gc::DefaultSaveFolder()});
  form->fonts = &fonts;
  // A person waits for this one card: a second core, if there is one,
  // computes the rows' colours ahead.
  form->scan_ahead = std::thread::hardware_concurrency() > 1;
  gc::MainWindow window(*form);
  events.Attach(form.get(), [&window] { window.RepaintNow(); });
  prompt.SetParent(&window);

  window.show();
  if (const auto status = window.Start()) return *status;
  return app.exec();
}
