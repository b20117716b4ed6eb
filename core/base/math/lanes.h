// Arithmetic written once for a double and for a vector of doubles, so that
// an array evaluation does, lane for lane, exactly the IEEE operations of the
// one-at-a-time code (the same order, no contraction: the same bits).
//
// Vectors are the compiler's generic vectors (GCC and clang), which become
// SSE2 on x86-64, simd128 on WebAssembly, and pairs of doubles elsewhere.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace gc::lanes {

typedef double D2 __attribute__((vector_size(16)));
typedef std::int64_t I2 __attribute__((vector_size(16)));
inline constexpr int kWidth = 2;
// Which lanes the array functions may use: the widest this processor has,
// or SSE2's two (the same bits either way; tests compare them).
enum class Width { kWidest, kTwo };

// x86-64 builds by GCC and clang also carry four-lane versions of the array
// functions, taken when the processor has AVX2 (asked once); not those built
// with GC_BASELINE_LANES, which keep to SSE2 (see GREETCARD_BASELINE_LANES).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__wasm__) && !defined(GC_BASELINE_LANES)
#define GC_AVX2_LANES 1
inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
// Eight lanes where the processor has AVX-512 (with its 256-bit forms and
// its 64-bit integer multiplication).
inline bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512dq");
  return has;
}
#else
#define GC_AVX2_LANES 0
#endif

// Four lanes, for code compiled for AVX2.
typedef double D4 __attribute__((vector_size(32)));
typedef std::int64_t I4 __attribute__((vector_size(32)));

template <class T>
inline constexpr bool kScalar = std::is_same_v<T, double>;

// The lanes of a vector of doubles, and the vector of 64-bit integers of
// the same width (what its comparisons give).
template <class V>
inline constexpr int kLanes = sizeof(V) / sizeof(double);
template <class V>
using IntOf = std::conditional_t<std::is_same_v<V, D4>, I4, I2>;

// |v|: the sign bit cleared (exact).
template <class T>
[[gnu::always_inline]] inline T Magnitude(T v) {
  if constexpr (kScalar<T>) {
    return std::fabs(v);
  } else {
    IntOf<T> bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= INT64_MAX;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
}

template <class T>
struct Pair {
  T hi, lo;
};

// a + b exactly, given |a| >= |b| (or a == 0); as dd::FastTwoSum.
template <class T>
[[gnu::always_inline]] inline Pair<T> FastTwoSum(T a, T b) {
  const T s = a + b;
  const T e = b - (s - a);
  return {s, e};
}

// a + b exactly; as dd::TwoSum.
template <class T>
[[gnu::always_inline]] inline Pair<T> TwoSum(T a, T b) {
  const T s = a + b;
  const T bb = s - a;
  const T e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

// The 26-bit halves of a; as dd::Split.
template <class T>
[[gnu::always_inline]] inline Pair<T> Split(T a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const T t = kSplitter * a;
  const T hi = t - (t - a);
  return {hi, a - hi};
}

// a * b exactly (barring overflow and underflow); as dd::TwoProd.
template <class T>
[[gnu::always_inline]] inline Pair<T> TwoProd(T a, T b) {
  const T p = a * b;
  const Pair<T> as = Split(a), bs = Split(b);
  const T e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

// v with the bits of `mask` cleared (exact truncation of the significand).
template <class T>
[[gnu::always_inline]] inline T ClearLowBits(T v, std::uint64_t mask) {
  if constexpr (kScalar<T>) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= ~mask;
    std::memcpy(&v, &bits, sizeof v);
  } else {
    IntOf<T> bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= static_cast<std::int64_t>(~mask);
    std::memcpy(&v, &bits, sizeof v);
  }
  return v;
}

template <class V = D2>
[[gnu::always_inline]] inline V Load(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
[[gnu::always_inline]] inline void Store(double* p, V v) { std::memcpy(p, &v, sizeof v); }

// Every lane v.
template <class V>
[[gnu::always_inline]] inline V Splat(double v) {
  return V{} + v;
}

// Lane by lane: where the mask (all ones or all zeros per lane) is set, a,
// else b.
template <class V>
[[gnu::always_inline]] inline V Select(IntOf<V> mask, V a, V b) {
  IntOf<V> ia, ib;
  std::memcpy(&ia, &a, sizeof ia);
  std::memcpy(&ib, &b, sizeof ib);
  const IntOf<V> r = (ia & mask) | (ib & ~mask);
  V out;
  std::memcpy(&out, &r, sizeof out);
  return out;
}

// The raw bits of each lane.
template <class V>
[[gnu::always_inline]] inline IntOf<V> BitsOf(V v) {
  IntOf<V> bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace gc::lanes
