// log(x) = e log 2 - log(r) + log(1 + t), where x = 2^e m, r is the table's
// 1 / (1 + i/256) to 11 bits for the nearest i/256 to m - 1, t = m r - 1
// (exact, |t| <= 1.11 2^-9 over the table). Above sqrt 2
// the mantissa is taken as m/2, so that x near 1 from either side meets
// r = 1 or r = 1/2 with -log r = 0 exactly and log x keeps its relative
// accuracy however small it is.
#include "core/base/math/log_dd.h"

#include <bit>
#include <cstdint>

#include "core/base/math/cr_tables.h"
#include "core/base/math/rounding.h"

namespace gc::cr::detail {

namespace t = tables;
using dd::DD;

// Error of the quick variant, relative to |log x|: the sum e log2 - log r
// is good to 2^-85 absolute, and |log x| > 0.34 unless e = 0, when it is
// exact; log(1 + t) = t - t^2/2 + t^3 Q(t) has t exact as a double-double
// and t^2/2 within 2^-77 t^2, the tail t^3 Q at most 2^-19.2 |t| computed
// with about 4 roundings (2^-51), the truncated term t^9/9 below 2^-74 |t|,
// the sums 2^-104 |t|; and |t| <= 1.02 |log x| whenever e = 0: 2^-69.9,
// bound 2^-69.
// The accurate variant sums the series to t^13 (truncation below 2^-116)
// in double-double, about 30 operations of 2^-104: 2^-99.
DD LogOf(double x, bool accurate) {
  if (!accurate) return LogQuick(x);
  const Reduced red = Reduce(x);
  const DD tt = red.t;
  const auto ed = static_cast<double>(red.e);
  const double(&lr)[3] = t::kLogMinusLogR[red.i];

  DD head = dd::TwoProd(ed, t::kLn2[0]);
  head.lo += ed * t::kLn2[1];
  head = dd::Add(head, DD{lr[0], lr[1]});
  DD acc{t::kLog1pSeries[t::kLogTerms - 1][0], t::kLog1pSeries[t::kLogTerms - 1][1]};
  for (int k = t::kLogTerms - 2; k >= 0; --k)
    acc = dd::MulAdd(acc, tt, {t::kLog1pSeries[k][0], t::kLog1pSeries[k][1]});
  return dd::Add(head, dd::Mul(acc, tt));
}

// Error: as the accurate variant, in triple-double (about 2^-150 per
// operation), the series to t^17 (truncation below 2^-151): 2^-140.
td::TD LogOf3(double x) {
  const Reduced red = Reduce(x);
  const auto ed = static_cast<double>(red.e);
  const DD l0 = dd::TwoProd(ed, t::kLn2[0]), l1 = dd::TwoProd(ed, t::kLn2[1]);
  const double(&lr)[3] = t::kLogMinusLogR[red.i];
  double he[8] = {l0.hi, lr[0], l0.lo, l1.hi, lr[1], l1.lo, ed * t::kLn2[2], lr[2]};
  const td::TD head = td::Sum(he);
  const td::TD tt = td::FromDD(red.t);
  td::TD acc = td::FromParts(t::kLog1pSeries[t::kLogTerms3 - 1]);
  for (int k = t::kLogTerms3 - 2; k >= 0; --k)
    acc = td::Add(td::Mul(acc, tt), td::FromParts(t::kLog1pSeries[k]));
  return td::Add(head, td::Mul(acc, tt));
}

}  // namespace gc::cr::detail
