// exp of a double-double, for pow: the result as a double-double mantissa
// and a power of two.
#pragma once

#include "core/base/math/cr_tables.h"
#include "core/base/math/double_double.h"
#include "core/base/math/triple_double.h"

namespace gc::cr::detail {

struct Scaled {
  dd::DD m;  // about [1, 2)
  int e;     // the value is m * 2^e
};

// exp(z) for |z.hi| <= 750. The quick variant is within 2^-77 relative plus
// what z's own error brings, the accurate one within 2^-99 (see exp_dd.cpp).
Scaled ExpOf(dd::DD z, bool accurate);

struct Scaled3 {
  td::TD m;
  int e;
};
// The same in triple-double, within 2^-140.
Scaled3 ExpOf3(td::TD z);

// The quick variant of ExpOf, inline for pow's quick pass (its error bound
// is argued in exp_dd.cpp).
[[gnu::always_inline]] inline Scaled ExpQuick(dd::DD z) {
  namespace t = tables;
  using dd::DD;
  const double kf = z.hi * t::kInvLn2Times128;
  const auto k = static_cast<int>(kf < 0 ? kf - 0.5 : kf + 0.5);
  const auto kd = static_cast<double>(k);
  // k ln2/128's leading part is exact and cancels exactly.
  const double s_hi = z.hi - kd * t::kLn2By128[0];
  const int j = k & 127;  // two's complement: k mod 128, also for k < 0
  // The rest of k ln2/128 (below 2^-25) rounded once, 2^-78.
  const DD s = dd::TwoSum(s_hi, z.lo - kd * t::kLn2By128[1]);
  const double sh = s.hi;
  const DD sq = dd::TwoSquare(sh);
  const auto c = [](int n) { return t::kExpSeries[n][0]; };
  const double r = c(3) + sh * (c(4) + sh * (c(5) + sh * (c(6) + sh * c(7))));
  const double tail = (sq.hi * sh) * r;
  DD q = dd::FastTwoSum(sh, 0.5 * sq.hi);
  q.lo += s.lo + ((0.5 * sq.lo + sh * s.lo) + tail);
  DD es = dd::FastTwoSum(1.0, q.hi);
  es.lo += q.lo;
  es = dd::FastTwoSum(es.hi, es.lo);
  return {dd::Mul(DD{t::kExp2J128[j][0], t::kExp2J128[j][1]}, es), (k - j) / 128};
}

}  // namespace gc::cr::detail
