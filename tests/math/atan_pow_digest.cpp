// Prints a digest of gc::cr::atan, atan2 and pow over a fixed stream of
// arguments, for comparing builds: every compiler, optimisation level and
// target (mingw under wine, WebAssembly under node) must print the same
// line. Needs nothing but the library's own sources:
//
//   g++ -std=c++20 -O0 -ffp-contract=off -I. tests/math/atan_pow_digest.cpp
//       core/base/math/{atan,pow,log_dd,exp_dd,cr_tables}.cpp && ./a.out
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/math/atan.h"
#include "core/base/math/pow.h"

namespace {

std::uint64_t state = 0x9E3779B97F4A7C15ull;
std::uint64_t Next() {  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
double Bits() {
  const std::uint64_t b = Next();
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

std::uint64_t digest = 0xCBF29CE484222325ull;
// A NaN's payload is no part of the result (a NaN is a failed statement).
void Mix(double v) {
  std::uint64_t b = 0x7FF8000000000000ull;
  if (v == v) std::memcpy(&b, &v, sizeof b);
  for (int k = 0; k < 64; k += 8) digest = (digest ^ ((b >> k) & 0xFF)) * 0x100000001B3ull;
}

}  // namespace

int main() {
  for (int k = 0; k < 200000; ++k) {
    // One draw per statement: the order of argument evaluation varies.
    double a[12];
    for (double& v : a) v = Bits();
    double u[8];
    for (double& v : u) v = Unit();
    Mix(gc::cr::atan(a[0]));
    Mix(gc::cr::atan((u[0] - 0.5) * 40));
    Mix(gc::cr::atan2(a[1], a[2]));
    Mix(gc::cr::atan2(static_cast<double>(static_cast<int>(u[1] * 1200) - 600),
                      static_cast<double>(static_cast<int>(u[2] * 1600) - 800) + 0.25));
    Mix(gc::cr::pow(a[3], a[4]));
    Mix(gc::cr::pow(u[3] * 8, (u[4] - 0.5) * 8));
    Mix(gc::cr::pow(1 + (u[5] - 0.5) * 0x1p-40, static_cast<double>(static_cast<int>(u[6] * 64) - 32)));
  }
  std::printf("digest %016llx\n", static_cast<unsigned long long>(digest));
}
