// One picture made in the window versus the same picture made headless.
// The window's cost is the per-row yield: event handling every row and a
// repaint at most every ~16 ms. Run under a real X server for real numbers
// (xvfb-run build/bin/bench_window); without DISPLAY it uses Qt's offscreen
// platform. Prints window/headless at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "system/disk_files.h"
#include "core/flow/flow.h"
#include "qt/main_window.h"
#include "qt/qt_event_pump.h"
#include "core/picture/clock.h"
#include "core/picture/events.h"
#include "core/flow/files.h"
#include "core/flow/prompt.h"

namespace gc {
namespace {

// Always answers the same name.
class SameName final : public Prompt {
 public:
  std::string Ask(const std::string&, int, int) override { return "ana"; }
  void ShowMessage(const std::string&) override {}
};

struct Host {
  FixedClock clock;
  SameName prompt;
  DiskFiles files;
};

void BM_PictureHeadless(benchmark::State& state) {
  Host h;
  NoEvents events;
  auto f = std::make_unique<Form1>(Services{h.clock, events, h.prompt, h.files, "/nonexistent/"});
  Form_Load(*f);
  for (auto _ : state) Command5_Click(*f);
}
BENCHMARK(BM_PictureHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void PictureWindow(benchmark::State& state, bool scan_ahead) {
  Host h;
  QtEventPump events;
  auto f = std::make_unique<Form1>(Services{h.clock, events, h.prompt, h.files, "/nonexistent/"});
  f->scan_ahead = scan_ahead;
  MainWindow window(*f);
  events.Attach(f.get(), [&window] { window.RepaintNow(); });
  window.show();
  if (window.Start()) state.SkipWithError("start-up ended the program");
  for (auto _ : state) {
    if (window.Run(&Command5_Click)) state.SkipWithError("the picture ended the program");
  }
}
void BM_PictureWindow(benchmark::State& state) { PictureWindow(state, false); }
BENCHMARK(BM_PictureWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);
// As the window runs on a machine with a second core: the rows' colours
// computed ahead there.
void BM_PictureWindowAhead(benchmark::State& state) { PictureWindow(state, true); }
BENCHMARK(BM_PictureWindowAhead)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// One throttled repaint after `rows` rows of Picture1 changed (converted,
// drawn and flushed; the rows are refilled between repaints, untimed). A
// picture pays this about every 16 ms for the rows its scan drew since the
// last one; 0 is the look alone, 525 the whole picture.
void BM_Repaint(benchmark::State& state) {
  Host h;
  QtEventPump events;
  auto f = std::make_unique<Form1>(Services{h.clock, events, h.prompt, h.files, "/nonexistent/"});
  MainWindow window(*f);
  window.show();
  QCoreApplication::processEvents();
  const int rows = static_cast<int>(state.range(0));
  Colour c = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c = c == 0 ? 0x405060 : 0;
    for (int y = 0; y < rows; ++y) f->Picture1.Line(0, y, f->Picture1.width(), y, c);
    state.ResumeTiming();
    window.RepaintNow();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_Repaint)->Arg(0)->Arg(40)->Arg(525)->Unit(benchmark::kMicrosecond);

// Console output plus the ratio of the two.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        ms_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto a = ms_.find("BM_PictureWindow"), b = ms_.find("BM_PictureHeadless");
    if (a != ms_.end() && b != ms_.end() && b->second > 0)
      std::printf("window/headless: %.3f (window %.3f ms, headless %.3f ms, platform %s)\n",
                  a->second / b->second, a->second, b->second,
                  QGuiApplication::platformName().toUtf8().constData());
    const auto c = ms_.find("BM_PictureWindowAhead");
    if (c != ms_.end() && b != ms_.end() && b->second > 0)
      std::printf("window with colours ahead on a second core/headless: %.3f (%.3f ms)\n",
                  c->second / b->second, c->second);
  }

 private:
  std::map<std::string, double> ms_;
};

}  // namespace
}  // namespace gc

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName("greetcard");
  benchmark::Initialize(&argc, argv);
  gc::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
