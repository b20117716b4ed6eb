// The caption's cost, as PrintGreeting draws it (a black copy, then a white
// one a pixel right and down, on the 700 x 525 picture): a printable-ASCII
// name from the baked glyphs, against Arabic and Han names laid out
// (FriBidi, HarfBuzz) with their glyphs from FreeType; with the fonts
// already loaded and their glyphs rendered (every card after the first),
// and from a fresh shelf (a program's first such card: the files read from
// the disk cache, their SHA-256 checked, FreeType and HarfBuzz opened, the
// glyphs rendered).
//
//   build/bin/bench_text --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/base/canvas.h"
#include "core/base/font_shelf.h"
#include "core/base/shaped_text.h"
#include "core/overlays/overlays.h"

namespace {

const std::string kArabic = "\u0645\u062D\u0645\u062F \u0639\u0644\u064A";
const std::string kHan = "\u738B\u5C0F\u660E";

void PrintCopies(gc::Canvas& c, const gc::ShapedLine* shaped, const std::string& line) {
  c.font_size = 12;
  for (const auto& [colour, x, y] : {std::tuple{0x000000, 10.0f, 490.0f}, std::tuple{0xFFFFFF, 11.0f, 491.0f}}) {
    c.fore_color = colour;
    c.current_x = x;
    c.current_y = y;
    if (shaped) c.Print(*shaped);
    else c.Print(line);
  }
}

void BM_BakedAsciiCaption(benchmark::State& state) {
  gc::Canvas c(700, 525);
  const std::string line = "ana novak" + gc::GreetingText(gc::kDefaultYear);
  for (auto _ : state) {
    PrintCopies(c, nullptr, line);
    benchmark::DoNotOptimize(c.pixels());
  }
}
BENCHMARK(BM_BakedAsciiCaption);

void Shaped(benchmark::State& state, const std::string& name, bool first_load) {
  gc::Canvas c(700, 525);
  const std::string text = gc::CaptionLayoutText(name, gc::kDefaultYear);
  const std::filesystem::path folder(GC_BENCH_FONT_DIR);
  gc::FontShelf loaded(folder);
  gc::ShapeLine(loaded, text, 12);
  for (auto _ : state) {
    if (first_load) {
      gc::FontShelf fresh(folder);
      const gc::ShapedLine line = gc::ShapeLine(fresh, text, 12);
      PrintCopies(c, &line, "");
    } else {
      const gc::ShapedLine line = gc::ShapeLine(loaded, text, 12);
      PrintCopies(c, &line, "");
    }
    benchmark::DoNotOptimize(c.pixels());
  }
}
BENCHMARK_CAPTURE(Shaped, arabic_loaded, kArabic, false);
BENCHMARK_CAPTURE(Shaped, han_loaded, kHan, false);
BENCHMARK_CAPTURE(Shaped, arabic_first_load, kArabic, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shaped, han_first_load, kHan, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
