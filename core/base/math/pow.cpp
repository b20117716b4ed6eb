// x^y = exp(y log x), correctly rounded by Ziv's strategy: a quick pass, an
// accurate pass, then for results that no approximation can place (exact
// midpoints between two doubles) an exact computation, and last a
// triple-double pass for the arguments whose power lies within 2^-94 of a
// boundary without being on it (bases next to 1 with short exponents).
#include "core/base/math/pow.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/base/math/exp_dd.h"
#include "core/base/math/lanes.h"
#include "core/base/math/log_dd.h"
#include "core/base/math/rounding.h"

namespace gc::cr {
namespace {

using dd::DD;
using detail::Mag;
using detail::WithSign;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwo52 = 4503599627370496.0;

bool IsWhole(double v) {
  if (!(Mag(v) < kTwo52)) return v == v && Mag(v) != kInf;
  return static_cast<double>(static_cast<std::int64_t>(v)) == v;
}
bool IsOddWhole(double v) {
  if (!(Mag(v) < 2 * kTwo52)) return false;
  const auto n = static_cast<std::int64_t>(v);
  return static_cast<double>(n) == v && (n & 1) != 0;
}

// y l as a double-double (|y| < 2^66, l = log x).
inline DD Times(double y, DD l) {
  DD z = dd::TwoProd(y, l.hi);
  z.lo += y * l.lo;
  return dd::FastTwoSum(z.hi, z.lo);
}

// Odd integer mantissa and exponent: v = m 2^e, v > 0 finite.
void OddParts(double v, std::uint64_t& m, int& e) {
  const auto bits = detail::BitsOf(v);
  const int biased = static_cast<int>(bits >> 52);
  m = bits & 0x000FFFFFFFFFFFFFull;
  if (biased != 0) m |= 1ull << 52;
  e = (biased != 0 ? biased : 1) - 1075;
  const int z = std::countr_zero(m);
  m >>= z;
  e += z;
}

// x^y when it is a double or lies halfway between two (x > 0, x != 1);
// false when it is neither. Then x^y = a^n 2^(...) with y = n / 2^k: a
// power of two gives 2^(e y); otherwise n > 0 and x's odd mantissa is a
// perfect 2^k-th power (k <= 5, since 3^64 > 2^53), and a^n fits 54 bits.
bool ExactPow(double x, double y, double& out) {
  std::uint64_t m;
  int e;
  OddParts(x, m, e);
  if (m == 1) {
    const DD p = dd::TwoProd(static_cast<double>(e), y);
    if (p.lo != 0 || !IsWhole(p.hi)) return false;
    if (p.hi > 1100) return out = kInf, true;
    if (p.hi < -1100) return out = 0, true;
    return detail::RoundScaled({1.0, 0.0}, static_cast<int>(p.hi), 0, out);
  }
  int k = 0;
  while (!IsWhole(y)) {
    if (++k > 5) return false;
    y *= 2;
  }
  if (y <= 0 || y > 64) return false;
  double b = x;
  for (int s = 0; s < k; ++s) {
    const double r = std::sqrt(b);
    const DD sq = dd::TwoSquare(r);
    if (sq.hi != b || sq.lo != 0) return false;
    b = r;
  }
  OddParts(b, m, e);
  const auto n = static_cast<int>(y);
  std::uint64_t a = 1;
  for (int s = 0; s < n; ++s) {
    if (a > (1ull << 54) / m) return false;
    a *= m;
  }
  if (a >= (1ull << 54)) return false;
  // a < 2^54 as an exact double-double (its last bit apart).
  const DD v{static_cast<double>(a & ~1ull), static_cast<double>(a & 1ull)};
  return detail::RoundScaled(v, e * n, 0, out);
}

// Rounds x^y for finite x > 0, x != 1, finite y with 0 < |y| < 2^66.
double PositivePow(double x, double y) {
  // y log x, not normalised (ExpQuick takes |z.lo| up to 2^-40).
  const DD l = detail::LogQuick(x);
  DD z = dd::TwoProd(y, l.hi);
  z.lo += y * l.lo;
  if (z.hi > 710) return kInf;  // e^710 > the largest double
  if (z.hi < -746) return 0;    // e^-746 < 2^-1075, half the least subnormal
  // Relative error bounds: the quick pass has log within 2^-69 (so z within
  // |z| 2^-69) and exp within 2^-69 + |z| 2^-104; the accurate one 2^-99
  // for each; the triple-double one 2^-140. Each bound below has a margin.
  const double size = 1 + Mag(z.hi);
  double out;
  detail::Scaled r = detail::ExpQuick(z);
  if (r.e > -1000 && r.e < 1000) {
    // Normal result: RoundScaled's test inline, the scaling exact.
    const double err = size * 0x1p-67 * r.m.hi;
    const double a = r.m.hi + (r.m.lo + err);
    if (a == r.m.hi + (r.m.lo - err)) [[likely]] return a * detail::Pow2(r.e);
  } else if (detail::RoundScaled(r.m, r.e, size * 0x1p-67, out)) {
    return out;
  }
  z = Times(y, detail::LogOf(x, true));
  r = detail::ExpOf(z, true);
  if (detail::RoundScaled(r.m, r.e, size * 0x1p-94, out)) return out;
  if (ExactPow(x, y, out)) return out;
  // Triple-double: y log x within 2^-139 |z|, exp within 2^-140 more.
  const td::TD z3 = td::Mul(detail::LogOf3(x), y);
  const detail::Scaled3 r3 = detail::ExpOf3(z3);
  if (detail::RoundScaled3(r3.m, r3.e, size * 0x1p-130, out)) return out;
  detail::RoundScaled({r3.m.a0, r3.m.a1 + r3.m.a2}, r3.e, 0, out);
  return out;
}

using lanes::D2;
using lanes::I2;

// Whether pow takes x^y by PositivePow's quick pass alone, as far as the
// arguments tell: a normal 0 < x < inf other than 1, 0 < |y| < 2^66.
bool QuickArguments(double x, double y) {
  const std::uint64_t bx = detail::BitsOf(x), by2 = detail::BitsOf(y) << 1;
  return bx - 0x0010000000000000ull < 0x7FE0000000000000ull &&
         by2 - 1 < (0x4410000000000000ull << 1) - 1 && x != 1;
}

// PositivePow's quick pass on two lanes, lane for lane its operations; a
// lane it cannot settle is redone by pow.
[[gnu::always_inline]] inline void Pow2Lanes(const double* x, const double* y, double* out) {
  namespace t = tables;
  const bool quick0 = QuickArguments(x[0], y[0]), quick1 = QuickArguments(x[1], y[1]);
  // Other lanes compute 2^1 instead (no NaN, no index out of the tables).
  const detail::Indexed i0 = detail::IndexOf(quick0 ? x[0] : 2.0);
  const detail::Indexed i1 = detail::IndexOf(quick1 ? x[1] : 2.0);
  const D2 yv = {quick0 ? y[0] : 1.0, quick1 ? y[1] : 1.0};
  const double(&lr0)[3] = t::kLogMinusLogR[i0.i];
  const double(&lr1)[3] = t::kLogMinusLogR[i1.i];
  const detail::LogRowT<D2> log_row{{t::kLogR[i0.i], t::kLogR[i1.i]}, {lr0[0], lr1[0]}, {lr0[1], lr1[1]}};
  const lanes::Pair<D2> l = detail::LogQuickT(D2{i0.m, i1.m}, D2{i0.m_hi, i1.m_hi},
                                              D2{static_cast<double>(i0.e), static_cast<double>(i1.e)}, log_row);
  lanes::Pair<D2> z = lanes::TwoProd(yv, l.hi);
  z.lo += yv * l.lo;
  // Beyond these the power overflows or vanishes: pow says which.
  const bool in0 = z.hi[0] <= 710 && z.hi[0] >= -746, in1 = z.hi[1] <= 710 && z.hi[1] >= -746;
  const D2 kd = detail::ExpStepsT(z.hi);
  const int k0 = in0 ? static_cast<int>(kd[0]) : 0, k1 = in1 ? static_cast<int>(kd[1]) : 0;
  const int j0 = k0 & 127, j1 = k1 & 127;
  const double(&e0)[3] = t::kExp2J128Short[j0];
  const double(&e1)[3] = t::kExp2J128Short[j1];
  const detail::ExpRowT<D2> exp_row{{e0[0], e1[0]}, {e0[1], e1[1]}, {e0[2], e1[2]}};
  const lanes::Pair<D2> m = detail::ExpQuickT(z, kd, exp_row);
  const D2 size = 1 + lanes::Magnitude(z.hi);
  const D2 err = size * 0x1p-67 * m.hi;
  const D2 a = m.hi + (m.lo + err);
  const I2 same = (I2)(a == m.hi + (m.lo - err));
  const int p0 = (k0 - j0) / 128, p1 = (k1 - j1) / 128;
  // A normal result only: the quick pass scales it exactly.
  if (quick0 && in0 && same[0] && p0 > -1000 && p0 < 1000) out[0] = a[0] * detail::Pow2(p0);
  else out[0] = cr::pow(x[0], y[0]);
  if (quick1 && in1 && same[1] && p1 > -1000 && p1 < 1000) out[1] = a[1] * detail::Pow2(p1);
  else out[1] = cr::pow(x[1], y[1]);
}

}  // namespace

void pow_n(const double* x, const double* y, double* out, int n) {
  int k = 0;
  for (; k + lanes::kWidth <= n; k += lanes::kWidth) Pow2Lanes(x + k, y + k, out + k);
  for (; k < n; ++k) out[k] = cr::pow(x[k], y[k]);
}

double pow(double x, double y) {
  // The common case first: 0 < x < inf and 0 < |y| < 2^66, one unsigned
  // comparison each (the bits of +0 minus one wrap around).
  const std::uint64_t bx = detail::BitsOf(x), by2 = detail::BitsOf(y) << 1;
  if (bx - 1 < 0x7FEFFFFFFFFFFFFFull && by2 - 1 < (0x4410000000000000ull << 1) - 1) [[likely]] {
    if (x == 1) return 1.0;
    return PositivePow(x, y);
  }
  if (y == 0 || x == 1) return 1.0;
  if (x != x || y != y) return x + y;
  const double ax = Mag(x), ay = Mag(y);
  const bool negative_base = detail::BitsOf(x) >> 63;
  const bool odd = IsOddWhole(y);
  if (ay == kInf) {
    if (ax == 1) return 1.0;
    return (ax > 1) == (y > 0) ? kInf : 0.0;
  }
  if (ax == 0 || ax == kInf) {
    // 0^y and inf^y: a power of zero or infinity, signed for odd y.
    const bool huge = (ax == 0) == (y < 0);
    return WithSign(huge ? kInf : 0.0, negative_base && odd);
  }
  if (negative_base && !IsWhole(y)) return std::numeric_limits<double>::quiet_NaN();
  const bool neg = negative_base && odd;
  if (ax == 1) return WithSign(1.0, neg);
  if (ay >= 0x1p66) {
    // |y log x| > 1100 even for x next to 1.
    return WithSign((ax > 1) == (y > 0) ? kInf : 0.0, neg);
  }
  return WithSign(PositivePow(ax, y), neg);
}

}  // namespace gc::cr
