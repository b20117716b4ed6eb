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

// Eight draws a step with AVX-512, whose 64-bit lanes multiply in one
// instruction: Top24 lane by lane.
#if !defined(__clang__)
#pragma GCC diagnostic push  // GCC 12's AVX-512 headers: see painter.cpp
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
[[gnu::target("avx512f,avx512dq")]] int Draws8(std::uint64_t state, std::uint64_t gamma, std::uint32_t* out,
                                               int n) {
  __m512i s = _mm512_add_epi64(_mm512_set1_epi64(static_cast<long long>(state)),
                               _mm512_mullo_epi64(_mm512_set1_epi64(static_cast<long long>(gamma)),
                                                  _mm512_setr_epi64(1, 2, 3, 4, 5, 6, 7, 8)));
  const __m512i step = _mm512_set1_epi64(static_cast<long long>(8 * gamma));
  const __m512i mul1 = _mm512_set1_epi64(static_cast<long long>(kMul1));
  const __m512i mul2 = _mm512_set1_epi64(static_cast<long long>(kMul2));
  int k = 0;
  for (; k + 8 <= n; k += 8, s = _mm512_add_epi64(s, step)) {
    __m512i z = _mm512_xor_si512(s, _mm512_srli_epi64(s, 30));
    z = _mm512_mullo_epi64(z, mul1);
    z = _mm512_xor_si512(z, _mm512_srli_epi64(z, 27));
    z = _mm512_srli_epi64(_mm512_mullo_epi64(z, mul2), 40);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm512_cvtepi64_epi32(z));
  }
  return k;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

}  // namespace

void Rng::Draw24s(std::uint32_t* out, int n) {
  int k = 0;
#if GC_AVX2_LANES
  if (lanes::HasAvx512()) k = Draws8(state_, kGamma, out, n);
  if (lanes::HasAvx2()) k += Draws4(state_ + static_cast<std::uint64_t>(k) * kGamma, kGamma, out + k, n - k);
#endif
  // One at a time: without 64-bit lane products (SSE2, WebAssembly's SIMD)
  // vectors would only emulate what a scalar multiplication does at once.
#if defined(__clang__)
#pragma clang loop vectorize(disable)
#endif
  for (; k < n; ++k) out[k] = static_cast<std::uint32_t>(Top24(state_ + (k + 1) * kGamma));
  if (n > 0) {
    state_ += static_cast<std::uint64_t>(n) * kGamma;
    draws_ += static_cast<std::uint64_t>(n);
  }
}

}  // namespace gc
