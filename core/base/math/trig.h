// Correctly rounded sine, cosine and tangent: each returns the double nearest
// the exact value, so every platform gives the same bits.
//
// Two steps (Ziv): a fast evaluation to about 2^-68 with a proven error
// bound, then a rounding test. If the bound straddles a rounding boundary, an
// accurate fixed-point evaluation of 288 bits decides (trig.cpp).
//
// Fast step: x = k pi/128 + r by Cody-Waite with a three-part pi/128 (exact
// enough for |x| < 2^20; larger arguments go through the exact reduction),
// then sin(a + r) = sin a cos r + cos a sin r with a = k pi/128 from a table
// of a whole turn (so cos x is sin x a quarter turn on: no quadrant logic)
// and short series in |r| <= pi/256. Only IEEE + - * / in a fixed order.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/base/math/double_double.h"
#include "core/base/math/lanes.h"
#include "core/base/math/trig_tables.h"

namespace gc::cr {
namespace trig_internal {

using namespace trig_tables;

enum class Kind { kSin, kCos, kTan };

// 1.5 2^52: adding and subtracting it rounds to a whole number.
inline constexpr double kRoundShifter = 0x1.8p52;
// 1.5 2^20: adding and subtracting it rounds |v| < 2^-6 to a multiple of
// 2^-32, which has at most 26 significant bits.
inline constexpr double kHeadShifter = 0x1.8p20;
inline constexpr double kStepsPerRadian = 0x1.45f306dc9c883p+5;  // 128/pi
inline constexpr int kTableMask = 255;
inline constexpr int kQuarterTurn = 64;  // cos v = sin(v + 64 pi/128)

// Clears the sign bit (exact; one instruction, no branch).
using lanes::Magnitude;

// Error bound of one fast estimate h + lo of f(j pi/128 + r), proved in
// Combine below and checked against MPFR by tests/math/trig_check.cpp:
//   err <= kSquareEps |sq| + kCubeEps |qs| + kRelEps |h| + kAbsEps
// sq and qs are the terms of the size of r^2/2 and r^3/6 (relative to the
// result); their roundings dominate, so the bound follows them per argument.
inline constexpr double kSquareEps = 0x1.02p-53;
inline constexpr double kCubeEps = 0x1.6p-50;
inline constexpr double kRelEps = 0x1p-73;
inline constexpr double kAbsEps = 0x1p-81;
// tan = sin / cos: the two relative bounds plus the quotient's 2^-100.
inline constexpr double kQuotientEps = 0x1p-98;

// r = hi + lo (|lo| <= ulp(hi) / 2, |hi| < pi/256 + 2^-40), also as
// head + tail with head a multiple of 2^-32 (26 bits, so head^2 and a
// 27-bit table head times head are exact), and the short series. T is
// double, or a vector of them (trig_batch.cpp): the fast step up to the
// rounding test is written once for both, so each lane does the same IEEE
// operations in the same order.
template <class T>
struct AngleT {
  T hi, lo, head, tail;
  T half_sq;  // head^2 / 2, exact
  T cos_head; // 1 - half_sq, rounded (multiplies only the table tails)
  T sm;       // sin r - r
  T cm;       // cos r - 1 + half_sq
};
using Angle = AngleT<double>;

template <class T>
[[gnu::always_inline]] inline AngleT<T> AngleOf(T hi, T lo) {
  AngleT<T> a;
  a.hi = hi;
  a.lo = lo;
  a.head = (hi + kHeadShifter) - kHeadShifter;
  a.tail = (hi - a.head) + lo;  // hi - head is exact; |tail| <= 2^-33 + 2^-59
  a.half_sq = 0.5 * (a.head * a.head);
  a.cos_head = 1.0 - a.half_sq;
  const T z = hi * hi;
  // Taylor terms past r^9 (sin) and r^8 (cos) are below 2^-85 for |r| < 2^-6.3.
  const T ps = z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880))));
  a.sm = hi * ps - lo * (0.5 * z);  // the second term: d(-r^3/6) for r = hi + lo
  // r^2/2 = half_sq + tail (head + tail/2) exactly.
  const T pc = (z * z) * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320)));
  a.cm = pc - a.tail * (a.head + 0.5 * a.tail);
  return a;
}

// An estimate of f(x) as h + lo (not normalised), within err of the exact value.
template <class T>
struct EstimateT {
  std::conditional_t<lanes::kScalar<T>, dd::DD, lanes::Pair<T>> v;
  T err{};
};
using Estimate = EstimateT<double>;

// P cos r + Q sin r for the table rows P = sin a, Q = sin(a + pi/2) = cos a:
// sin(a + r) with rows j, j + 64; cos(a + r) with rows j + 64, j + 128.
//   = Ph + Qh head - Ph half_sq                                 (leading)
//   + Pt (1 - half_sq) + Qh tail + Qt hi + P cm + Q sm          (lo)
// Ph + Qh head and the subtraction of sq = Ph half_sq are exact (FastTwoSum:
// |Ph| >= sin(pi/128) > 2 |Qh head| unless Ph = 0, which makes sq = 0 too),
// so sq's own rounding, u |sq| with u = 2^-53, is its only error.
// qs = Q sm (|qs| <= |Q r| r^2/6) is added last: sm's series errs by 6u |sm|,
// the rounded row, the product and the last sum add 3u |qs|: under 10u |qs|.
// With R = |P cos r + Q sin r|: |P| <= 2R and |Q r| <= 1.01 R (the worst
// cancellation is at |P| = sin(pi/128), |r| = pi/256). The other lo terms
// sum to T <= 2^-25.4 R + |Q tail| <= 2^-25.4 R + 2^-33, and their five sums,
// the last sum's share, four products and 1 - half_sq err by at most
// 11 u T <= 2^-74.9 R + 2^-82.5; cm's series (|P cm| <= 2^-30.8 R) by 2^-79 R; the table's
// third parts (2^-81 |P|), Qt lo, the tail's rounding (2^-86) and the
// truncation add under 2^-78 R + 2^-84; the reduction of |x| < 2^20 adds
// 2^-105 |r| + |k| 2^-115 <= 2^-104 R + 2^-89. All told below
// u |sq| + 10u |qs| + 2^-74 R + 2^-81.6, and R <= |h| (1 + 2^-20).
// The rounding test rounds lo -+ err before adding h, by up to u (|lo| +
// err) <= u |qs| + 2^-78 R + 2^-86: one more u |qs| in kCubeEps, and the
// slack of kRelEps and kAbsEps over the sums above, leave room for it.
// p[i] and q[i] are the rows' parts (per lane for vectors).
template <class T, class Rows>
[[gnu::always_inline]] inline EstimateT<T> Combine(const Rows& p, const Rows& q, const AngleT<T>& a) {
  const T prod = q[0] * a.head;  // exact
  const T h0 = p[0] + prod;
  const T l0 = prod - (h0 - p[0]);
  const T sq = p[0] * a.half_sq;
  const T h = h0 - sq;
  const T l1 = (h0 - h) - sq;
  const T qs = q[2] * a.sm;
  const T lo = (((((l0 + l1) + p[1] * a.cos_head) + q[0] * a.tail) + q[1] * a.hi) + p[2] * a.cm) + qs;
  EstimateT<T> e;
  e.v = {h, lo};
  e.err = ((kSquareEps * Magnitude(sq) + kCubeEps * Magnitude(qs)) + kRelEps * Magnitude(h)) + kAbsEps;
  return e;
}

[[gnu::always_inline]] inline const double* Row(unsigned j) { return kSinTable[j & kTableMask]; }

// x = k pi/128 + r for |x| < 2^20 (so |k| < 2^25.4): x - k part1 is exact
// (k part1 is exact and within a factor two of x), k part2 is exact, and
// the rest is carried in the low word. Off by at most |k| (|d| + u part3)
// + u^2 |r| + u |k part3| <= 2^-105 |r| + |k| 2^-115.
struct Reduced {
  unsigned k;  // k mod 2^32; only its low 8 bits matter
  Angle a;
};

// The same for double or vector x: k sits in the low bits of `shifted`
// (two's complement).
template <class T>
struct ReducedT {
  T shifted;
  AngleT<T> a;
};

template <class T>
[[gnu::always_inline]] inline ReducedT<T> ReduceModerateT(T x) {
  const T shifted = x * kStepsPerRadian + kRoundShifter;
  const T kd = shifted - kRoundShifter;
  const T y1 = x - kd * kPiStep1;
  const lanes::Pair<T> s = lanes::TwoSum(y1, -(kd * kPiStep2));
  const lanes::Pair<T> r = lanes::TwoSum(s.hi, s.lo - kd * kPiStep3);
  return {shifted, AngleOf(r.hi, r.lo)};
}

// ReduceModerateT for one double, written out: through the template GCC 12
// kept the scalar's values in memory (a tenth slower sine); the same
// operations in the same order.
[[gnu::always_inline]] inline Reduced ReduceModerate(double x) {
  const double shifted = x * kStepsPerRadian + kRoundShifter;
  const double kd = shifted - kRoundShifter;
  std::uint64_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);  // k in the low bits, two's complement
  const double y1 = x - kd * kPiStep1;
  const dd::DD s = dd::TwoSum(y1, -(kd * kPiStep2));
  const dd::DD r = dd::TwoSum(s.hi, s.lo - kd * kPiStep3);
  return {static_cast<unsigned>(bits), AngleOf(r.hi, r.lo)};
}

template <Kind K>
[[gnu::always_inline]] inline Estimate FromAngle(unsigned k, const Angle& a) {
  if constexpr (K == Kind::kSin) {
    return Combine(Row(k), Row(k + kQuarterTurn), a);
  } else if constexpr (K == Kind::kCos) {
    return Combine(Row(k + kQuarterTurn), Row(k + 2 * kQuarterTurn), a);
  } else {
    const Estimate s = FromAngle<Kind::kSin>(k, a), c = FromAngle<Kind::kCos>(k, a);
    Estimate out;
    out.v = dd::DivFast(dd::FastTwoSum(s.v.hi, s.v.lo), dd::FastTwoSum(c.v.hi, c.v.lo));
    // Relative errors add; each bound above is relative to |h|.
    const double rel = (s.err / Magnitude(s.v.hi) + c.err / Magnitude(c.v.hi)) + kQuotientEps;
    out.err = Magnitude(out.v.hi) * rel;
    return out;
  }
}

template <Kind K>
inline Estimate Moderate(double x) {
  const Reduced red = ReduceModerate(x);
  return FromAngle<K>(red.k, red.a);
}

// The nearest double, if the whole interval v +- err rounds to it. v need
// not be normalised: the bounds leave room for the rounding of lo -+ err.
// For vectors, per lane: the candidate, and a mask of the settled lanes.
template <class T>
[[gnu::always_inline]] inline auto RoundsSafely(const EstimateT<T>& e, T& out) {
  const T a = e.v.hi + (e.v.lo - e.err);
  const T b = e.v.hi + (e.v.lo + e.err);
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
  const Reduced red = ReduceModerate(x);
  const Estimate es = FromAngle<Kind::kSin>(red.k, red.a), ec = FromAngle<Kind::kCos>(red.k, red.a);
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
