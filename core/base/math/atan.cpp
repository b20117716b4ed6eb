// atan and atan2, correctly rounded (Ziv's strategy).
//
// Both come down to atan(y / x) for doubles 0 <= y <= x, reduced by the
// nearest c = i/64 to y/x: atan(y/x) = atan(c) + atan(u) with
// u = (y - c x) / (x + c y), |u| <= 2^-7, whose numerator and denominator
// are formed exactly from the doubles themselves (no rounded quotient
// enters), and atan(u) comes from its series. atan(a) for a > 1 is
// pi/2 - atan(1/a). The quick pass keeps the series tail in plain doubles;
// near a rounding boundary the accurate pass redoes it in double-double, and
// the last pass everything in triple-double.
#include "core/base/math/atan.h"

#include <limits>

#include "core/base/math/cr_tables.h"
#include "core/base/math/lanes.h"
#include "core/base/math/rounding.h"

namespace gc::cr {
namespace {

using dd::DD;
namespace t = tables;

// Error bounds, relative to the result (see FromQuotient and AtanOfRatio).
// The quick test runs at 2^-64, above the bound proven for the quick pass,
// which leaves a margin for the roundings of the test itself.
constexpr double kQuickTest = 0x1p-64;
constexpr double kAccurateErr = 0x1p-95;
constexpr double kLastErr = 0x1p-135;

td::TD PiHalf3() { return td::FromParts(t::kPiHalf); }
td::TD Pi3() { return td::FromParts(t::kPi); }

// How atan(y / x) becomes the result: as it is, pi/2 minus it, pi/2 plus
// it, or pi minus it (the order of tables::kAtanTurned).
enum class Turn { kNone, kHalfMinus, kHalfPlus, kPiMinus };

DD Turned(DD a, Turn turn) {
  const DD half{t::kPiHalf[0], t::kPiHalf[1]};
  switch (turn) {
    case Turn::kNone: return a;
    case Turn::kHalfMinus: return dd::Sub(half, a);
    case Turn::kHalfPlus: return dd::Add(half, a);
    case Turn::kPiMinus: return dd::Sub(DD{t::kPi[0], t::kPi[1]}, a);
  }
  return a;
}
td::TD Turned(td::TD a, Turn turn) {
  switch (turn) {
    case Turn::kNone: return a;
    case Turn::kHalfMinus: return td::Sub(PiHalf3(), a);
    case Turn::kHalfPlus: return td::Add(PiHalf3(), a);
    case Turn::kPiMinus: return td::Sub(Pi3(), a);
  }
  return a;
}

// The quick pass's arithmetic is written for T = double and for a vector of
// doubles (atan_n below), so each lane does the scalar's operations.
template <class T>
using Pair = lanes::Pair<T>;

// c v exactly, for c = i / 64 with 0 <= i <= 64: c has at most 7
// significant bits, so c times either 26-bit half of v is exact and
// Dekker's product needs only v split.
template <class T>
[[gnu::always_inline]] inline Pair<T> TimesKnot(T c, T v) {
  const T p = c * v;
  const Pair<T> vs = lanes::Split(v);
  return {p, (c * vs.hi - p) + c * vs.lo};
}

// The quick pass: T_i + s atan(u) for u = num / den (|u| <= 2^-7 (1 +
// 2^-50)), T_i and the sign s from the table of the turn; unnormalised
// (|lo| at most about ulp(hi)). num is exact, den within 2^-105 of itself,
// num.lo and den.lo at most 2^-53 and 2^-52 of their high parts.
//
// Error, relative to the result R (R >= |u|, and R >= c/2 for turn kNone):
// - q = num.hi (1 / den.hi) is within 2^-50.7 of u; qh, q cut to 26 bits,
//   is within 2^-25.9 of u, so qh times either 26-bit half of den.hi is
//   exact, num.hi minus the larger one is exact (Sterbenz), and the
//   remainder num - qh den, at most 2^-24 |num|, is formed with roundings
//   of 2^-77 |num|; times inv, the correction ulo = u - qh is within
//   2^-74.4 |u|.
// - The tail atan(u) - u = u^3 (-1/3 + u^2/5 - u^4/7 + u^6/9) + O(u^11/11):
//   truncation below 2^-73.5 |u|; taken at v = RN(qh + ulo) it moves by
//   u^2 2^-53 |u| <= 2^-67 |u|; its own 5 roundings and the rounded -1/3
//   add 2^-50.8 of |u|^3/3: 2^-66.4 |u|.
// - The last sums round three times at about 2^-105 R and the table entry
//   is within 2^-106 of T_i (|T_i| <= 2R).
// Total below 2^-65.5 R.
// base0 + base1 is the table's entry T_i of the turn, sign its s.
template <class T>
[[gnu::always_inline]] inline Pair<T> FromQuotientT(Pair<T> num, Pair<T> den, T base0, T base1, T sign) {
  const T inv = 1.0 / den.hi;
  const T qh = lanes::Split(num.hi * inv).hi;
  const Pair<T> ds = lanes::Split(den.hi);
  const T rem = ((num.hi - qh * ds.hi) - qh * ds.lo) + (num.lo - qh * den.lo);
  const T ulo = rem * inv;
  const T v = qh + ulo;
  const T v2 = v * v;
  const auto coef = [](int k) { return t::kAtanSeries[k][0]; };
  const T tail = (v * v2) * (coef(1) + v2 * (coef(2) + v2 * (coef(3) + v2 * coef(4))));
  Pair<T> s = lanes::TwoSum(base0, sign * qh);
  s.lo += base1 + sign * (ulo + tail);
  return s;
}

template <class P>
[[gnu::always_inline]] inline DD FromQuotient(P num, P den, int i, int turn) {
  const double(&base)[2] = t::kAtanTurned[turn][i];
  const double sign = turn & 1 ? -1.0 : 1.0;
  const Pair<double> s = FromQuotientT<double>({num.hi, num.lo}, {den.hi, den.lo}, base[0], base[1], sign);
  return {s.hi, s.lo};
}

// The quick pass for atan(y / x), doubles 0 <= y <= x, x > 0 (y/x >= 2^-58
// or y = 0), turned. c = i/64 is the knot nearest y/x, and
// u = (y - c x) / (x + c y): c x is exact as a double-double, y - (c x).hi
// exact by Sterbenz (for i > 0 (c x).hi lies in [2y/3, 2y]), and the low
// part is no larger than that difference unless it is zero, so the fast
// sum is exact too; den rounds once, in its low part.
[[gnu::always_inline]] inline DD Quick(double y, double x, int turn) {
  const int i = static_cast<int>(y / x * 64.0 + 0.5);
  const double c = i * 0x1p-6;
  const Pair<double> cx = TimesKnot(c, x), cy = TimesKnot(c, y);
  DD den = dd::FastTwoSum(x, cy.hi);  // x >= c y
  den.lo += cy.lo;
  return FromQuotient(dd::FastTwoSum(y - cx.hi, -cx.lo), den, i, turn);
}

// The same for atan(a), 0 < a < 2^53: one of y, x is 1, so one product
// by the knot suffices.
[[gnu::always_inline]] inline DD QuickAtan(double a) {
  if (a > 1.0) {  // pi/2 - atan(1/a): u = (1 - c a) / (a + c)
    const int i = static_cast<int>(64.0 / a + 0.5);
    const double c = i * 0x1p-6;
    const Pair<double> ca = TimesKnot(c, a);
    return FromQuotient(dd::FastTwoSum(1.0 - ca.hi, -ca.lo), dd::FastTwoSum(a, c), i, 1);
  }
  // u = (a - c) / (1 + c a), a - c exact by Sterbenz.
  const int i = static_cast<int>(a * 64.0 + 0.5);
  const double c = i * 0x1p-6;
  const Pair<double> ca = TimesKnot(c, a);
  DD den = dd::FastTwoSum(1.0, ca.hi);
  den.lo += ca.lo;
  return FromQuotient({a - c, 0.0}, den, i, 0);
}

// The accurate and last passes, for the few arguments whose quick result
// lies too near a rounding boundary. No arctangent of a non-zero ratio of
// doubles is a double or a tie, so the last pass settles every argument
// whose value lies further than 2^-135 from a rounding boundary; should one
// not, its nearest double is the answer.
[[gnu::noinline]] double Slow(double y, double x, Turn turn) {
  const DD r = Turned(detail::AtanOfRatio(y, x, true), turn);
  const double err = kAccurateErr * r.hi;
  const double b = r.hi + (r.lo + err);
  if (b == r.hi + (r.lo - err)) return b;
  const td::TD r3 = Turned(detail::AtanOfRatio3(y, x), turn);
  double out;
  if (detail::RoundScaled3(r3, 0, kLastErr, out)) return out;
  return r3.a0 + (r3.a1 + r3.a2);
}

// The quick result r rounded when the test decides it, else the slow passes
// (the result is at least 2^-58 in size, a normal double).
[[gnu::always_inline]] inline double Rounded(DD r, double y, double x, Turn turn) {
  const double err = kQuickTest * r.hi;
  const double a = r.hi + (r.lo + err);
  if (a == r.hi + (r.lo - err)) [[likely]] return a;
  return Slow(y, x, turn);
}
double Rounded(double y, double x, Turn turn) {
  return Rounded(Quick(y, x, static_cast<int>(turn)), y, x, turn);
}

}  // namespace

namespace detail {

// Error of the accurate pass: num = y - c x and den = x + c y are good to
// 2^-105 of y and x (exact products, one rounding of a low part), so u is
// within 2^-104 of itself plus 2^-105 c: 2^-103 of the result, which is at
// least max(|u|, c/2). The series to u^17 (truncation below 2^-119) in
// double-double, about 20 operations of 2^-104: bound 2^-95.
DD AtanOfRatio(double y, double x, bool accurate) {
  if (!accurate) {
    const DD r = Quick(y, x, 0);
    return dd::FastTwoSum(r.hi, r.lo);
  }
  const int i = static_cast<int>(y / x * 64.0 + 0.5);
  const double c = i * 0x1p-6;
  DD num{y, 0.0};
  if (i != 0) {
    const DD p = dd::TwoProd(c, x);
    num = dd::TwoSum(y, -p.hi);
    num = dd::FastTwoSum(num.hi, num.lo - p.lo);
  }
  const DD cy = dd::TwoProd(c, y);
  DD den = dd::FastTwoSum(x, cy.hi);  // x >= c y
  den.lo += cy.lo;
  // u = num / den: a quotient and its correction from the exact remainder.
  const double q = num.hi / den.hi;
  const DD p = dd::TwoProd(q, den.hi);
  const double rem = ((num.hi - p.hi) - p.lo) + (num.lo - q * den.lo);
  const DD u{q, rem / den.hi};
  const double(&base)[3] = t::kAtanOfI64[i];
  const DD un = dd::FastTwoSum(u.hi, u.lo);
  const DD u2 = dd::Square(un);
  DD acc{t::kAtanSeries[t::kAtanTerms - 1][0], t::kAtanSeries[t::kAtanTerms - 1][1]};
  for (int k = t::kAtanTerms - 2; k >= 0; --k)
    acc = dd::MulAdd(acc, u2, {t::kAtanSeries[k][0], t::kAtanSeries[k][1]});
  return dd::Add(DD{base[0], base[1]}, dd::Mul(acc, un));
}

DD AtanQuick(double a) {
  const DD r = QuickAtan(a);
  return dd::FastTwoSum(r.hi, r.lo);
}

// Error: the same steps in triple-double (about 2^-150 each), num and den
// exact, the series to u^23 (truncation below 2^-170): 2^-140.
td::TD AtanOfRatio3(double y, double x) {
  const int i = static_cast<int>(y / x * 64.0 + 0.5);
  const double c = i * 0x1p-6;
  const DD cx = dd::TwoProd(c, x), cy = dd::TwoProd(c, y);
  double ne[3] = {y, -cx.hi, -cx.lo}, de[3] = {x, cy.hi, cy.lo};
  const td::TD u = td::Div(td::Sum(ne), td::Sum(de));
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
  const bool big = a > 1.0;
  const double r = Rounded(QuickAtan(a), big ? 1.0 : a, big ? a : 1.0, big ? Turn::kHalfMinus : Turn::kNone);
  return detail::WithSign(r, neg);
}

namespace {

using lanes::D2;
using lanes::D4;
using lanes::IntOf;
using lanes::kLanes;

typedef std::int32_t Int32x2 __attribute__((vector_size(8)));
typedef std::int32_t Int32x4 __attribute__((vector_size(16)));

// QuickAtan's two branches on a vector of magnitudes 2^-27 <= a < 2^53,
// each lane taking its own branch's values: the same operations as the
// scalar's, rounded the same. Returns the candidates and a mask of the
// lanes the rounding test settles.
template <class V>
[[gnu::always_inline]] inline IntOf<V> AtanLanes(V a, V& out) {
  constexpr int kN = kLanes<V>;
  const V one = lanes::Splat<V>(1.0);
  const IntOf<V> big = (IntOf<V>)(a > one);
  // The knot: 64 / a for a > 1, else a * 64.
  const V knot_of = lanes::Select(big, 64.0 / a + 0.5, a * 64.0 + 0.5);
  // Truncated to whole numbers (0 to 64) in 32-bit lanes, one instruction
  // each way.
  using Knots = std::conditional_t<kN == 4, Int32x4, Int32x2>;
  const Knots i = __builtin_convertvector(knot_of, Knots);
  const V c = __builtin_convertvector(i, V) * 0x1p-6;
  const Pair<V> ca = TimesKnot(c, a);
  // a > 1: u = (1 - c a) / (a + c), turned by pi/2 - .
  const Pair<V> num_big = lanes::FastTwoSum(one - ca.hi, -ca.lo);
  const Pair<V> den_big = lanes::FastTwoSum(a, c);
  // a <= 1: u = (a - c) / (1 + c a).
  const Pair<V> num_small = {a - c, V{}};
  Pair<V> den_small = lanes::FastTwoSum(one, ca.hi);
  den_small.lo += ca.lo;
  const Pair<V> num = {lanes::Select(big, num_big.hi, num_small.hi), lanes::Select(big, num_big.lo, num_small.lo)};
  const Pair<V> den = {lanes::Select(big, den_big.hi, den_small.hi), lanes::Select(big, den_big.lo, den_small.lo)};
  V base0, base1;
  for (int l = 0; l < kN; ++l) {
    const double(&b)[2] = t::kAtanTurned[big[l] ? 1 : 0][i[l]];
    base0[l] = b[0];
    base1[l] = b[1];
  }
  const V sign = lanes::Select(big, lanes::Splat<V>(-1.0), one);
  const Pair<V> r = FromQuotientT(num, den, base0, base1, sign);
  // Rounded's test.
  const V err = kQuickTest * r.hi;
  out = r.hi + (r.lo + err);
  return (IntOf<V>)(out == r.hi + (r.lo - err));
}

// Whole blocks of V's lanes from k on, while they fit; k moves past them.
template <class V>
[[gnu::always_inline]] inline void AtanBlocks(const double* x, double* out, int n, int& k) {
  for (; k + kLanes<V> <= n; k += kLanes<V>) {
    const V v = lanes::Load<V>(x + k);
    const V a = lanes::Magnitude(v);
    const IntOf<V> fast = (IntOf<V>)((a >= 0x1p-27) & (a < 0x1p53));  // false for NaN
    V r;
    // Lanes left to the scalar compute on 1 instead (no NaN or slow paths).
    const IntOf<V> settled = AtanLanes(lanes::Select(fast, a, lanes::Splat<V>(1.0)), r) & fast;
    lanes::Store(out + k, lanes::Select((IntOf<V>)(v < 0.0), -r, r));
    for (int l = 0; l < kLanes<V>; ++l)
      if (settled[l] == 0) out[k + l] = atan(v[l]);
  }
}

#if GC_AVX2_LANES
// Four lanes, for processors with AVX2 (no FMA: the same bits).
[[gnu::target("avx2")]] void AtanBlocks4(const double* x, double* out, int n, int& k) {
  AtanBlocks<D4>(x, out, n, k);
}
#endif

}  // namespace

void atan_n(const double* x, double* out, int n, [[maybe_unused]] lanes::Width width) {
  int k = 0;
#if GC_AVX2_LANES
  if (width == lanes::Width::kWidest && lanes::HasAvx2()) AtanBlocks4(x, out, n, k);
#elif defined(__wasm_simd128__)
  // Two 128-bit vectors a block, independent chains for the engine to interleave.
  if (width == lanes::Width::kWidest) AtanBlocks<D4>(x, out, n, k);
#endif
  AtanBlocks<D2>(x, out, n, k);
  for (; k < n; ++k) out[k] = atan(x[k]);
}

double atan2(double y, double x) {
  if (x != x || y != y) return x + y;
  const bool neg = detail::BitsOf(y) >> 63;
  const bool left = detail::BitsOf(x) >> 63;  // x < 0 or x = -0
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
  const double r = sy > sx ? Rounded(sx, sy, left ? Turn::kHalfPlus : Turn::kHalfMinus)
                           : Rounded(sy, sx, left ? Turn::kPiMinus : Turn::kNone);
  return detail::WithSign(r, neg);
}

}  // namespace gc::cr
