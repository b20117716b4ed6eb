// One picture made in the window versus the same picture made headless.
// The window's cost is the per-row yield: event handling every row and a
// repaint at most every ~16 ms. Run under a real X server for real numbers
// (xvfb-run build/bin/bench_window); without DISPLAY it uses Qt's offscreen
// platform. Prints window/headless for one core and with colours ahead.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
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

// The window's picture and the headless one taken in turn, each timed on
// its own: this machine's speed drifts by tens of percent within seconds,
// and alternating keeps both sides of the ratio in the same conditions.
// `scan_ahead`: as the window runs on a machine with a second core, the
// rows' colours computed ahead there.
void PictureWindowAgainstHeadless(benchmark::State& state, bool scan_ahead) {
  Host h;
  NoEvents no_events;
  auto headless = std::make_unique<Form1>(Services{h.clock, no_events, h.prompt, h.files, "/nonexistent/"});
  Form_Load(*headless);
  QtEventPump events;
  auto f = std::make_unique<Form1>(Services{h.clock, events, h.prompt, h.files, "/nonexistent/"});
  f->scan_ahead = scan_ahead;
  MainWindow window(*f);
  events.Attach(f.get(), [&window] { window.RepaintNow(); });
  window.show();
  if (window.Start()) state.SkipWithError("start-up ended the program");
  using Clock = std::chrono::steady_clock;
  Clock::duration in_window{}, alone{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (window.Run(&Command5_Click)) state.SkipWithError("the picture ended the program");
    const auto t1 = Clock::now();
    Command5_Click(*headless);
    const auto t2 = Clock::now();
    in_window += t1 - t0;
    alone += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double window_ms = std::chrono::duration<double, std::milli>(in_window).count() / n;
  const double headless_ms = std::chrono::duration<double, std::milli>(alone).count() / n;
  state.counters["window_ms"] = window_ms;
  state.counters["headless_ms"] = headless_ms;
  state.counters["ratio"] = window_ms / headless_ms;
}
void BM_PictureWindow(benchmark::State& state) { PictureWindowAgainstHeadless(state, false); }
BENCHMARK(BM_PictureWindow)->Unit(benchmark::kMillisecond)->MinTime(6.0)->UseRealTime();
void BM_PictureWindowAhead(benchmark::State& state) { PictureWindowAgainstHeadless(state, true); }
BENCHMARK(BM_PictureWindowAhead)->Unit(benchmark::kMillisecond)->MinTime(6.0)->UseRealTime();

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

// Console output plus each picture's window/headless ratio.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const auto ratio = r.counters.find("ratio");
      if (r.run_type != Run::RT_Iteration || ratio == r.counters.end()) continue;
      std::printf("%s window/headless: %.3f (window %.1f ms, headless %.1f ms, taken in turn, platform %s)\n",
                  r.run_name.function_name == "BM_PictureWindowAhead" ? "colours ahead on a second core"
                                                                      : "one core",
                  double(ratio->second), double(r.counters.at("window_ms")),
                  double(r.counters.at("headless_ms")), QGuiApplication::platformName().toUtf8().constData());
    }
  }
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
