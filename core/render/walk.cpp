#include "core/render/walk.h"

#include <algorithm>
#include <cmath>

namespace gc {
namespace {

// Whether a + s is a double for every whole s from lo to hi (lo <= 0 <= hi).
// The largest |a + s| lies at an end; rounded to nearest it is never below
// a power of two that the exact value reaches, so every |a + s| is below
// 2^(q+1), q the exponent of the rounded one. Below 2^(q+1) every multiple
// of 2^(q-52) is a double, and if a is one, so is every a + s.
bool SumsExact(double a, int lo, int hi) {
  const double reach = std::max(std::fabs(a + lo), std::fabs(a + hi));
  const auto bits = __builtin_bit_cast(std::uint64_t, a);
  const int ea = static_cast<int>(bits >> 52 & 0x7FF);
  const int er = static_cast<int>(__builtin_bit_cast(std::uint64_t, reach) >> 52);
  // a normal, reach below 2^52 (whole numbers are multiples of the grid).
  if (ea == 0 || ea == 0x7FF || er > 1023 + 51) return false;
  // shift >= 0: reach >= |a|. Beyond 52 the grid is coarser than a itself
  // (a tiny anchor), which no a but 0 lies on.
  const int shift = er - ea;
  if (shift > 52) return false;
  return (bits & ((std::uint64_t{1} << shift) - 1)) == 0;
}

typedef std::uint32_t U4 __attribute__((vector_size(16)));
typedef std::int32_t I4 __attribute__((vector_size(16)));

// Running sums within four lanes: lane k holds v0 + ... + vk.
inline I4 RunningSums(I4 v) {
  const I4 zero = {};
  v += __builtin_shufflevector(v, zero, 4, 0, 1, 2);
  v += __builtin_shufflevector(v, zero, 4, 5, 0, 1);
  return v;
}

// The distances walked so far, sx[n] and sy[n], from the draws (x and y
// alternating), four steps a time for the modes' spans: m * 5 and m * 9
// by shifts (baseline SSE2 has no 32-bit lane product).
template <std::uint32_t kSpan, int kHalf>
void DistancesOf(const std::uint32_t* m, int* sx, int* sy) {
  static_assert(kWalkSteps % 4 == 0 && (kSpan == 5 || kSpan == 9));
  constexpr int kShift = kSpan == 5 ? 2 : 3;
  I4 carry_x = {}, carry_y = {};
  for (int b = 0; b < kWalkSteps / 4; ++b) {
    U4 lo, hi;
    __builtin_memcpy(&lo, m + 8 * b, sizeof lo);
    __builtin_memcpy(&hi, m + 8 * b + 4, sizeof hi);
    const U4 mx = __builtin_shufflevector(lo, hi, 0, 2, 4, 6), my = __builtin_shufflevector(lo, hi, 1, 3, 5, 7);
    const I4 x = RunningSums((I4)(((mx << kShift) + mx) >> 24) - kHalf) + carry_x;
    const I4 y = RunningSums((I4)(((my << kShift) + my) >> 24) - kHalf) + carry_y;
    carry_x = __builtin_shufflevector(x, x, 3, 3, 3, 3);
    carry_y = __builtin_shufflevector(y, y, 3, 3, 3, 3);
    __builtin_memcpy(sx + 4 * b, &x, sizeof x);
    __builtin_memcpy(sy + 4 * b, &y, sizeof y);
  }
}

}  // namespace

void TakeWalk(Rng& rnd, double ax, double ay, std::uint32_t span, int half, WalkPoints& w) {
  // The steps depend on the generator alone, so its draws come first, as a
  // block. With Rnd = m / 2^24 and whole span and half, floor(Rnd * span -
  // half) is floor(m * span / 2^24) - half: a shift, no conversion.
  std::uint32_t m[2 * kWalkSteps];
  rnd.Draw24s(m, 2 * kWalkSteps);
  // The distance walked so far on each axis, a whole number.
  int sx[kWalkSteps], sy[kWalkSteps];
  if (span == 5 && half == 2) {
    DistancesOf<5, 2>(m, sx, sy);
  } else if (span == 9 && half == 4) {
    DistancesOf<9, 4>(m, sx, sy);
  } else {
    int x = 0, y = 0;
    for (int n = 0; n < kWalkSteps; ++n) {
      x += static_cast<int>((m[2 * n] * span) >> 24) - half;
      y += static_cast<int>((m[2 * n + 1] * span) >> 24) - half;
      sx[n] = x, sy[n] = y;
    }
  }
  // The walk adds each step to the position in double. When none of those
  // sums rounds, each position is the anchor plus the distance so far, and
  // the positions need not wait for one another. Most anchors pass with
  // the farthest any walk can go; the others with how far this one went.
  const int reach = kWalkSteps * half;
  bool exact = SumsExact(ax, -reach, reach) && SumsExact(ay, -reach, reach);
  if (!exact) {
    int lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
    for (int n = 0; n < kWalkSteps; ++n) {
      lo_x = std::min(lo_x, sx[n]), hi_x = std::max(hi_x, sx[n]);
      lo_y = std::min(lo_y, sy[n]), hi_y = std::max(hi_y, sy[n]);
    }
    exact = SumsExact(ax, lo_x, hi_x) && SumsExact(ay, lo_y, hi_y);
  }
  if (exact) {
    for (int n = 0; n < kWalkSteps; ++n) {
      w.x[n] = static_cast<float>(ax + sx[n]);
      w.y[n] = static_cast<float>(ay + sy[n]);
    }
    return;
  }
  double wx = ax, wy = ay;
  for (int n = 0; n < kWalkSteps; ++n) {
    wx = wx + (sx[n] - (n ? sx[n - 1] : 0));
    wy = wy + (sy[n] - (n ? sy[n - 1] : 0));
    w.x[n] = static_cast<float>(wx);
    w.y[n] = static_cast<float>(wy);
  }
}

}  // namespace gc
