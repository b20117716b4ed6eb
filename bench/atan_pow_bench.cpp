// gc::cr::atan, atan2 and pow against std::atan, std::atan2 and std::pow
// on the card's arguments: slopes oy/ox of pixel offsets from the orbiting
// centre, arc angles of pixel offsets, and the field powers r ^ (r + sin r),
// r ^ (1 + sin x), (r / |x|) ^ (1 + sin r + cos fi).
//
//   build/bin/bench_atan_pow --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/base/math/atan.h"
#include "core/base/math/pow.h"

namespace {

// Number of arguments in each stream; every benchmark iteration makes kN calls, and
// SetItemsProcessed multiplies by kN so items per second counts single calls.
constexpr int kN = 4096;

// Parallel vectors, each kN long: slope feeds Unary, ay and ax feed Atan2Of, px and py feed PowOf
// and PowArray.
struct Args {
  std::vector<double> slope, ay, ax, px, py;
};

const Args& CardArgs() {
  // Built once, on the first call, with a fixed seed, so every benchmark and every run sees the
  // same values.
  static const Args args = [] {
    Args a;
    std::mt19937 gen(2024);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < kN; ++k) {
      // x snaps to one of 701 columns from -6 to 6; for example u = 0.5 gives int(350.5) = 350 and
      // 350 * 12 / 700 - 6 = 0. y snaps the same way to 526 rows from 4.5 down to -4.5.
      const double x = static_cast<int>(u(gen) * 701) * 12.0 / 700 - 6;
      const double y = 4.5 - static_cast<int>(u(gen) * 526) * 9.0 / 525;
      const double r0 = 3 * u(gen), fit = 50 * u(gen);
      // Offset from the pixel to a point on a circle of radius r0 at angle fit.
      const double ox = r0 * std::cos(fit) - x, oy = r0 * std::sin(fit) - y;
      const double r = std::sqrt(ox * ox + oy * oy);
      a.slope.push_back(oy / ox);
      // ay is 262.5 - k for k in 0..524 and ax is k - 350.25 for k in 0..699, so both are off the
      // integers and neither is ever zero.
      a.ay.push_back(-(static_cast<int>(u(gen) * 525) - 262.5));
      a.ax.push_back(static_cast<int>(u(gen) * 700) - 350.25);
      // k % 3 rotates through the three power forms, so each takes about a third of the stream.
      switch (k % 3) {
        case 0: a.px.push_back(r); a.py.push_back(r + std::sin(r)); break;
        case 1: a.px.push_back(r); a.py.push_back(1 + std::sin(x)); break;
        default:
          a.px.push_back(r / std::fabs(x));
          a.py.push_back(1 + std::sin(r) + std::cos(std::atan(oy / ox)));
      }
    }
    return a;
  }();
  return args;
}

// The function is a template argument, so one loop times both the cr and the library version.
template <double (*F)(double)>
void Unary(benchmark::State& state) {
  const Args& a = CardArgs();
  for (auto _ : state)
    for (double v : a.slope) benchmark::DoNotOptimize(F(v));
  state.SetItemsProcessed(state.iterations() * kN);
}

template <double (*F)(double, double)>
void Atan2Of(benchmark::State& state) {
  const Args& a = CardArgs();
  for (auto _ : state)
    for (int k = 0; k < kN; ++k) benchmark::DoNotOptimize(F(a.ay[k], a.ax[k]));
  state.SetItemsProcessed(state.iterations() * kN);
}

template <double (*F)(double, double)>
void PowOf(benchmark::State& state) {
  const Args& a = CardArgs();
  for (auto _ : state)
    for (int k = 0; k < kN; ++k) benchmark::DoNotOptimize(F(a.px[k], a.py[k]));
  state.SetItemsProcessed(state.iterations() * kN);
}

// The same powers over the array at once.
void PowArray(benchmark::State& state) {
  const Args& a = CardArgs();
  std::vector<double> out(kN);
  for (auto _ : state) {
    // pow_n fills out with kN results in one call; DoNotOptimize on out keeps those writes from
    // being dropped.
    gc::cr::pow_n(a.px.data(), a.py.data(), out.data(), kN);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kN);
}

// Plain functions with exactly the templates' signatures, standing in for the overloaded std
// functions.
double LibAtan(double v) { return std::atan(v); }
double LibAtan2(double y, double x) { return std::atan2(y, x); }
double LibPow(double x, double y) { return std::pow(x, y); }

// Each cr benchmark is registered beside its libc counterpart under a matching name.
BENCHMARK(Unary<gc::cr::atan>)->Name("atan/cr");
BENCHMARK(Unary<LibAtan>)->Name("atan/libc");
BENCHMARK(Atan2Of<gc::cr::atan2>)->Name("atan2/cr");
BENCHMARK(Atan2Of<LibAtan2>)->Name("atan2/libc");
BENCHMARK(PowOf<gc::cr::pow>)->Name("pow/cr");
BENCHMARK(PowOf<LibPow>)->Name("pow/libc");
BENCHMARK(PowArray)->Name("pow_n/cr");

}  // namespace

BENCHMARK_MAIN();
