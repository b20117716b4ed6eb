// The natural logarithm of a double as a double-double, for pow.
#pragma once

#include <cstdint>

#include "core/base/math/cr_tables.h"
#include "core/base/math/double_double.h"
#include "core/base/math/lanes.h"
#include "core/base/math/rounding.h"
#include "core/base/math/triple_double.h"

namespace gc::cr::detail {

// log(x) for a finite x > 0. The quick variant is within 2^-69 of |log x|
// (relative), the accurate one within 2^-99 (see log_dd.cpp).
dd::DD LogOf(double x, bool accurate);
// The same in triple-double, within 2^-140.
td::TD LogOf3(double x);

// x = 2^e m for a normal x: the table index i (the nearest i / 256 to
// m - 1, ties up), e (counting the halving above sqrt 2), m and m_hi, m to
// 2^-41.
struct Indexed {
  int i, e;
  double m, m_hi;
};

inline Indexed IndexOf(double x) {
  const auto bits = BitsOf(x);
  int e = static_cast<int>(bits >> 52) - 1023;
  const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFull;
  const int i = static_cast<int>((fraction + (1ull << 43)) >> 44);
  if (i > tables::kLogSplitIndex) ++e;
  const std::uint64_t m_bits = fraction | 0x3FF0000000000000ull;
  return {i, e, FromBits(m_bits), FromBits(m_bits & ~0x7FFull)};
}

// t = m r_i - 1, exact: r_i has 11 bits and m_hi 42, so m_hi r_i is exact,
// within [0.5, 2] so that m_hi r_i - 1 is exact too, and (m - m_hi) r_i (22
// bits) as well. The sum of the two is a multiple of 2^-63 below 2^-8.8:
// FastTwoSum is exact even when the first is the smaller (then their sum is
// below 2^-40 and fits). T is double or a vector of them (lanes.h).
template <class T>
[[gnu::always_inline]] inline lanes::Pair<T> ReducedT(T m, T m_hi, T r) {
  return lanes::FastTwoSum(m_hi * r - 1.0, (m - m_hi) * r);
}

// x = 2^e m: the table index i, e and t = m r_i - 1, exact.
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
  const Indexed ix = IndexOf(x);
  const lanes::Pair<double> t = ReducedT(ix.m, ix.m_hi, tables::kLogR[ix.i]);
  return {ix.i, e + ix.e, {t.hi, t.lo}};
}

// One argument's table entries for the quick log (per lane for vectors).
template <class T>
struct LogRowT {
  T r, lr0, lr1;  // r_i, and -log r_i in two parts
};

// The quick variant of LogOf for x = 2^e m (e as a double), written once
// for doubles and vectors (its error bound is argued in log_dd.cpp). The
// result is not normalised: |lo| stays below 2^-50 |hi|.
template <class T>
[[gnu::always_inline]] inline lanes::Pair<T> LogQuickT(T m, T m_hi, T ed, const LogRowT<T>& row) {
  namespace t = tables;
  using lanes::Pair;
  const Pair<T> tt = ReducedT(m, m_hi, row.r);
  // e log 2 - log r: e times the 42-bit head of log 2 is exact, and either
  // e = 0 or it outweighs |log r| <= 0.35; the rest of e log 2 (below
  // 2^-32) is rounded once.
  Pair<T> head = lanes::FastTwoSum(ed * t::kLn2Head42[0], row.lr0);
  head.lo += ed * t::kLn2Head42[1] + row.lr1;
  const T th = tt.hi;
  // t^2 = ta^2 + tb (th + ta) with ta, th's leading 26 bits: ta^2 exact.
  const T ta = lanes::ClearLowBits(th, 0x7FFFFFFull), tb = th - ta;
  const T sq_hi = ta * ta, sq_lo = tb * (th + ta);
  const auto c = [](int k) { return t::kLog1pSeries[k - 1][0]; };
  const T q = c(3) + th * (c(4) + th * (c(5) + th * (c(6) + th * (c(7) + th * c(8)))));
  const T tail = ((th * th) * th) * q;
  Pair<T> s = lanes::FastTwoSum(th, -0.5 * sq_hi);
  s.lo += tt.lo + ((tail - 0.5 * sq_lo) - th * tt.lo);
  // |head| >= 1.98 |t| over the table unless head = 0.
  Pair<T> r = lanes::FastTwoSum(head.hi, s.hi);
  r.lo += head.lo + s.lo;
  return r;
}

// LogQuickT for one x > 0.
[[gnu::always_inline]] inline dd::DD LogQuick(double x) {
  int e = 0;
  if (x < 0x1p-1022) {  // subnormal: normalise first
    x *= 0x1p64;
    e = -64;
  }
  const Indexed ix = IndexOf(x);
  const double(&lr)[3] = tables::kLogMinusLogR[ix.i];
  const lanes::Pair<double> r =
      LogQuickT(ix.m, ix.m_hi, static_cast<double>(e + ix.e), LogRowT<double>{tables::kLogR[ix.i], lr[0], lr[1]});
  return {r.hi, r.lo};
}

}  // namespace gc::cr::detail
