// The fast step of trig.h on two lanes at once (four with AVX2; four in
// WebAssembly too, as two 128-bit vectors whose independent chains the
// engine interleaves: 0-12% less per card in node). The reduction, the
// series and the combination with the table are trig.h's own templates
// instantiated on a vector, so each lane does the scalar's operations in the
// scalar's order; only the table rows are read per lane. A lane the fast
// step cannot settle (outside 2^-27 <= |x| < 2^20, NaN, or a failed rounding
// test) is redone by cr::sincos itself.
#include "core/base/math/trig_batch.h"

#include "core/base/math/lanes.h"
#include "core/base/math/trig.h"

#include <utility>

namespace gc::cr {
namespace {

using lanes::D2;
using lanes::D4;
using lanes::IntOf;
using lanes::kLanes;
using namespace trig_internal;

// Rows k[0], k[1], ... of the table, part by part.
template <class V>
struct Rows {
  V part[3];
  [[gnu::always_inline]] const V& operator[](int i) const { return part[i]; }
};

template <class V, std::size_t... L>
[[gnu::always_inline]] inline Rows<V> GatherLanes(const unsigned* k, unsigned offset,
                                                  std::index_sequence<L...>) {
  const double* row[] = {Row(k[L] + offset)...};
  return {{V{row[L][0]...}, V{row[L][1]...}, V{row[L][2]...}}};
}

template <class V>
[[gnu::always_inline]] inline Rows<V> Gather(const unsigned* k, unsigned offset) {
  return GatherLanes<V>(k, offset, std::make_index_sequence<kLanes<V>>());
}

// The fast step's estimates of sin and cos of a vector of arguments, and
// which lanes it may settle (2^-27 <= |x| < 2^20; false for NaN). Only the
// estimates asked for are made.
template <class V>
struct SinCosLanes {
  V x;
  IntOf<V> fast;
  EstimateT<V> sin, cos;
};

template <class V, bool kWantSin = true, bool kWantCos = true>
[[gnu::always_inline]] inline SinCosLanes<V> Estimate(const double* x) {
  SinCosLanes<V> l;
  l.x = lanes::Load<V>(x);
  const V ax = Magnitude(l.x);
  l.fast = (IntOf<V>)((ax >= 0x1p-27) & (ax < 0x1p20));
  // Lanes left to the scalar compute on 1 instead (no NaN or slow paths).
  const ReducedT<V> red = ReduceModerateT(lanes::Select(l.fast, l.x, lanes::Splat<V>(1.0)));
  const IntOf<V> bits = lanes::BitsOf(red.shifted);
  unsigned k[kLanes<V>];
  for (int i = 0; i < kLanes<V>; ++i) k[i] = static_cast<unsigned>(bits[i]);
  const Rows<V> cos_rows = Gather<V>(k, kQuarterTurn);
  if constexpr (kWantSin) l.sin = Combine(Gather<V>(k, 0), cos_rows, red.a);
  if constexpr (kWantCos) l.cos = Combine(cos_rows, Gather<V>(k, 2 * kQuarterTurn), red.a);
  return l;
}

// x[0 .. lanes - 1] into s and c.
template <class V>
[[gnu::always_inline]] inline void SinCosBlock(const double* x, double* s, double* c) {
  const SinCosLanes<V> l = Estimate<V>(x);
  V so, co;
  const IntOf<V> settled = (IntOf<V>)RoundsSafely(l.sin, so) & (IntOf<V>)RoundsSafely(l.cos, co) & l.fast;
  lanes::Store(s, so);
  lanes::Store(c, co);
  for (int i = 0; i < kLanes<V>; ++i)
    if (settled[i] == 0) cr::sincos(l.x[i], s + i, c + i);
}

// sin (kSin) or cos of x[0 .. lanes - 1] into out.
template <class V, Kind kKind>
[[gnu::always_inline]] inline void OneBlock(const double* x, double* out) {
  constexpr bool kSine = kKind == Kind::kSin;
  const SinCosLanes<V> l = Estimate<V, kSine, !kSine>(x);
  V o;
  const IntOf<V> settled = (IntOf<V>)RoundsSafely(kSine ? l.sin : l.cos, o) & l.fast;
  lanes::Store(out, o);  // out may be x itself: l.x keeps the arguments
  for (int i = 0; i < kLanes<V>; ++i)
    if (settled[i] == 0) out[i] = kSine ? cr::sin(l.x[i]) : cr::cos(l.x[i]);
}

// dd::DivFast of the normalised estimates, as FromAngle<kTan> takes it,
// with its bound; lane for lane the scalar's operations.
template <class V>
[[gnu::always_inline]] inline EstimateT<V> Quotient(const EstimateT<V>& es, const EstimateT<V>& ec) {
  const lanes::Pair<V> a = lanes::FastTwoSum(es.v.hi, es.v.lo);
  const lanes::Pair<V> b = lanes::FastTwoSum(ec.v.hi, ec.v.lo);
  const V q = a.hi / b.hi;
  // dd::Mul(b, q): TwoProd(b.hi, q), then b.lo q.
  const V p0 = b.hi * q;
  const lanes::Pair<V> bs = lanes::Split(b.hi), qs = lanes::Split(q);
  V p1 = (((bs.hi * qs.hi - p0) + bs.hi * qs.lo) + bs.lo * qs.hi) + bs.lo * qs.lo;
  p1 += b.lo * q;
  const lanes::Pair<V> p = lanes::FastTwoSum(p0, p1);
  const V d = (a.hi - p.hi) + (a.lo - p.lo);
  EstimateT<V> out;
  const lanes::Pair<V> v = lanes::FastTwoSum(q, d / b.hi);
  out.v = {v.hi, v.lo};
  const V rel = (es.err / Magnitude(es.v.hi) + ec.err / Magnitude(ec.v.hi)) + kQuotientEps;
  out.err = Magnitude(out.v.hi) * rel;
  return out;
}

// tan of x[0 .. lanes - 1] into t.
template <class V>
[[gnu::always_inline]] inline void TanBlock(const double* x, double* t) {
  const SinCosLanes<V> l = Estimate<V>(x);
  V out;
  const IntOf<V> settled = (IntOf<V>)RoundsSafely(Quotient(l.sin, l.cos), out) & l.fast;
  lanes::Store(t, out);  // t may be x itself: l.x keeps the arguments
  for (int i = 0; i < kLanes<V>; ++i)
    if (settled[i] == 0) t[i] = cr::tan(l.x[i]);
}

// Whole blocks of V's lanes from k on, while they fit; k moves past them.
template <class V>
[[gnu::always_inline]] inline void SinCosBlocks(const double* x, double* s, double* c, int n, int& k) {
  for (; k + kLanes<V> <= n; k += kLanes<V>) SinCosBlock<V>(x + k, s + k, c + k);
}
template <class V, Kind kKind>
[[gnu::always_inline]] inline void OneBlocks(const double* x, double* out, int n, int& k) {
  for (; k + kLanes<V> <= n; k += kLanes<V>) OneBlock<V, kKind>(x + k, out + k);
}
template <class V>
[[gnu::always_inline]] inline void TanBlocks(const double* x, double* t, int n, int& k) {
  for (; k + kLanes<V> <= n; k += kLanes<V>) TanBlock<V>(x + k, t + k);
}

#if GC_AVX2_LANES
// The same blocks four lanes wide, for processors with AVX2 (no FMA: the
// same operations, so the same bits).
[[gnu::target("avx2")]] void SinCosBlocks4(const double* x, double* s, double* c, int n, int& k) {
  SinCosBlocks<D4>(x, s, c, n, k);
}
template <Kind kKind>
[[gnu::target("avx2")]] void OneBlocks4(const double* x, double* out, int n, int& k) {
  OneBlocks<D4, kKind>(x, out, n, k);
}
[[gnu::target("avx2")]] void TanBlocks4(const double* x, double* t, int n, int& k) {
  TanBlocks<D4>(x, t, n, k);
}
#endif

}  // namespace

void tan_n(const double* x, double* t, int n, [[maybe_unused]] Width width) {
  int k = 0;
#if GC_AVX2_LANES
  if (width == Width::kWidest && lanes::HasAvx2()) TanBlocks4(x, t, n, k);
#elif defined(__wasm_simd128__)
  if (width == Width::kWidest) TanBlocks<D4>(x, t, n, k);
#endif
  TanBlocks<D2>(x, t, n, k);
  for (; k < n; ++k) t[k] = cr::tan(x[k]);
}

void sin_n(const double* x, double* s, int n, [[maybe_unused]] Width width) {
  int k = 0;
#if GC_AVX2_LANES
  if (width == Width::kWidest && lanes::HasAvx2()) OneBlocks4<Kind::kSin>(x, s, n, k);
#elif defined(__wasm_simd128__)
  if (width == Width::kWidest) OneBlocks<D4, Kind::kSin>(x, s, n, k);
#endif
  OneBlocks<D2, Kind::kSin>(x, s, n, k);
  for (; k < n; ++k) s[k] = cr::sin(x[k]);
}

void cos_n(const double* x, double* c, int n, [[maybe_unused]] Width width) {
  int k = 0;
#if GC_AVX2_LANES
  if (width == Width::kWidest && lanes::HasAvx2()) OneBlocks4<Kind::kCos>(x, c, n, k);
#elif defined(__wasm_simd128__)
  if (width == Width::kWidest) OneBlocks<D4, Kind::kCos>(x, c, n, k);
#endif
  OneBlocks<D2, Kind::kCos>(x, c, n, k);
  for (; k < n; ++k) c[k] = cr::cos(x[k]);
}

void sincos_n(const double* x, double* s, double* c, int n, [[maybe_unused]] Width width) {
  int k = 0;
#if GC_AVX2_LANES
  if (width == Width::kWidest && lanes::HasAvx2()) SinCosBlocks4(x, s, c, n, k);
#elif defined(__wasm_simd128__)
  if (width == Width::kWidest) SinCosBlocks<D4>(x, s, c, n, k);
#endif
  SinCosBlocks<D2>(x, s, c, n, k);
  for (; k < n; ++k) cr::sincos(x[k], s + k, c + k);
}

}  // namespace gc::cr
