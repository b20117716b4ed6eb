// exp of a double-double, for pow: the result as a double-double mantissa
// and a power of two.
#pragma once

#include "core/base/math/cr_tables.h"
#include "core/base/math/double_double.h"
#include "core/base/math/lanes.h"
#include "core/base/math/rounding.h"
#include "core/base/math/triple_double.h"

namespace gc::cr::detail {

struct Scaled {
  dd::DD m;  // about [1, 2)
  int e;     // the value is m * 2^e
};

// exp(z) for |z.hi| <= 750. The quick variant is within 2^-69 relative plus
// what z's own error brings, the accurate one within 2^-99 (see exp_dd.cpp).
Scaled ExpOf(dd::DD z, bool accurate);

struct Scaled3 {
  td::TD m;
  int e;
};
// The same in triple-double, within 2^-140.
Scaled3 ExpOf3(td::TD z);

// k = z 128/log 2 to the nearest whole number (ties to even) without a
// branch: adding 1.5 2^52 leaves no bits below the units.
template <class T>
[[gnu::always_inline]] inline T ExpStepsT(T z_hi) {
  constexpr double kRound = 0x1.8p52;
  return (z_hi * tables::kInvLn2Times128 + kRound) - kRound;
}

// 2^(j/128) for j = k mod 128, the leading part to 26 bits (per lane for
// vectors).
template <class T>
struct ExpRowT {
  T th, tm, tl;
};

// The quick variant of ExpOf's mantissa, exp(z) / 2^((k - j)/128) with
// kd = ExpStepsT(z.hi), written once for doubles and vectors (its error
// bound is argued in exp_dd.cpp).
template <class T>
[[gnu::always_inline]] inline lanes::Pair<T> ExpQuickT(lanes::Pair<T> z, T kd, const ExpRowT<T>& row) {
  namespace t = tables;
  using lanes::Pair;
  // k ln2/128's leading part is exact and cancels exactly.
  const T s_hi = z.hi - kd * t::kLn2By128[0];
  // The rest of k ln2/128 (below 2^-25) rounded once, 2^-78.
  const Pair<T> s = lanes::TwoSum(s_hi, z.lo - kd * t::kLn2By128[1]);
  const T sh = s.hi, sl = s.lo;
  // exp(s) - 1 = sh + sh^2/2 + sh^3 R(sh) + sl (1 + sh), as q + q_lo with
  // q exact and q_lo unnormalised.
  const T sq = sh * sh;
  const auto c = [](int n) { return t::kExpSeries[n][0]; };
  const T r = c(3) + sh * (c(4) + sh * (c(5) + sh * c(6)));
  const Pair<T> q = lanes::FastTwoSum(sh, 0.5 * sq);
  const T q_lo = q.lo + (sl + (sh * sl + (sq * sh) * r));
  // 2^(j/128) (1 + q) = th + th qa + th (qb + q_lo) + tm (1 + q) + tl with
  // th 2^(j/128) to 26 bits and qa q's leading 27 bits: th qa is exact.
  const T qa = lanes::ClearLowBits(q.hi, 0x3FFFFFFull), qb = q.hi - qa;
  Pair<T> m = lanes::FastTwoSum(row.th, row.th * qa);
  m.lo += row.th * (qb + q_lo) + (row.tm + (row.tm * (q.hi + q_lo) + row.tl));
  return lanes::FastTwoSum(m.hi, m.lo);
}

// ExpQuickT for one z.
[[gnu::always_inline]] inline Scaled ExpQuick(dd::DD z) {
  const double kd = ExpStepsT(z.hi);
  const auto k = static_cast<int>(kd);
  const int j = k & 127;  // two's complement: k mod 128, also for k < 0
  const double(&tj)[3] = tables::kExp2J128Short[j];
  const lanes::Pair<double> m = ExpQuickT(lanes::Pair<double>{z.hi, z.lo}, kd, ExpRowT<double>{tj[0], tj[1], tj[2]});
  return {{m.hi, m.lo}, (k - j) / 128};
}

}  // namespace gc::cr::detail
