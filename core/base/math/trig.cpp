// The accurate step of sin, cos and tan: 288-bit fixed-point Taylor series on
// the exactly reduced argument, rounded to the nearest double. Its error is
// below 2^-270 of the result, far under the closest approach of any sine,
// cosine or tangent of a double to a rounding boundary.
#include "core/base/math/trig.h"

#include <cstdint>

#include "core/base/math/fixed_point.h"
#include "core/base/math/range_reduction.h"

namespace gc::cr::trig_internal {
namespace {

using fixed::Fixed;

constexpr int kSeriesTerms = 30;  // |r|^61 / 61! < 2^-290 for |r| <= 0.79
constexpr std::uint32_t kSeriesError = 64;    // units of 2^-288, generous
constexpr std::uint32_t kQuotientError = 4;   // units of the 192-bit quotient

// 1/(2n+1)! and 1/(2n)!, built once by exact small divisions.
struct SeriesCoefficients {
  Fixed sin[kSeriesTerms + 1], cos[kSeriesTerms + 1];
};

SeriesCoefficients MakeCoefficients() {
  SeriesCoefficients c;
  Fixed f = fixed::One();
  c.cos[0] = f;
  for (std::uint32_t m = 1; m <= 2 * kSeriesTerms + 1; ++m) {
    f = fixed::DivSmall(f, m);
    if (m % 2)
      c.sin[m / 2] = f;
    else
      c.cos[m / 2] = f;
  }
  return c;
}

const SeriesCoefficients& Coefficients() {
  static const SeriesCoefficients c = MakeCoefficients();
  return c;
}

// c0 - z (c1 - z (c2 - ...)); every partial sum stays positive because
// z c(n+1) < c(n) for z < 1.
Fixed Alternating(const Fixed* c, const Fixed& z) {
  Fixed t = c[kSeriesTerms];
  for (int n = kSeriesTerms - 1; n >= 0; --n) t = fixed::Sub(c[n], fixed::Mul(t, z));
  return t;
}

Fixed SinSeries(const Fixed& r) { return fixed::Mul(r, Alternating(Coefficients().sin, fixed::Mul(r, r))); }
Fixed CosSeries(const Fixed& r) { return Alternating(Coefficients().cos, fixed::Mul(r, r)); }

double PowerOfTwo(int e) {  // normal range only
  return fixed::DoubleOf(static_cast<std::uint64_t>(e + 1023) << 52);
}

int TopBit(const std::uint32_t* w, int n) {  // -1 for zero
  for (int k = 0; k < n; ++k)
    if (w[k] != 0) {
      int b = 31;
      while ((w[k] >> b) == 0) --b;
      return 32 * (n - 1 - k) + b;
    }
  return -1;
}

bool Bit(const std::uint32_t* w, int n, int bit) {
  return bit >= 0 && ((w[n - 1 - bit / 32] >> (bit % 32)) & 1) != 0;
}

bool AnyBitBelow(const std::uint32_t* w, int n, int bit) {
  const int full = bit / 32, rest = bit % 32;
  for (int k = n - full; k < n; ++k)
    if (w[k] != 0) return true;
  return rest != 0 && (w[n - 1 - full] & ((std::uint32_t{1} << rest) - 1)) != 0;
}

// big * 2^scale rounded to nearest, ties to even; big has more than 54 bits
// and the result is a normal double.
double RoundBig(const std::uint32_t* w, int n, int scale) {
  const int top = TopBit(w, n);
  std::uint64_t m = 0;
  for (int b = top; b > top - 53; --b) m = (m << 1) | (Bit(w, n, b) ? 1 : 0);
  const bool half = Bit(w, n, top - 53);
  if (half && (AnyBitBelow(w, n, top - 53) || (m & 1))) ++m;
  return static_cast<double>(m) * PowerOfTwo(top - 52 + scale);
}

void AddSmall(std::uint32_t* w, int n, std::uint32_t v) {
  std::uint64_t carry = v;
  for (int k = n - 1; k >= 0 && carry != 0; --k) {
    const std::uint64_t s = static_cast<std::uint64_t>(w[k]) + carry;
    w[k] = static_cast<std::uint32_t>(s);
    carry = s >> 32;
  }
}

void SubSmall(std::uint32_t* w, int n, std::uint32_t v) {
  std::uint64_t borrow = v;
  for (int k = n - 1; k >= 0 && borrow != 0; --k) {
    const std::uint64_t old = w[k];
    w[k] = static_cast<std::uint32_t>(old - borrow);
    borrow = old < borrow ? 1 : 0;
  }
}

// Rounds big * 2^scale, known within err units of its last word. The two
// ends of that interval round alike unless the exact value is within 2^-270
// or so of a boundary between doubles, which no argument comes near.
template <int N>
double RoundWithin(const std::uint32_t (&w)[N], int scale, std::uint32_t err) {
  std::uint32_t lo[N], hi[N];
  for (int k = 0; k < N; ++k) lo[k] = hi[k] = w[k];
  SubSmall(lo, N, err);
  AddSmall(hi, N, err);
  const double a = RoundBig(lo, N, scale);
  const double b = RoundBig(hi, N, scale);
  return a == b ? a : RoundBig(w, N, scale);
}

double RoundFixed(const Fixed& v) { return RoundWithin(v.w, -fixed::kFractionBits, kSeriesError); }

// Shifts a big-endian number left by `bits` (no overflow).
void ShiftLeft(std::uint32_t* w, int n, int bits) {
  const int words = bits / 32, rest = bits % 32;
  for (int k = 0; k < n; ++k) {
    const int src = k + words;
    std::uint64_t v = src < n ? static_cast<std::uint64_t>(w[src]) << 32 : 0;
    if (src + 1 < n) v |= w[src + 1];
    w[k] = static_cast<std::uint32_t>(v >> (32 - rest));
  }
}

bool LessThan(const std::uint32_t* a, const std::uint32_t* b, int n) {
  for (int k = 0; k < n; ++k)
    if (a[k] != b[k]) return a[k] < b[k];
  return false;
}

void SubInPlace(std::uint32_t* a, const std::uint32_t* b, int n) {
  std::int64_t borrow = 0;
  for (int k = n - 1; k >= 0; --k) {
    const std::int64_t d = static_cast<std::int64_t>(a[k]) - b[k] - borrow;
    borrow = d < 0;
    a[k] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
}

// num / den to 192 bits by long division, then rounded.
double Quotient(const Fixed& num, const Fixed& den) {
  constexpr int kN = fixed::kWords + 1, kTop = 32 * kN - 2;
  std::uint32_t a[kN] = {}, b[kN] = {};
  for (int k = 0; k < fixed::kWords; ++k) {
    a[k + 1] = num.w[k];
    b[k + 1] = den.w[k];
  }
  const int sa = kTop - TopBit(a, kN), sb = kTop - TopBit(b, kN);
  ShiftLeft(a, kN, sa);
  ShiftLeft(b, kN, sb);
  constexpr int kBits = 192;
  std::uint32_t q[kBits / 32] = {};
  for (int i = 0; i < kBits; ++i) {
    if (!LessThan(a, b, kN)) {
      SubInPlace(a, b, kN);
      q[i / 32] |= std::uint32_t{1} << (31 - i % 32);
    }
    ShiftLeft(a, kN, 1);
  }
  // a / b = (num / den) 2^(sa - sb); q = a / b 2^(kBits - 1), truncated.
  return RoundWithin(q, -(kBits - 1) + sb - sa, kQuotientError);
}

double AccurateReduced(Kind kind, bool x_negative, const ReducedArgument& red) {
  const unsigned q = red.quadrant;
  if (kind == Kind::kTan) {
    const Fixed s = SinSeries(red.r), c = CosSeries(red.r);
    const double v = (q & 1) ? Quotient(c, s) : Quotient(s, c);
    const bool negative = ((q & 1) != 0) ^ red.negative ^ x_negative;
    return negative ? -v : v;
  }
  const unsigned qq = kind == Kind::kCos ? q + 1 : q;
  double v;
  bool negative = (qq & 2) != 0;
  if (qq & 1) {
    v = RoundFixed(CosSeries(red.r));
  } else {
    v = RoundFixed(SinSeries(red.r));
    negative ^= red.negative;
  }
  if (kind == Kind::kSin) negative ^= x_negative;
  return negative ? -v : v;
}

// The reduced argument as a double-double, within 2^-100 of itself.
dd::DD ToDD(const Fixed& r) {
  dd::DD v{0, 0};
  double scale = 1;
  for (int k = 1; k <= 7; ++k) {
    scale *= 0x1p-32;
    v = dd::Add(v, static_cast<double>(r.w[k]) * scale);
  }
  return v;
}

}  // namespace

double Accurate(Kind kind, double x) {
  const double ax = Magnitude(x);
  return AccurateReduced(kind, x < 0, ReduceExact(ax));
}

double Huge(Kind kind, double x) {
  const double ax = Magnitude(x);
  if (!(ax <= 0x1.fffffffffffffp1023)) return x - x;  // infinities and NaN give NaN
  const ReducedArgument red = ReduceExact(ax);
  dd::DD r = ToDD(red.r);
  if (red.negative) r = dd::Neg(r);
  // ax = q pi/2 + r = (64 q + m) pi/128 + r' with |m| <= 32: the moderate
  // reduction again, on a double-double. r is within 2^-100 |r|, and the
  // second step adds under 2^-104.
  const double md = (r.hi * kStepsPerRadian + kRoundShifter) - kRoundShifter;
  const double y1 = r.hi - md * kPiStep1;  // exact
  const dd::DD s = dd::TwoSum(y1, -(md * kPiStep2));
  const dd::DD rr = dd::TwoSum(s.hi, (s.lo + r.lo) - md * kPiStep3);
  const unsigned k = 64 * red.quadrant + static_cast<unsigned>(static_cast<int>(md));
  const Angle a = AngleOf(rr.hi, rr.lo);
  Estimate e;
  switch (kind) {
    case Kind::kSin: e = FromAngle<Kind::kSin>(k, a); break;
    case Kind::kCos: e = FromAngle<Kind::kCos>(k, a); break;
    case Kind::kTan: e = FromAngle<Kind::kTan>(k, a); break;
  }
  // d sin, d cos <= 1; d tan = 1 + tan^2.
  const double rerr = 0x1p-100 * Magnitude(r.hi) + 0x1p-104;
  const double t = Magnitude(e.v.hi);
  e.err += kind == Kind::kTan ? rerr * (1 + t * t) : rerr;
  if (x < 0 && kind != Kind::kCos) e.v = dd::Neg(e.v);
  double out;
  if (RoundsSafely(e, out)) return out;
  return AccurateReduced(kind, x < 0, red);
}

}  // namespace gc::cr::trig_internal
