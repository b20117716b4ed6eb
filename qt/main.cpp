// greetcard: asks for a name and paints its picture in a window.
#include <QApplication>
#include <memory>
#include <thread>

#include "system/disk_files.h"
#include "system/system_clock.h"
#include "core/flow/form1.h"
#include "qt/main_window.h"
#include "qt/name_prompt.h"
#include "qt/qt_event_pump.h"
#include "core/picture/clock.h"
#include "core/flow/files.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("greetcard"));

  gc::SystemClock clock;
  gc::QtEventPump events;
  gc::QtPrompt prompt;
  gc::DiskFiles files;
  auto form = std::make_unique<gc::Form1>(
      gc::Services{clock, events, prompt, files, gc::DefaultSaveFolder()});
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
