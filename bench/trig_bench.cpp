// gc::cr::sin, cos, tan against the C library on card-like arguments:
// world coordinates and radii (|x| < 10), angles, channel values over 50,
// and a wider spread up to a few thousand.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/math/atan.h"
#include "core/base/math/trig.h"
#include "core/base/math/trig_batch.h"

namespace {

// Returns 4096 values spread over [-half_width, half_width). A fixed seed means every run and
// every function gets the same list.
std::vector<double> Arguments(double half_width) {
  std::vector<double> v(4096);
  std::uint64_t s = 12345;
  for (double& x : v) {
    // One step of a 64-bit linear congruential generator; unsigned arithmetic wraps modulo 2^64.
    s = s * 6364136223846793005u + 1442695040888963407u;
    // The top 53 bits times 2^-53 give a double in [0, 1). Doubling and subtracting 1 gives [-1,
    // 1), and half_width 10 then spreads it over [-10, 10).
    x = (static_cast<double>(s >> 11) * 0x1p-53 * 2 - 1) * half_width;
  }
  return v;
}

// F is a template argument, so each function gets its own loop and the call can be inlined.
// range(0) is the half-width.
template <double (*F)(double)>
void Run(benchmark::State& state) {
  const std::vector<double> args = Arguments(static_cast<double>(state.range(0)));
  double sum = 0;
  for (auto _ : state) {
    // Adding up every result and passing sum to DoNotOptimize keeps the compiler from dropping the
    // calls as unused.
    for (double x : args) sum += F(x);
    benchmark::DoNotOptimize(sum);
  }
  // Each iteration counts 4096 items, so the report gives calls per second rather than time per
  // whole list.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
}

double StdSin(double x) { return std::sin(x); }
double StdCos(double x) { return std::cos(x); }
double StdTan(double x) { return std::tan(x); }
double CrSin(double x) { return gc::cr::sin(x); }
double CrCos(double x) { return gc::cr::cos(x); }
double CrTan(double x) { return gc::cr::tan(x); }
// Both values, as the card takes them (one call per pixel and angle).
double CrSinCos(double x) {
  double s, c;
  gc::cr::sincos(x, &s, &c);
  // Adding the two results makes both outputs used, so neither can be optimised away.
  return s + c;
}

// A row's worth of arguments at once (the card's orbit takes 701), as
// sincos_n and as a loop of sincos: ns per element.
void SinCosLoop(benchmark::State& state) {
  const std::vector<double> args = Arguments(static_cast<double>(state.range(0)));
  std::vector<double> s(args.size()), c(args.size());
  for (auto _ : state) {
    // One sincos call per element, the baseline for the batched call below.
    for (std::size_t k = 0; k < args.size(); ++k) gc::cr::sincos(args[k], &s[k], &c[k]);
    benchmark::DoNotOptimize(s.data());
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
}

void SinCosN(benchmark::State& state) {
  const std::vector<double> args = Arguments(static_cast<double>(state.range(0)));
  std::vector<double> s(args.size()), c(args.size());
  for (auto _ : state) {
    // The size is cast to int, and 4096 fits.
    gc::cr::sincos_n(args.data(), s.data(), c.data(), static_cast<int>(args.size()));
    benchmark::DoNotOptimize(s.data());
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
}

void AtanLoop(benchmark::State& state) {
  const std::vector<double> args = Arguments(static_cast<double>(state.range(0)));
  std::vector<double> out(args.size());
  for (auto _ : state) {
    for (std::size_t k = 0; k < args.size(); ++k) out[k] = gc::cr::atan(args[k]);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
}

void AtanN(benchmark::State& state) {
  const std::vector<double> args = Arguments(static_cast<double>(state.range(0)));
  std::vector<double> out(args.size());
  for (auto _ : state) {
    gc::cr::atan_n(args.data(), out.data(), static_cast<int>(args.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(args.size()));
}

}  // namespace

// Each function runs at half-widths 10 and 4000, on the same argument lists as the others.
BENCHMARK(Run<StdSin>)->Name("std::sin")->Arg(10)->Arg(4000);
BENCHMARK(Run<CrSin>)->Name("gc::cr::sin")->Arg(10)->Arg(4000);
BENCHMARK(Run<StdCos>)->Name("std::cos")->Arg(10)->Arg(4000);
BENCHMARK(Run<CrCos>)->Name("gc::cr::cos")->Arg(10)->Arg(4000);
BENCHMARK(Run<StdTan>)->Name("std::tan")->Arg(10)->Arg(4000);
BENCHMARK(Run<CrTan>)->Name("gc::cr::tan")->Arg(10)->Arg(4000);
BENCHMARK(Run<CrSinCos>)->Name("gc::cr::sincos")->Arg(10)->Arg(4000);

BENCHMARK(SinCosLoop)->Name("sincos loop")->Arg(10)->Arg(4000);
BENCHMARK(SinCosN)->Name("sincos_n")->Arg(10)->Arg(4000);
// atan and atan_n run only at half-width 10.
BENCHMARK(AtanLoop)->Name("atan loop")->Arg(10);
BENCHMARK(AtanN)->Name("atan_n")->Arg(10);

BENCHMARK_MAIN();
