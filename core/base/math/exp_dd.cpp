// exp(z) = 2^(k/128) exp(s), k the nearest whole number to z 128/log 2 and
// s = z - k log2/128 (|s| <= 2^-8.5), 2^(j/128) from the table.
#include "core/base/math/exp_dd.h"

#include "core/base/math/cr_tables.h"

namespace gc::cr::detail {

namespace t = tables;
using dd::DD;

// Error of the quick variant: s = sh + sl is good to 2^-78 beyond z's own
// error, with |sh| <= 2^-8.5 and |sl| <= 2^-62. In exp(s) - 1 = sh +
// sh^2/2 + sh^3 R(sh) + sl (1 + sh) the square is rounded once (2^-71 after
// halving), the tail sh^3 R (below 2^-28) carries about 6 roundings
// (2^-78), the terms left out, s^7/7! and sl sh^2/2, stay below 2^-72 and
// 2^-79, and the sums into q_lo (below 2^-27.9) add 2^-80: q + q_lo is
// within 2^-70.4 of exp(s) - 1. The product with 2^(j/128) (th qa exact,
// the rest below 2^-25 summed with about 4 roundings, 2^-76) keeps that
// relative to the result, which is above 0.99 th: 2^-70.3 with s's error,
// bound 2^-69 + |z| 2^-104.
// The accurate variant sums the series to s^10/10!
// (truncation below 2^-119) in double-double, s good to 2^-104 of z's size:
// 2^-99 + |z| 2^-104.
Scaled ExpOf(DD z, bool accurate) {
  if (!accurate) return ExpQuick(z);
  const double kf = z.hi * t::kInvLn2Times128;
  const auto k = static_cast<int>(kf < 0 ? kf - 0.5 : kf + 0.5);
  const auto kd = static_cast<double>(k);
  // k ln2/128's leading part is exact and cancels exactly.
  const double s_hi = z.hi - kd * t::kLn2By128[0];
  const int j = k & 127;  // two's complement: k mod 128, also for k < 0
  const int e = (k - j) / 128;
  DD es;
  {
    const DD mid = dd::TwoProd(kd, t::kLn2By128[1]);
    DD s = dd::TwoSum(s_hi, -mid.hi);
    s.lo += (z.lo - mid.lo) - kd * t::kLn2By128[2];
    s = dd::FastTwoSum(s.hi, s.lo);
    DD acc{t::kExpSeries[t::kExpTerms - 1][0], t::kExpSeries[t::kExpTerms - 1][1]};
    for (int n = t::kExpTerms - 2; n >= 0; --n)
      acc = dd::MulAdd(acc, s, {t::kExpSeries[n][0], t::kExpSeries[n][1]});
    es = acc;
  }
  return {dd::Mul(DD{t::kExp2J128[j][0], t::kExp2J128[j][1]}, es), e};
}

// Error: as the accurate variant, in triple-double (about 2^-150 per
// operation), the series to s^14/14! (truncation below 2^-167): 2^-140.
Scaled3 ExpOf3(td::TD z) {
  const double kf = z.a0 * t::kInvLn2Times128;
  const auto k = static_cast<int>(kf < 0 ? kf - 0.5 : kf + 0.5);
  const auto kd = static_cast<double>(k);
  const DD m1 = dd::TwoProd(kd, t::kLn2By128[1]), m2 = dd::TwoProd(kd, t::kLn2By128[2]);
  double se[8] = {z.a0 - kd * t::kLn2By128[0], -m1.hi, z.a1, -m1.lo, -m2.hi, z.a2, -m2.lo,
                  -kd * t::kLn2By128[3]};
  const td::TD s = td::Sum(se);
  const int j = k & 127;
  td::TD acc = td::FromParts(t::kExpSeries[t::kExpTerms3 - 1]);
  for (int n = t::kExpTerms3 - 2; n >= 0; --n)
    acc = td::Add(td::Mul(acc, s), td::FromParts(t::kExpSeries[n]));
  return {td::Mul(td::FromParts(t::kExp2J128[j]), acc), (k - j) / 128};
}

}  // namespace gc::cr::detail
