// Correctly rounded sine, cosine and tangent: each returns the double nearest
// the exact value, so every platform gives the same bits.
//
// Two steps (Ziv): a fast double-double evaluation with a proven error bound,
// then a rounding test. If the bound straddles a rounding boundary, an
// accurate fixed-point evaluation of 288 bits decides (trig.cpp).
//
// Fast step: x = k pi/2 + r by Cody-Waite with a three-part pi/2 (exact for
// |x| < 2^20; larger arguments go through the exact reduction), then
// r = i/64 + t with tabulated sin(i/64), cos(i/64) and short polynomials in
// |t| <= 1/128. Only IEEE + - * / in a fixed order.
#pragma once

#include <cstdint>

#include "core/base/math/double_double.h"
#include "core/base/math/trig_tables.h"

namespace gc::cr {
namespace trig_internal {

using namespace trig_tables;

enum class Kind { kSin, kCos, kTan };

// An estimate of f(x) as hi + lo, within err of the exact value.
struct Estimate {
  dd::DD v;
  double err = 0;
};

// Relative error bounds of the fast evaluation of sin r, cos r (and of
// their quotient), checked against MPFR by tests/math/trig_check.cpp.
inline constexpr double kSinCosEps = 0x1p-64;
inline constexpr double kTanEps = 0x1.0001p-63;  // two of the above, plus the quotient's 2^-100
// 1.5 2^52: adding and subtracting it rounds to a whole number.
inline constexpr double kRoundShifter = 0x1.8p52;

inline double Magnitude(double v) { return v < 0 ? -v : v; }

// sin(a + t) and cos(a + t) from the table entry of a = i/64 and the parts
// of t = th + tl, |th| <= 1/128, |tl| <= 2^-53.
struct SmallAngle {
  double th, stl, ct;  // sin t = th + stl, cos t = 1 + ct
};

inline SmallAngle SinCosSmall(double th, double tl) {
  const double t2 = th * th;
  const double ps = t2 * (-1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040)));
  const double pc = t2 * (-0.5 + t2 * (1.0 / 24 + t2 * (-1.0 / 720 + t2 * (1.0 / 40320))));
  return {th, tl + th * ps, pc - th * tl};
}

// sin(a + t) = sin a + sin a (cos t - 1) + cos a sin t
inline dd::DD SinSum(const double* e, const SmallAngle& p) {
  const dd::DD prod = dd::TwoProd(e[2], p.th);
  const dd::DD s = dd::FastTwoSum(e[0], prod.hi);
  const double low = ((((s.lo + prod.lo) + e[1]) + e[3] * p.th) + e[2] * p.stl) + e[0] * p.ct;
  return dd::FastTwoSum(s.hi, low);
}

// cos(a + t) = cos a + cos a (cos t - 1) - sin a sin t
inline dd::DD CosSum(const double* e, const SmallAngle& p) {
  const dd::DD prod = dd::TwoProd(e[0], p.th);
  const dd::DD s = dd::FastTwoSum(e[2], -prod.hi);
  const double low = ((((s.lo - prod.lo) + e[3]) - e[1] * p.th) - e[0] * p.stl) + e[2] * p.ct;
  return dd::FastTwoSum(s.hi, low);
}

// f(k pi/2 + r) for q = k mod 4, |r| <= pi/4 + 2^-40 known within rerr.
template <Kind K>
inline Estimate FromReduced(dd::DD r, unsigned q, double rerr) {
  const bool negative = r.hi < 0;
  if (negative) r = dd::Neg(r);
  const double fi = (r.hi * 64 + kRoundShifter) - kRoundShifter;
  const double* e = kSinCosTable[static_cast<int>(fi)];
  const SmallAngle p = SinCosSmall(r.hi - fi * (1.0 / 64), r.lo);
  Estimate out;
  if constexpr (K == Kind::kTan) {
    const dd::DD s = SinSum(e, p), c = CosSum(e, p);
    out.v = (q & 1) ? dd::Neg(dd::DivFast(c, s)) : dd::DivFast(s, c);
    if (negative) out.v = dd::Neg(out.v);
    // d tan / dr = 1 + tan^2, d cot / dr = -(1 + cot^2)
    const double h = Magnitude(out.v.hi);
    out.err = h * kTanEps + rerr * (1 + h * h);
    return out;
  } else {
    // sin: q 0 +sin r, 1 +cos r, 2 -sin r, 3 -cos r; cos is sin shifted by one.
    const unsigned qq = K == Kind::kCos ? q + 1 : q;
    if (qq & 1) {
      out.v = CosSum(e, p);
    } else {
      out.v = SinSum(e, p);
      if (negative) out.v = dd::Neg(out.v);
    }
    if (qq & 2) out.v = dd::Neg(out.v);
    out.err = Magnitude(out.v.hi) * kSinCosEps + rerr;
    return out;
  }
}

// For 2^-27 <= |x| < 2^20.
template <Kind K>
inline Estimate Moderate(double x) {
  const double kd = (x * 0x1.45f306dc9c883p-1 + kRoundShifter) - kRoundShifter;  // x 2/pi
  const double y1 = x - kd * kPiOver2Part1;  // exact: k part1 is exact and near x
  const dd::DD y2 = dd::TwoSum(y1, -(kd * kPiOver2Part2));
  const dd::DD r = dd::Add(y2, dd::Neg(dd::TwoProd(kd, kPiOver2Part3)));
  // Add errs by 3 2^-106 |r|; the three parts miss pi/2 by less than 2^-122.
  const double rerr = 0x1p-103 * Magnitude(r.hi) + Magnitude(kd) * 0x1p-121;
  const auto q = static_cast<unsigned>(static_cast<std::int64_t>(kd) & 3);
  return FromReduced<K>(r, q, rerr);
}

// The nearest double, if the whole interval v +- err rounds to it.
inline bool RoundsSafely(const Estimate& e, double& out) {
  const double a = e.v.hi + (e.v.lo - e.err);
  const double b = e.v.hi + (e.v.lo + e.err);
  out = a;
  return a == b;
}

// Arguments the fast step cannot settle (out of line, trig.cpp).
double Accurate(Kind kind, double x);
// |x| >= 2^20, infinities and NaN.
double Huge(Kind kind, double x);

template <Kind K>
inline double Evaluate(double x) {
  const double ax = Magnitude(x);
  if (!(ax < 0x1p20)) return Huge(K, x);
  // Below 2^-27 the terms past x (or past 1) are under a quarter ulp.
  if (ax < 0x1p-27) return K == Kind::kCos ? 1.0 : x;
  double out;
  if (RoundsSafely(Moderate<K>(x), out)) return out;
  return Accurate(K, x);
}

}  // namespace trig_internal

inline double sin(double x) { return trig_internal::Evaluate<trig_internal::Kind::kSin>(x); }
inline double cos(double x) { return trig_internal::Evaluate<trig_internal::Kind::kCos>(x); }
inline double tan(double x) { return trig_internal::Evaluate<trig_internal::Kind::kTan>(x); }

}  // namespace gc::cr
