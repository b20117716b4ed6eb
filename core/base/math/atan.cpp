// atan and atan2, correctly rounded (Ziv's strategy).
//
// z in [0, 1] is reduced by the nearest c = i/64: atan(z) = atan(c) +
// atan(u), u = (z - c) / (1 + c z), |u| <= 2^-7, and atan(u) comes from its
// series. Arguments above 1 use atan(a) = pi/2 - atan(1/a). The quick pass
// keeps the series tail in plain doubles; when its result is too near a
// rounding boundary, the accurate pass redoes the series in double-double.
#include "core/base/math/atan.h"

#include <limits>

#include "core/base/math/cr_tables.h"
#include "core/base/math/rounding.h"

namespace gc::cr {
namespace {

using dd::DD;
namespace t = tables;

// Error bounds, relative to the result (see AtanOfReduced).
constexpr double kQuickErr = 0x1p-64;
constexpr double kAccurateErr = 0x1p-95;
constexpr double kLastErr = 0x1p-135;

DD PiHalf() { return {t::kPiHalf[0], t::kPiHalf[1]}; }
DD Pi() { return {t::kPi[0], t::kPi[1]}; }

// 1 / a as a double-double (a >= 1).
DD Reciprocal(double a) { return dd::Quotient(1.0, a); }

// atan of the reduced z, or pi/2 minus it when `complement`.
DD AtanPart(DD z, bool complement, bool accurate) {
  const DD a = detail::AtanOfReduced(z, accurate);
  return complement ? dd::Sub(PiHalf(), a) : a;
}

// Rounds, first from the quick pass, then from the accurate one, then from
// the triple-double one; no arctangent of a double other than 0 is a double
// or a tie, so the last pass cannot fail for want of precision alone, but
// should it, its nearest double is the answer.
template <class Eval, class Eval3>
double Rounded(Eval eval, Eval3 eval3) {
  DD r = eval(false);
  double out;
  if (detail::RoundScaled(r, 0, kQuickErr, out)) return out;
  r = eval(true);
  if (detail::RoundScaled(r, 0, kAccurateErr, out)) return out;
  const td::TD r3 = eval3();
  if (detail::RoundScaled3(r3, 0, kLastErr, out)) return out;
  return r3.a0 + (r3.a1 + r3.a2);
}

td::TD PiHalf3() { return td::FromParts(t::kPiHalf); }
td::TD Pi3() { return td::FromParts(t::kPi); }

}  // namespace

namespace detail {

// Error: the reduction is exact up to the quotient u (2^-104 relative). In
// the quick pass the series tail u^3 P(u^2) is at most 2^-14/3 |u| and is
// computed with about 4 roundings (2^-51), the truncated term u^13/13 is
// below 2^-87 |u|, and |u| <= |result|; 2^-66 relative, bound 2^-64. The
// accurate pass evaluates the series to u^17 (truncation below 2^-119) in
// double-double, about 20 operations of 2^-104 each: bound 2^-95.
dd::DD AtanOfReduced(DD z, bool accurate) {
  const int i = static_cast<int>(z.hi * 64.0 + 0.5);
  const double c = i * 0x1p-6;
  // u = (z - c) / (1 + c z); z.hi - c is exact.
  const DD num = dd::TwoSum(z.hi - c, z.lo);
  DD den = dd::TwoProd(c, z.hi);
  den.lo += c * z.lo;
  den = dd::Add(dd::FastTwoSum(1.0, den.hi), den.lo);
  const double q = num.hi / den.hi;
  const DD r = dd::Sub(num, dd::Mul(den, q));
  const DD u = dd::FastTwoSum(q, r.hi / den.hi);
  const DD base{t::kAtanOfI64[i][0], t::kAtanOfI64[i][1]};

  if (!accurate) {
    const double u2 = u.hi * u.hi;
    const auto coef = [](int k) { return t::kAtanSeries[k][0]; };
    const double p = coef(1) + u2 * (coef(2) + u2 * (coef(3) + u2 * (coef(4) + u2 * coef(5))));
    const double tail = (u.hi * u2) * p;
    DD s = dd::TwoSum(base.hi, u.hi);
    s.lo += base.lo + (u.lo + tail);
    return dd::FastTwoSum(s.hi, s.lo);
  }
  const DD u2 = dd::Square(u);
  DD acc{t::kAtanSeries[t::kAtanTerms - 1][0], t::kAtanSeries[t::kAtanTerms - 1][1]};
  for (int k = t::kAtanTerms - 2; k >= 0; --k)
    acc = dd::MulAdd(acc, u2, {t::kAtanSeries[k][0], t::kAtanSeries[k][1]});
  return dd::Add(base, dd::Mul(acc, u));
}

// Error: as the accurate pass, in triple-double (about 2^-150 per
// operation), the series to u^23 (truncation below 2^-170): 2^-140.
td::TD AtanOfReduced3(td::TD z) {
  const int i = static_cast<int>(z.a0 * 64.0 + 0.5);
  const double c = i * 0x1p-6;
  double ne[3] = {z.a0 - c, z.a1, z.a2};
  const td::TD num = td::Sum(ne);
  const DD c0 = dd::TwoProd(c, z.a0), c1 = dd::TwoProd(c, z.a1);
  double de[6] = {1.0, c0.hi, c0.lo, c1.hi, c1.lo, c * z.a2};
  const td::TD u = td::Div(num, td::Sum(de));
  const td::TD u2 = td::Mul(u, u);
  td::TD acc = td::FromParts(t::kAtanSeries[t::kAtanTerms3 - 1]);
  for (int k = t::kAtanTerms3 - 2; k >= 0; --k)
    acc = td::Add(td::Mul(acc, u2), td::FromParts(t::kAtanSeries[k]));
  return td::Add(td::FromParts(t::kAtanOfI64[i]), td::Mul(acc, u));
}

}  // namespace detail

double atan(double x) {
  const bool neg = x < 0;
  const double a = detail::Mag(x);
  if (!(a < 0x1p53)) {
    if (a != a) return x + x;  // NaN
    // pi/2 - 1/a lies within a quarter ulp of RN(pi/2).
    return detail::WithSign(t::kPiHalf[0], neg);
  }
  // atan(x) = x - x^3/3 + ..., and x^3/3 is below half an ulp of x.
  if (a < 0x1p-27) return x;
  const bool inverted = a > 1.0;
  const DD z = inverted ? Reciprocal(a) : DD{a, 0.0};
  const double r = Rounded([&](bool accurate) { return AtanPart(z, inverted, accurate); },
                           [&] {
                             const td::TD r3 = detail::AtanOfReduced3(
                                 inverted ? td::Quotient(1.0, a) : td::TD{a, 0, 0});
                             return inverted ? td::Sub(PiHalf3(), r3) : r3;
                           });
  return detail::WithSign(r, neg);
}

double atan2(double y, double x) {
  if (x != x || y != y) return x + y;
  const bool neg = std::bit_cast<std::uint64_t>(y) >> 63;
  const bool left = std::bit_cast<std::uint64_t>(x) >> 63;  // x < 0 or x = -0
  const double ay = detail::Mag(y), ax = detail::Mag(x);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  if (ay == 0) return detail::WithSign(left ? t::kPi[0] : 0.0, neg);
  if (ax == 0) return detail::WithSign(t::kPiHalf[0], neg);
  if (ax == kInf || ay == kInf) {
    double r;
    if (ax == kInf && ay == kInf)
      r = left ? 0x1.2d97c7f3321d2p+1 : 0x1.921fb54442d18p-1;  // 3pi/4, pi/4
    else if (ax == kInf)
      r = left ? t::kPi[0] : 0.0;
    else
      r = t::kPiHalf[0];
    return detail::WithSign(r, neg);
  }

  const int ey = detail::ExponentOf(ay), ex = detail::ExponentOf(ax);
  if (ey - ex > 56) {
    // pi/2 -+ q with q < 2^-55 still rounds to RN(pi/2).
    return detail::WithSign(t::kPiHalf[0], neg);
  }
  if (ey - ex < -56) {
    // q = ay/ax < 2^-55: pi - q rounds to RN(pi); atan(q) = q - q^3/3 is
    // nearer to RN(q) than any rounding boundary, unless q is itself a
    // boundary, possible only among subnormals; atan(q) is then just
    // below it and rounds down.
    if (left) return detail::WithSign(t::kPi[0], neg);
    double q = ay / ax;
    if (q < 0x1p-1022 && q != 0) {
      // The quotient scaled into the normal range, where it is exact when
      // q is a tie (a zero q stays zero: 2^-1075 rounds to even).
      const double xs = detail::Scale(ax, -ex), ys = detail::Scale(ay, 200 - ex);
      const double qs = ys / xs;
      const DD p = dd::TwoProd(qs, xs);
      if (p.hi == ys && p.lo == 0) {
        const double units = qs * 0x1p874;  // q in units of 2^-1074
        const double whole = static_cast<double>(static_cast<std::int64_t>(units));
        if (units - whole == 0.5) q = whole * 0x1p-1074;
      }
    }
    return detail::WithSign(q, neg);
  }
  // Both into [2^-57, 2): exact scaling, same angle.
  const int shift = -(ey > ex ? ey : ex);
  const double sy = detail::Scale(ay, shift), sx = detail::Scale(ax, shift);
  const bool steep = sy > sx;
  const DD z = steep ? dd::Quotient(sx, sy) : dd::Quotient(sy, sx);
  const double r = Rounded(
      [&](bool accurate) {
        const DD a = detail::AtanOfReduced(z, accurate);
        if (steep) return left ? dd::Add(PiHalf(), a) : dd::Sub(PiHalf(), a);
        return left ? dd::Sub(Pi(), a) : a;
      },
      [&] {
        const td::TD a = detail::AtanOfReduced3(steep ? td::Quotient(sx, sy) : td::Quotient(sy, sx));
        if (steep) return left ? td::Add(PiHalf3(), a) : td::Sub(PiHalf3(), a);
        return left ? td::Sub(Pi3(), a) : a;
      });
  return detail::WithSign(r, neg);
}

}  // namespace gc::cr
