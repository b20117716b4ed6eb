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

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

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

[[gnu::always_inline]] inline SmallAngle SinCosSmall(double th, double tl) {
  const double t2 = th * th;
  const double ps = t2 * (-1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040)));
  const double pc = t2 * (-0.5 + t2 * (1.0 / 24 + t2 * (-1.0 / 720 + t2 * (1.0 / 40320))));
  return {th, tl + th * ps, pc - th * tl};
}

// The table's leading parts split in halves (Dekker) once, at compile time:
// a product with a table entry then needs only the other factor's split.
// Each row: sin a halves, cos a halves.
struct SplitRow {
  double sin_hi, sin_lo, cos_hi, cos_lo;
};

constexpr SplitRow SplitRowOf(const double* e) {
  const dd::DD s = dd::Split(e[0]), c = dd::Split(e[2]);
  return {s.hi, s.lo, c.hi, c.lo};
}

template <std::size_t... I>
constexpr std::array<SplitRow, sizeof...(I)> SplitTable(std::index_sequence<I...>) {
  return {SplitRowOf(kSinCosTable[I])...};
}

inline constexpr std::array<SplitRow, std::size(kSinCosTable)> kSinCosSplit =
    SplitTable(std::make_index_sequence<std::size(kSinCosTable)>());

// sin(a + t) = sin a + sin a (cos t - 1) + cos a sin t
[[gnu::always_inline]] inline dd::DD SinSum(const double* e, const SplitRow& h, const SmallAngle& p) {
  const dd::DD prod = dd::TwoProd(e[2], {h.cos_hi, h.cos_lo}, p.th);
  const dd::DD s = dd::FastTwoSum(e[0], prod.hi);
  const double low = ((((s.lo + prod.lo) + e[1]) + e[3] * p.th) + e[2] * p.stl) + e[0] * p.ct;
  return dd::FastTwoSum(s.hi, low);
}

// cos(a + t) = cos a + cos a (cos t - 1) - sin a sin t
[[gnu::always_inline]] inline dd::DD CosSum(const double* e, const SplitRow& h, const SmallAngle& p) {
  const dd::DD prod = dd::TwoProd(e[0], {h.sin_hi, h.sin_lo}, p.th);
  const dd::DD s = dd::FastTwoSum(e[2], -prod.hi);
  const double low = ((((s.lo - prod.lo) + e[3]) - e[1] * p.th) - e[0] * p.stl) + e[2] * p.ct;
  return dd::FastTwoSum(s.hi, low);
}

// The fast step's pieces are forced inline: each is a few dozen operations,
// and a call per piece costs as much as the piece.
// The table row and small angle of |r| <= pi/4 + 2^-40.
struct Lookup {
  const double* e;
  const SplitRow* h;
  SmallAngle p;
  bool negative;
};

[[gnu::always_inline]] inline Lookup LookUp(dd::DD r) {
  const bool negative = r.hi < 0;
  if (negative) r = dd::Neg(r);
  const double fi = (r.hi * 64 + kRoundShifter) - kRoundShifter;
  const int i = static_cast<int>(fi);
  return {kSinCosTable[i], &kSinCosSplit[i], SinCosSmall(r.hi - fi * (1.0 / 64), r.lo), negative};
}

// sin x from sin r (sr) and cos r (cr) for x = k pi/2 + r, q = k mod 4:
// q 0 +sin r, 1 +cos r, 2 -sin r, 3 -cos r; cos x is sin shifted by one.
[[gnu::always_inline]] inline Estimate SinFromQuadrant(unsigned q, const Lookup& l, double rerr, bool want_cos_r) {
  Estimate out;
  if (want_cos_r) {
    out.v = CosSum(l.e, *l.h, l.p);
  } else {
    out.v = SinSum(l.e, *l.h, l.p);
    if (l.negative) out.v = dd::Neg(out.v);
  }
  if (q & 2) out.v = dd::Neg(out.v);
  out.err = Magnitude(out.v.hi) * kSinCosEps + rerr;
  return out;
}

// f(k pi/2 + r) for q = k mod 4, |r| <= pi/4 + 2^-40 known within rerr.
template <Kind K>
inline Estimate FromReduced(dd::DD r, unsigned q, double rerr) {
  const Lookup l = LookUp(r);
  if constexpr (K == Kind::kTan) {
    Estimate out;
    const dd::DD s = SinSum(l.e, *l.h, l.p), c = CosSum(l.e, *l.h, l.p);
    out.v = (q & 1) ? dd::Neg(dd::DivFast(c, s)) : dd::DivFast(s, c);
    if (l.negative) out.v = dd::Neg(out.v);
    // d tan / dr = 1 + tan^2, d cot / dr = -(1 + cot^2)
    const double h = Magnitude(out.v.hi);
    out.err = h * kTanEps + rerr * (1 + h * h);
    return out;
  } else {
    const unsigned qq = K == Kind::kCos ? q + 1 : q;
    return SinFromQuadrant(qq, l, rerr, (qq & 1) != 0);
  }
}

// x = k pi/2 + r, reduced by the fast step.
struct FastReduced {
  dd::DD r;
  unsigned q;
  double rerr;
};

// For 2^-27 <= |x| < 2^20.
[[gnu::always_inline]] inline FastReduced ReduceModerate(double x) {
  const double kd = (x * 0x1.45f306dc9c883p-1 + kRoundShifter) - kRoundShifter;  // x 2/pi
  const double y1 = x - kd * kPiOver2Part1;  // exact: k part1 is exact and near x
  const dd::DD y2 = dd::TwoSum(y1, -(kd * kPiOver2Part2));
  const dd::DD r = dd::Add(y2, dd::Neg(dd::TwoProdSmallInt(kd, kPiOver2Part3)));
  // Add errs by 3 2^-106 |r|; the three parts miss pi/2 by less than 2^-122.
  const double rerr = 0x1p-103 * Magnitude(r.hi) + Magnitude(kd) * 0x1p-121;
  const auto q = static_cast<unsigned>(static_cast<std::int64_t>(kd) & 3);
  return {r, q, rerr};
}

template <Kind K>
inline Estimate Moderate(double x) {
  const FastReduced red = ReduceModerate(x);
  return FromReduced<K>(red.r, red.q, red.rerr);
}

// Both sin x and cos x from one reduction and one table lookup.
[[gnu::always_inline]] inline void ModerateSinCos(double x, Estimate& s, Estimate& c) {
  const FastReduced red = ReduceModerate(x);
  const Lookup l = LookUp(red.r);
  const bool odd = (red.q & 1) != 0;
  s = SinFromQuadrant(red.q, l, red.rerr, odd);
  c = SinFromQuadrant(red.q + 1, l, red.rerr, !odd);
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

// sin x and cos x together: the shared work is done once, and each is
// settled (or sent to the accurate step) on its own.
inline void SinCos(double x, double& s, double& c) {
  const double ax = Magnitude(x);
  if (!(ax < 0x1p20)) {
    s = Huge(Kind::kSin, x);
    c = Huge(Kind::kCos, x);
    return;
  }
  if (ax < 0x1p-27) {
    s = x;
    c = 1.0;
    return;
  }
  Estimate es, ec;
  ModerateSinCos(x, es, ec);
  if (!RoundsSafely(es, s)) s = Accurate(Kind::kSin, x);
  if (!RoundsSafely(ec, c)) c = Accurate(Kind::kCos, x);
}

}  // namespace trig_internal

inline double sin(double x) { return trig_internal::Evaluate<trig_internal::Kind::kSin>(x); }
inline double cos(double x) { return trig_internal::Evaluate<trig_internal::Kind::kCos>(x); }
inline double tan(double x) { return trig_internal::Evaluate<trig_internal::Kind::kTan>(x); }
// Exactly sin(x) and cos(x), for about the cost of one of them.
inline void sincos(double x, double* s, double* c) { trig_internal::SinCos(x, *s, *c); }

}  // namespace gc::cr
