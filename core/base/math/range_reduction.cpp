#include "core/base/math/range_reduction.h"

#include <cstdint>

#include "core/base/math/trig_tables.h"

namespace gc::cr {
namespace {

using namespace trig_tables;

constexpr int kGuardBits = 32;

// The 32 bits starting at bit `bit` (counted from the least significant end)
// of a big-endian word array; bits above the array are zero.
std::uint32_t WordAt(const std::uint32_t* big, int words, int bit) {
  const int limb = words - 1 - bit / 32;
  const int shift = bit % 32;
  std::uint64_t v = limb >= 0 ? big[limb] : 0;
  if (limb > 0) v |= static_cast<std::uint64_t>(big[limb - 1]) << 32;
  return static_cast<std::uint32_t>(v >> shift);
}

}  // namespace

namespace fixed {

Fixed FromDouble(double v) {
  const auto bits = fixed::BitsOf(v);
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  // v = m 2^e; bit 0 of m lands at bit e + 288 of the 320-bit number.
  const int pos = biased - 1075 + kFractionBits;
  Fixed f;
  for (int b = 0; b < 53; ++b) {
    if (((m >> b) & 1) == 0) continue;
    const int p = pos + b;
    f.w[kWords - 1 - p / 32] |= std::uint32_t{1} << (p % 32);
  }
  return f;
}

}  // namespace fixed

ReducedArgument ReduceExact(double ax) {
  ReducedArgument out;
  if (ax < 0.5) {
    out.r = fixed::FromDouble(ax);
    return out;
  }
  const auto bits = fixed::BitsOf(ax);
  const int e = static_cast<int>(bits >> 52) - 1075;  // ax = m 2^e, e >= -53
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);

  // Words of 2/pi whose bits all weigh 2^(e-j) >= 4 only add multiples of 4
  // to x 2/pi and are skipped; the tail past the last word used is below
  // 2^-kGuardBits of a unit of the result.
  const int n0 = e >= 34 ? (e - 34) / 32 + 1 : 0;
  const int need = e + fixed::kFractionBits + 53 + kGuardBits - 32 * n0;
  const int count = (need + 31) / 32;
  const int shift = 32 * (n0 + count) - e - fixed::kFractionBits;  // bits to drop

  // P = m * (words n0 .. n0+count-1 of 2/pi), big-endian, count + 2 words.
  constexpr int kMaxCount = 13;
  std::uint32_t p[kMaxCount + 2] = {};
  const int pw = count + 2;
  const std::uint64_t mw[2] = {m >> 32, m & 0xffffffffu};
  for (int i = count - 1; i >= 0; --i) {
    for (int h = 1; h >= 0; --h) {
      // word i of 2/pi times word h of m lands at word (i + h + 1) from the top
      std::uint64_t carry = mw[h] * kTwoOverPi[n0 + i];
      for (int k = i + h + 1; k >= 0 && carry != 0; --k) {
        const std::uint64_t s = static_cast<std::uint64_t>(p[k]) + (carry & 0xffffffffu);
        p[k] = static_cast<std::uint32_t>(s);
        carry = (carry >> 32) + (s >> 32);
      }
    }
  }

  // x 2/pi mod 4 as a fixed-point number: bits shift .. shift + 289 of P.
  fixed::Fixed y;
  for (int k = 0; k < fixed::kWords; ++k)
    y.w[k] = WordAt(p, pw, shift + 32 * (fixed::kWords - 1 - k));
  y.w[0] &= 3;

  // Nearest k; the fraction f = y - k lies in [-1/2, 1/2].
  unsigned k = y.w[0];
  fixed::Fixed f = y;
  f.w[0] = 0;
  if (f.w[1] & 0x80000000u) {
    k += 1;
    out.negative = true;
    f = fixed::Sub(fixed::One(), f);
  }
  out.quadrant = k & 3;
  fixed::Fixed pi_over_2;
  for (int i = 0; i < fixed::kWords; ++i) pi_over_2.w[i] = kPiOver2Fixed[i];
  out.r = fixed::Mul(f, pi_over_2);
  return out;
}

}  // namespace gc::cr
