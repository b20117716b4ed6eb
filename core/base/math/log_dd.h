// The natural logarithm of a double as a double-double, for pow.
#pragma once

#include <cstdint>

#include "core/base/math/cr_tables.h"
#include "core/base/math/double_double.h"
#include "core/base/math/rounding.h"
#include "core/base/math/triple_double.h"

namespace gc::cr::detail {

// log(x) for a finite x > 0. The quick variant is within 2^-69 of |log x|
// (relative), the accurate one within 2^-99 (see log_dd.cpp).
dd::DD LogOf(double x, bool accurate);
// The same in triple-double, within 2^-140.
td::TD LogOf3(double x);

// x = 2^e m: the table index i, e (counting the halving above sqrt 2) and
// t = m r_i - 1, exact.
struct Reduced {
  int i, e;
  dd::DD t;
};

inline Reduced Reduce(double x) {
  int e = 0;
  if (x < 0x1p-1022) {  // subnormal: normalise first
    x *= 0x1p64;
    e = -64;
  }
  const auto bits = BitsOf(x);
  e += static_cast<int>(bits >> 52) - 1023;
  const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFull;
  // The nearest i / 256 to m - 1 (ties up).
  const int i = static_cast<int>((fraction + (1ull << 43)) >> 44);
  if (i > tables::kLogSplitIndex) ++e;
  const double m = FromBits(fraction | 0x3FF0000000000000ull);
  // r_i has 11 bits and m_hi (m to 2^-41) 42: m_hi r_i is exact, within
  // [0.5, 2] so that m_hi r_i - 1 is exact too, and (m - m_hi) r_i (22
  // bits) as well. The sum of the two is a multiple of 2^-63 below 2^-8.8:
  // FastTwoSum is exact even when the first is the smaller (then their sum
  // is below 2^-40 and fits).
  const double m_hi = FromBits((fraction | 0x3FF0000000000000ull) & ~0x7FFull);
  const double r = tables::kLogR[i];
  return {i, e, dd::FastTwoSum(m_hi * r - 1.0, (m - m_hi) * r)};
}

// The quick variant of LogOf, inline for pow's quick pass (its error bound
// is argued in log_dd.cpp). The result is not normalised: |lo| stays below
// 2^-50 |hi|.
[[gnu::always_inline]] inline dd::DD LogQuick(double x) {
  namespace t = tables;
  using dd::DD;
  const Reduced red = Reduce(x);
  const int i = red.i;
  const DD tt = red.t;
  const auto ed = static_cast<double>(red.e);
  const double(&lr)[3] = t::kLogMinusLogR[i];
  // e log 2 - log r: e times the 42-bit head of log 2 is exact, and either
  // e = 0 or it outweighs |log r| <= 0.35; the rest of e log 2 (below
  // 2^-32) is rounded once.
  DD head = dd::FastTwoSum(ed * t::kLn2Head42[0], lr[0]);
  head.lo += ed * t::kLn2Head42[1] + lr[1];
  const double th = tt.hi;
  // t^2 = ta^2 + tb (th + ta) with ta, th's leading 26 bits: ta^2 exact.
  const double ta = FromBits(BitsOf(th) & ~0x7FFFFFFull), tb = th - ta;
  const double sq_hi = ta * ta, sq_lo = tb * (th + ta);
  const auto c = [](int k) { return t::kLog1pSeries[k - 1][0]; };
  const double q = c(3) + th * (c(4) + th * (c(5) + th * (c(6) + th * (c(7) + th * c(8)))));
  const double tail = ((th * th) * th) * q;
  DD s = dd::FastTwoSum(th, -0.5 * sq_hi);
  s.lo += tt.lo + ((tail - 0.5 * sq_lo) - th * tt.lo);
  // |head| >= 1.98 |t| over the table unless head = 0.
  DD r = dd::FastTwoSum(head.hi, s.hi);
  r.lo += head.lo + s.lo;
  return r;
}

}  // namespace gc::cr::detail
