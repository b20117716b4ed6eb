// Unsigned fixed-point numbers of 32-bit words for the accurate path of the
// trigonometric functions: word 0 is the integer part, words 1..9 the
// fraction (288 bits). Integer arithmetic only, so the results are the same
// on every machine. Products and quotients truncate; each operation is off by
// at most a few units of the last word.
#pragma once

#include <cstdint>
#include <cstring>

namespace gc::cr::fixed {

// The bits of a double and back (memcpy: older standard libraries of the
// WebAssembly toolchain lack std::bit_cast).
inline std::uint64_t BitsOf(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
inline double DoubleOf(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

inline constexpr int kWords = 10;
inline constexpr int kFractionBits = 32 * (kWords - 1);

struct Fixed {
  std::uint32_t w[kWords] = {};  // most significant first
};

inline Fixed One() {
  Fixed f;
  f.w[0] = 1;
  return f;
}

inline bool IsZero(const Fixed& a) {
  for (std::uint32_t v : a.w)
    if (v != 0) return false;
  return true;
}

inline Fixed Sub(const Fixed& a, const Fixed& b) {  // a - b, given a >= b
  Fixed r;
  std::int64_t borrow = 0;
  for (int k = kWords - 1; k >= 0; --k) {
    const std::int64_t d = static_cast<std::int64_t>(a.w[k]) - b.w[k] - borrow;
    borrow = d < 0;
    r.w[k] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
  return r;
}

// a * b for a, b < 2, truncated: off by less than 2 units of the last word.
inline Fixed Mul(const Fixed& a, const Fixed& b) {
  // Column c collects the words of weight 2^(-32 (c - 1)); column 0 catches
  // nothing for operands below 2 but keeps the indexing plain.
  std::uint64_t col[kWords + 2] = {};
  for (int i = 0; i < kWords; ++i) {
    if (a.w[i] == 0) continue;
    for (int j = 0; j < kWords && i + j <= kWords; ++j) {
      const std::uint64_t p = static_cast<std::uint64_t>(a.w[i]) * b.w[j];
      col[i + j] += p >> 32;
      col[i + j + 1] += p & 0xffffffffu;
    }
  }
  for (int c = kWords + 1; c > 0; --c) {
    col[c - 1] += col[c] >> 32;
    col[c] &= 0xffffffffu;
  }
  Fixed r;
  for (int k = 0; k < kWords; ++k) r.w[k] = static_cast<std::uint32_t>(col[k + 1]);
  return r;
}

// a / d for a small divisor d < 2^20, truncated.
inline Fixed DivSmall(const Fixed& a, std::uint32_t d) {
  Fixed r;
  std::uint64_t rem = 0;
  for (int k = 0; k < kWords; ++k) {
    const std::uint64_t cur = (rem << 32) | a.w[k];
    r.w[k] = static_cast<std::uint32_t>(cur / d);
    rem = cur % d;
  }
  return r;
}

// The exact value of a double 0 <= v < 2^31 whose bits all lie at or above
// 2^-288.
Fixed FromDouble(double v);

}  // namespace gc::cr::fixed
