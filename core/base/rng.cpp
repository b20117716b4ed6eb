#include "core/base/rng.h"

#include "core/base/math/lanes.h"

#if GC_AVX2_LANES
#include <immintrin.h>
#endif

namespace gc {
namespace {

constexpr std::uint64_t kMul1 = 0xBF58476D1CE4E5B9ull, kMul2 = 0x94D049BB133111EBull;

// Mix(z) >> 40. Mix's last step, z ^= z >> 31, changes none of the top 33
// bits, so it is left out.
inline std::uint64_t Top24(std::uint64_t z) {
  z ^= z >> 30;
  z *= kMul1;
  z ^= z >> 27;
  z *= kMul2;
  return z >> 40;
}

#if GC_AVX2_LANES
typedef std::uint64_t U4 __attribute__((vector_size(32)));

// Four draws a step from `state` (the state before the first); returns how
// many it wrote, a multiple of four.
[[gnu::target("avx2")]] int Draws4(std::uint64_t state, std::uint64_t gamma, std::uint32_t* out, int n) {
  U4 s = {state + gamma, state + 2 * gamma, state + 3 * gamma, state + 4 * gamma};
  const U4 step = {4 * gamma, 4 * gamma, 4 * gamma, 4 * gamma};
  int k = 0;
  for (; k + 4 <= n; k += 4, s += step) {
    U4 z = s;  // Top24, lane by lane (written out: AVX vectors stay inside this function)
    z ^= z >> 30;
    z *= kMul1;
    z ^= z >> 27;
    z *= kMul2;
    z >>= 40;
    // The low halves of the four 64-bit lanes, in order.
    const __m256i m = _mm256_permutevar8x32_epi32(reinterpret_cast<__m256i>(z),
                                                  _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm256_castsi256_si128(m));
  }
  return k;
}
#endif

}  // namespace

void Rng::Draw24s(std::uint32_t* out, int n) {
  int k = 0;
#if GC_AVX2_LANES
  if (lanes::HasAvx2()) k = Draws4(state_, kGamma, out, n);
#endif
  for (; k < n; ++k) out[k] = static_cast<std::uint32_t>(Top24(state_ + (k + 1) * kGamma));
  if (n > 0) {
    state_ += static_cast<std::uint64_t>(n) * kGamma;
    draws_ += static_cast<std::uint64_t>(n);
  }
}

}  // namespace gc
