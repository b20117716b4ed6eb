// One card of greetcard-render: the render from fresh state, and the two
// encodings of the finished picture.
#include <benchmark/benchmark.h>

#include "card/card.h"

namespace {

using gc::card::Format;

// Each iteration renders the card for the same name from fresh state; DoNotOptimize keeps the
// returned canvas.
void BM_RenderCard(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gc::card::RenderCard("ana novak"));
}
BENCHMARK(BM_RenderCard)->Unit(benchmark::kMillisecond);

void BM_EncodeCard(benchmark::State& state) {
  // Rendered once, outside the loop, so only the encoding is timed; range(0) carries the Format as
  // an int, registered below for Bmp and Png.
  const gc::Canvas card = gc::card::RenderCard("ana novak");
  const auto format = static_cast<Format>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(gc::card::EncodeCard(card, format));
  state.SetLabel(format == Format::Png ? "png" : "bmp");
}
BENCHMARK(BM_EncodeCard)->Arg(static_cast<int>(Format::Bmp))->Arg(static_cast<int>(Format::Png))->Unit(benchmark::kMillisecond);

// Times DrawCardInfo alone, reported in microseconds.
void BM_Info(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gc::card::DrawCardInfo("ana novak"));
}
BENCHMARK(BM_Info)->Unit(benchmark::kMicrosecond);

}  // namespace
