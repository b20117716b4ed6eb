// Prints a digest of gc::cr::sin, cos, tan and sincos over a fixed stream of
// arguments, for comparing builds: every compiler, optimisation level and
// target (mingw under wine, WebAssembly under node) must print the same
// line. Needs nothing but the library's own sources:
//
//   g++ -std=c++20 -O0 -ffp-contract=off -I. tests/math/trig_digest.cpp
//       core/base/math/{trig,range_reduction}.cpp && ./a.out
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/math/trig.h"

namespace {

std::uint64_t state = 0x9E3779B97F4A7C15ull;
std::uint64_t Next() {  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
double FromBits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

std::uint64_t digest = 0xCBF29CE484222325ull;
void Mix(double v) {
  std::uint64_t b = 0x7FF8000000000000ull;  // one NaN for all payloads
  if (v == v) std::memcpy(&b, &v, sizeof b);
  for (int k = 0; k < 64; k += 8) digest = (digest ^ ((b >> k) & 0xFF)) * 0x100000001B3ull;
}

void MixAll(double x) {
  Mix(gc::cr::sin(x));
  Mix(gc::cr::cos(x));
  Mix(gc::cr::tan(x));
  double s, c;
  gc::cr::sincos(x, &s, &c);
  Mix(s);
  Mix(c);
}

}  // namespace

int main() {
  for (int k = 0; k < 200000; ++k) {
    // One draw per statement: the order of argument evaluation varies.
    const double any = FromBits(Next());
    const double card = (Unit() - 0.5) * 32;
    const double wide = (Unit() - 0.5) * 0x1p21;
    // The double k pi/128 rounds to, and its neighbours: the hard cases of
    // the reduction (its last bits, near-zero results).
    const double step = static_cast<double>(static_cast<std::int64_t>(Next() % (1u << 26)) - (1 << 25));
    const double near = step * 0x1.921fb54442d18p-6;
    std::uint64_t nb;
    std::memcpy(&nb, &near, sizeof nb);
    const double nudged = FromBits(nb + (Next() % 5) - 2);
    MixAll(any);
    MixAll(card);
    MixAll(wide);
    MixAll(nudged);
  }
  std::printf("digest %016llx\n", static_cast<unsigned long long>(digest));
}
