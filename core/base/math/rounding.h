// Shared pieces of the correctly rounded functions: exact scaling by powers
// of two, and the final rounding of an approximation hi + lo whose relative
// error is bounded (Ziv's test), normal and subnormal results alike.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/base/math/double_double.h"
#include "core/base/math/triple_double.h"

namespace gc::cr::detail {

// The bits of a double and back (memcpy: not every supported standard
// library has std::bit_cast yet).
inline std::uint64_t BitsOf(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
inline double FromBits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

inline double Mag(double v) { return v < 0 ? -v : v; }
inline double WithSign(double magnitude, bool negative) { return negative ? -magnitude : magnitude; }

// 2^k for -1022 <= k <= 1023.
inline double Pow2(int k) {
  return FromBits(static_cast<std::uint64_t>(k + 1023) << 52);
}

// v * 2^k in at most two exact steps (rounding, if any, only in the last).
inline double Scale(double v, int k) {
  const int half = k / 2;
  return (v * Pow2(half)) * Pow2(k - half);
}

// floor(log2 |v|) of a finite non-zero v, subnormals included.
inline int ExponentOf(double v) {
  const auto bits = BitsOf(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased != 0) return biased - 1023;
  return -1074 + (63 - std::countl_zero(bits << 12 >> 12));
}

// Rounds (v.hi + v.lo) * 2^e to the nearest double, subnormal range and
// overflow included, for v.hi > 0 (|v.lo| <= ulp(v.hi)) and |e| <= 2200.
// With rel_err > 0 the value is an approximation within rel_err * v.hi of
// the exact one: answers false unless every value in that interval rounds
// the same way. With rel_err == 0 it is exact, and ties go to even.
inline bool RoundScaled(dd::DD v, int e, double rel_err, double& out) {
  const int ev = ExponentOf(v.hi);
  if (ev + e >= -1022) {
    double r;
    if (rel_err == 0) {
      r = v.hi + v.lo;
    } else {
      const double err = rel_err * v.hi;
      r = v.hi + (v.lo + err);
      if (r != v.hi + (v.lo - err)) return false;
    }
    out = Scale(r, e);
    return true;
  }
  // Subnormal: count in units of 2^-1074, then round to a whole number.
  const int d = e + 1074;
  if (d + ev < -8) {  // below 2^-1082: nearest is 0, whatever the error
    out = 0;
    return true;
  }
  const double w_hi = Scale(v.hi, d), w_lo = Scale(v.lo, d);
  constexpr double kTwo52 = 4503599627370496.0;
  double n = (w_hi + kTwo52) - kTwo52;  // w_hi < 2^52: nearest whole, ties to even
  const double rem = (w_hi - n) + w_lo;
  const bool odd = n != 2.0 * static_cast<double>(static_cast<std::int64_t>(n * 0.5));
  if (rel_err == 0) {
    if (rem > 0.5 || (rem == 0.5 && odd)) n += 1;
    if (rem < -0.5 || (rem == -0.5 && odd)) n -= 1;
  } else {
    // The last term covers the rounding of rem itself.
    const double err = rel_err * w_hi + 0x1p-50;
    if (rem - err > 0.5) {
      n += 1;
    } else if (rem + err < -0.5) {
      n -= 1;
    } else if (!(rem + err < 0.5 && rem - err > -0.5)) {
      return false;
    }
  }
  out = (n * 0x1p-52) * Pow2(-1022);
  return true;
}

// Where v = c + d + f (+- err) lies against a rounding boundary b (b > 0):
// -1 when all of it is below b, +1 when above, 0 when undecided. c + d is
// split exactly; the sign of a sum is exact under round-to-nearest.
inline int Against(double c, double d, double f, double err, double b) {
  const dd::DD s = dd::TwoSum(c, d);
  const double below = (s.hi - b) + (s.lo + (f + err));
  const double above = (s.hi - b) + (s.lo + (f - err));
  if (below < 0) return -1;
  if (above > 0) return 1;
  return 0;
}

// RoundScaled for a triple-double v (v.a0 > 0) within rel_err * v.a0 of the
// exact value, which must not be a tie: the distance to the rounding
// boundaries is measured in full, so that err may be far below 2^-106.
inline bool RoundScaled3(td::TD v, int e, double rel_err, double& out) {
  const int ev = ExponentOf(v.a0);
  const double err = rel_err * v.a0;
  if (ev + e >= -1022) {
    const dd::DD s = dd::TwoSum(v.a0, v.a1);
    const double r = s.hi;
    const int er = ExponentOf(r);
    const double up = Pow2(er - 53);
    const double down = BitsOf(r) << 12 == 0 ? up * 0.5 : up;
    // v - r = s.lo + v.a2 (|s.lo| <= up): inside (-down, up) it rounds to
    // r, beyond either end to r's neighbour there.
    const int above = Against(s.lo, 0, v.a2, err, up), below = Against(-s.lo, 0, -v.a2, err, down);
    double q;
    if (above > 0) {
      q = r + 2 * up;
    } else if (below > 0) {
      q = r - 2 * down;
    } else if (above < 0 && below < 0) {
      q = r;
    } else {
      return false;
    }
    out = Scale(q, e);
    return true;
  }
  const int d = e + 1074;
  if (d + ev < -8) {
    out = 0;
    return true;
  }
  const double w0 = Scale(v.a0, d), w1 = Scale(v.a1, d), w2 = Scale(v.a2, d);
  constexpr double kTwo52 = 4503599627370496.0;
  double n = (w0 + kTwo52) - kTwo52;
  const double f = w0 - n;  // exact, |f| <= 1/2
  const double slack = rel_err * w0 + 0x1p-60;
  const int hi = Against(f, w1, w2, slack, 0.5), lo = Against(-f, -w1, -w2, slack, 0.5);
  if (hi > 0) {
    n += 1;
  } else if (lo > 0) {
    n -= 1;
  } else if (hi != -1 || lo != -1) {
    return false;
  }
  out = (n * 0x1p-52) * Pow2(-1022);
  return true;
}

}  // namespace gc::cr::detail
