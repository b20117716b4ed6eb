// The fast step of trig.h on two lanes at once. The reduction, the series
// and the combination with the table are trig.h's own templates
// instantiated on a vector, so each lane does the scalar's operations in the
// scalar's order; only the table rows are read per lane. A lane the fast
// step cannot settle (outside 2^-27 <= |x| < 2^20, NaN, or a failed rounding
// test) is redone by cr::sincos itself.
#include "core/base/math/trig_batch.h"

#include "core/base/math/lanes.h"
#include "core/base/math/trig.h"

namespace gc::cr {
namespace {

using lanes::D2;
using lanes::I2;
using namespace trig_internal;

// Rows k0 and k1 of the table, part by part.
struct Rows2 {
  D2 part[3];
  [[gnu::always_inline]] const D2& operator[](int i) const { return part[i]; }
};

[[gnu::always_inline]] inline Rows2 Gather(unsigned k0, unsigned k1) {
  const double* a = Row(k0);
  const double* b = Row(k1);
  return {{D2{a[0], b[0]}, D2{a[1], b[1]}, D2{a[2], b[2]}}};
}

// The fast step's estimates of sin and cos of two arguments, and which
// lanes it may settle (2^-27 <= |x| < 2^20; false for NaN). Only the
// estimates asked for are made.
struct SinCosLanes {
  D2 x;
  I2 fast;
  EstimateT<D2> sin, cos;
};

template <bool kWantSin = true, bool kWantCos = true>
[[gnu::always_inline]] inline SinCosLanes Estimate2(const double* x) {
  SinCosLanes l;
  l.x = lanes::Load(x);
  const D2 ax = Magnitude(l.x);
  const D2 low = {0x1p-27, 0x1p-27}, high = {0x1p20, 0x1p20};
  l.fast = (I2)((ax >= low) & (ax < high));
  // Lanes left to the scalar compute on 1 instead (no NaN or slow paths).
  const D2 one = {1.0, 1.0};
  const ReducedT<D2> red = ReduceModerateT(lanes::Select(l.fast, l.x, one));
  const I2 bits = lanes::BitsOf(red.shifted);
  const unsigned k0 = static_cast<unsigned>(bits[0]), k1 = static_cast<unsigned>(bits[1]);
  const Rows2 cos_rows = Gather(k0 + kQuarterTurn, k1 + kQuarterTurn);
  if constexpr (kWantSin) l.sin = Combine(Gather(k0, k1), cos_rows, red.a);
  if constexpr (kWantCos) {
    const Rows2 neg_sin_rows = Gather(k0 + 2 * kQuarterTurn, k1 + 2 * kQuarterTurn);
    l.cos = Combine(cos_rows, neg_sin_rows, red.a);
  }
  return l;
}

// x[0], x[1] into s and c.
[[gnu::always_inline]] inline void SinCos2(const double* x, double* s, double* c) {
  const SinCosLanes l = Estimate2(x);
  D2 so, co;
  const I2 settled = (I2)RoundsSafely(l.sin, so) & (I2)RoundsSafely(l.cos, co) & l.fast;
  lanes::Store(s, so);
  lanes::Store(c, co);
  if (settled[0] == 0) cr::sincos(l.x[0], s, c);
  if (settled[1] == 0) cr::sincos(l.x[1], s + 1, c + 1);
}

// sin (kSin) or cos of x[0], x[1] into out.
template <Kind kKind>
[[gnu::always_inline]] inline void One2(const double* x, double* out) {
  constexpr bool kSine = kKind == Kind::kSin;
  const SinCosLanes l = Estimate2<kSine, !kSine>(x);
  D2 o;
  const I2 settled = (I2)RoundsSafely(kSine ? l.sin : l.cos, o) & l.fast;
  lanes::Store(out, o);  // out may be x itself: l.x keeps the arguments
  const auto one = [](double v) { return kSine ? cr::sin(v) : cr::cos(v); };
  if (settled[0] == 0) out[0] = one(l.x[0]);
  if (settled[1] == 0) out[1] = one(l.x[1]);
}

// dd::DivFast of the normalised estimates, as FromAngle<kTan> takes it,
// with its bound; lane for lane the scalar's operations.
[[gnu::always_inline]] inline EstimateT<D2> Quotient(const EstimateT<D2>& es, const EstimateT<D2>& ec) {
  const lanes::Pair<D2> a = lanes::FastTwoSum(es.v.hi, es.v.lo);
  const lanes::Pair<D2> b = lanes::FastTwoSum(ec.v.hi, ec.v.lo);
  const D2 q = a.hi / b.hi;
  // dd::Mul(b, q): TwoProd(b.hi, q), then b.lo q.
  const D2 p0 = b.hi * q;
  const lanes::Pair<D2> bs = lanes::Split(b.hi), qs = lanes::Split(q);
  D2 p1 = (((bs.hi * qs.hi - p0) + bs.hi * qs.lo) + bs.lo * qs.hi) + bs.lo * qs.lo;
  p1 += b.lo * q;
  const lanes::Pair<D2> p = lanes::FastTwoSum(p0, p1);
  const D2 d = (a.hi - p.hi) + (a.lo - p.lo);
  EstimateT<D2> out;
  const lanes::Pair<D2> v = lanes::FastTwoSum(q, d / b.hi);
  out.v = {v.hi, v.lo};
  const D2 rel = (es.err / Magnitude(es.v.hi) + ec.err / Magnitude(ec.v.hi)) + kQuotientEps;
  out.err = Magnitude(out.v.hi) * rel;
  return out;
}

// tan of x[0], x[1] into t.
[[gnu::always_inline]] inline void Tan2(const double* x, double* t) {
  const SinCosLanes l = Estimate2(x);
  D2 out;
  const I2 settled = (I2)RoundsSafely(Quotient(l.sin, l.cos), out) & l.fast;
  lanes::Store(t, out);  // t may be x itself: l.x keeps the arguments
  if (settled[0] == 0) t[0] = cr::tan(l.x[0]);
  if (settled[1] == 0) t[1] = cr::tan(l.x[1]);
}

}  // namespace

void tan_n(const double* x, double* t, int n) {
  int k = 0;
  for (; k + lanes::kWidth <= n; k += lanes::kWidth) Tan2(x + k, t + k);
  for (; k < n; ++k) t[k] = cr::tan(x[k]);
}

void sin_n(const double* x, double* s, int n) {
  int k = 0;
  for (; k + lanes::kWidth <= n; k += lanes::kWidth) One2<Kind::kSin>(x + k, s + k);
  for (; k < n; ++k) s[k] = cr::sin(x[k]);
}

void cos_n(const double* x, double* c, int n) {
  int k = 0;
  for (; k + lanes::kWidth <= n; k += lanes::kWidth) One2<Kind::kCos>(x + k, c + k);
  for (; k < n; ++k) c[k] = cr::cos(x[k]);
}

void sincos_n(const double* x, double* s, double* c, int n) {
  int k = 0;
  for (; k + lanes::kWidth <= n; k += lanes::kWidth) SinCos2(x + k, s + k, c + k);
  for (; k < n; ++k) cr::sincos(x[k], s + k, c + k);
}

}  // namespace gc::cr
