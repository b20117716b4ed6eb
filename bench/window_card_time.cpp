// Wall time of whole cards in the Qt window, as a person waits for them:
// for each name, a "repeat" that the prompt answers with it, timed from the
// click to the finished picture on screen (the scan's yields, repaints and
// all), the window drawing Picture1 at its screen's scale (QT_SCALE_FACTOR
// sets the ratio). Prints "<ms>\t<scale>\t<name>" per name, the median of
// the runs. bench/density_bench.sh runs it at 1 and 2 in turn.
//   xvfb-run -a -s "-screen 0 1600x1400x24" window_card_time [--runs N] NAME...
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/flow/flow.h"
#include "qt/main_window.h"
#include "qt/qt_event_pump.h"

namespace {

// Answers the name of the moment.
class NamePrompt final : public gc::Prompt {
 public:
  std::string name;
  std::string Ask(const std::string&, int, int) override { return name; }
  void ShowMessage(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int runs = 3;
  std::vector<std::string> names;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++k]));
    } else {
      names.emplace_back(argv[k]);
    }
  }
  gc::FixedClock clock;
  gc::QtEventPump events;
  NamePrompt prompt;
  gc::NullFiles files;
  auto form = std::make_unique<gc::Form1>(gc::Services{clock, events, prompt, files, ""});
  form->scan_ahead = std::thread::hardware_concurrency() > 1;  // as the program runs
  gc::MainWindow window(*form);
  events.Attach(form.get(), [&window] { window.RepaintNow(); });
  window.show();
  prompt.name = names.empty() ? "" : names.front();
  if (window.Start()) return 1;  // the first picture: untimed
  for (const std::string& name : names) {
    prompt.name = name;
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
      const auto start = std::chrono::steady_clock::now();
      if (window.Run(&gc::Command5_Click)) return 1;
      QCoreApplication::processEvents();  // the last repaint reaches the screen
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.1f\t%d\t%s\n", ms[ms.size() / 2], window.picture_scale(), name.c_str());
    std::fflush(stdout);
  }
  return 0;
}
