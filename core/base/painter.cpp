#include "core/base/painter.h"

#include "core/base/math/atan.h"
#include "core/base/math/lanes.h"
#include "core/base/math/trig.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <numbers>
#include <type_traits>

#if GC_AVX2_LANES
#include <immintrin.h>
#endif

namespace gc {

// ---------------------------------------------------------------- Line ----

namespace {

// Liang-Barsky: the parameter range [t0, t1] of the segment that lies in
// the rectangle [lo_x, hi_x] x [lo_y, hi_y]; false when nothing of it does.
// edge0 and edge1 tell which edge (0 left, 1 right, 2 top, 3 bottom) set
// t0 and t1, or -1 for the segment's own end.
bool ClipRange(double x1, double y1, double x2, double y2, double lo_x, double lo_y, double hi_x,
               double hi_y, double& t0, double& t1, int& edge0, int& edge1) {
  const double dx = x2 - x1, dy = y2 - y1;
  t0 = 0, t1 = 1;
  edge0 = edge1 = -1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;  // parallel to this edge and outside it
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t, edge0 = k;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t, edge1 = k;
    }
  }
  return true;
}

// floor(a / b) for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The first k in [lo, hi] for which `pred` holds, given that it holds from
// some k on; hi + 1 if it never does.
template <typename Pred>
std::int64_t FirstTrue(std::int64_t lo, std::int64_t hi, Pred pred) {
  ++hi;
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (pred(mid)) hi = mid; else lo = mid + 1;
  }
  return lo;
}

// End points beyond this many pixels are first cut to the surface.
constexpr double kFarLine = 1 << 24;

// Lines of at least this many pixels are walked four pixels a step.
constexpr std::int64_t kLaneWalk = 48;

}  // namespace

void Painter::Line(double x1, double y1, double x2, double y2, std::uint32_t c) const {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (s_.width <= 0 || s_.height <= 0) return;
  std::int64_t px1, py1, px2, py2;
  PixelOf(x1, px1), PixelOf(y1, py1), PixelOf(x2, px2), PixelOf(y2, py2);
  if (Inside(px1, py1) && Inside(px2, py2)) {  // the common case: nothing to clip
    Walk(px1, py1, px2, py2, false, c);
    return;
  }
  if (BeyondOneEdge(px1, py1, px2, py2)) return;
  // The pixels stay within a pixel of the real segment, so a segment that
  // misses the surface grown by two pixels paints nothing.
  const double lo_x = -2.0, lo_y = -2.0, hi_x = s_.width + 1.0, hi_y = s_.height + 1.0;
  double t0, t1;
  int edge0, edge1;
  if (!ClipRange(x1, y1, x2, y2, lo_x, lo_y, hi_x, hi_y, t0, t1, edge0, edge1)) return;
  if (std::fabs(x1) > kFarLine || std::fabs(y1) > kFarLine || std::fabs(x2) > kFarLine ||
      std::fabs(y2) > kFarLine) {
    // Absurdly long: walk only the part near the surface, so the integer
    // arithmetic stays small. The coordinate on the cutting edge is set
    // exactly (the parameter has lost too much precision for it).
    const double ox = x1, oy = y1, dx = x2 - x1, dy = y2 - y1;
    const double edge_value[4] = {lo_x, hi_x, lo_y, hi_y};
    auto cut = [&](double t, int edge, double& x, double& y) {
      if (edge < 0) return;
      x = edge < 2 ? edge_value[edge] : ClampReal(ox + t * dx, lo_x, hi_x);
      y = edge >= 2 ? edge_value[edge] : ClampReal(oy + t * dy, lo_y, hi_y);
    };
    cut(t1, edge1, x2, y2);
    cut(t0, edge0, x1, y1);
    PixelOf(x1, px1), PixelOf(y1, py1), PixelOf(x2, px2), PixelOf(y2, py2);
  }
  Walk(px1, py1, px2, py2, true, c);
}

void Painter::LinesFrom(double x, double y, const double* ex, const double* ey, int count,
                        std::uint32_t c) const {
  // Where Line paints nothing at all.
  if (!std::isfinite(x) || !std::isfinite(y) || s_.width <= 0 || s_.height <= 0) return;
  std::int64_t px, py;
  PixelOf(x, px), PixelOf(y, py);
  const bool start_inside = Inside(px, py);
  for (int k = 0; k < count; ++k) {
    if (!std::isfinite(ex[k]) || !std::isfinite(ey[k])) continue;
    std::int64_t qx, qy;
    PixelOf(ex[k], qx), PixelOf(ey[k], qy);
    if (start_inside && Inside(qx, qy)) {
      Walk(px, py, qx, qy, false, c);  // Line's common case
      continue;
    }
    if (BeyondOneEdge(px, py, qx, qy)) continue;
    Line(x, y, ex[k], ey[k], c);
  }
}

void Painter::Walk(std::int64_t px1, std::int64_t py1, std::int64_t px2, std::int64_t py2,
                   bool clip, std::uint32_t c) const {
  // Step k = 0 .. n-1 along the major axis; the minor coordinate is rounded
  // from the exact line between the end pixels:
  //   minor(k) = m1 + sign(dm) * floor((2 k |dm| + n) / 2n).
  // Clipping only narrows the range of k, so a clipped line paints exactly
  // the visible pixels of the whole one.
  const bool x_major = std::abs(px2 - px1) >= std::abs(py2 - py1);
  const std::int64_t a1 = x_major ? px1 : py1, a2 = x_major ? px2 : py2;  // major
  const std::int64_t m1 = x_major ? py1 : px1, m2 = x_major ? py2 : px2;  // minor
  const std::int64_t n = std::abs(a2 - a1);
  if (n == 0) return;  // zero length, or the last point only
  const std::int64_t sa = a2 > a1 ? 1 : -1, sm = m2 >= m1 ? 1 : -1;
  const std::int64_t dm = std::abs(m2 - m1);
  const std::int64_t two_dm = 2 * dm, two_n = 2 * n;
  std::int64_t k_lo = 0, k_hi = n - 1;
  if (clip) {
    const std::int64_t a_size = x_major ? s_.width : s_.height;
    const std::int64_t m_size = x_major ? s_.height : s_.width;
    auto minor_at = [&](std::int64_t k) { return m1 + sm * FloorDiv(k * two_dm + n, two_n); };
    // Steps whose major coordinate is on the surface ...
    if (sa > 0) {
      k_lo = std::max<std::int64_t>(0, -a1);
      k_hi = std::min<std::int64_t>(n - 1, a_size - 1 - a1);
    } else {
      k_lo = std::max<std::int64_t>(0, a1 - (a_size - 1));
      k_hi = std::min<std::int64_t>(n - 1, a1);
    }
    if (k_lo > k_hi) return;
    // ... and whose minor coordinate is too (it is monotone in k).
    if (sm > 0) {
      k_lo = FirstTrue(k_lo, k_hi, [&](std::int64_t k) { return minor_at(k) >= 0; });
      k_hi = FirstTrue(k_lo, k_hi, [&](std::int64_t k) { return minor_at(k) >= m_size; }) - 1;
    } else {
      k_lo = FirstTrue(k_lo, k_hi, [&](std::int64_t k) { return minor_at(k) < m_size; });
      k_hi = FirstTrue(k_lo, k_hi, [&](std::int64_t k) { return minor_at(k) < 0; }) - 1;
    }
    if (k_lo > k_hi) return;
  }

  // Bresenham from k_lo to k_hi, with no bounds tests left: num carries
  // (2 k |dm| + n) mod 2n from step to step.
  // From the first pixel (no clipping, nearly every line) the quotient is 0
  // and the remainder n: no division before the first store.
  std::int64_t num = n, minor = m1;
  if (k_lo != 0) {
    num = k_lo * two_dm + n;
    minor = m1 + sm * (num / two_n);
    num %= two_n;
  }
  const std::int64_t major = a1 + sa * k_lo;
  std::uint32_t* p = x_major ? s_.Row(static_cast<int>(minor)) + major
                             : s_.Row(static_cast<int>(major)) + minor;
  const std::ptrdiff_t step_major = x_major ? sa : sa * s_.stride;
  const std::ptrdiff_t step_minor = x_major ? sm * s_.stride : sm;
  std::int64_t count = k_hi - k_lo + 1;  // pixels to paint
#if defined(__SSE2__)
  // Longer lines four pixels a step: lane l walks pixels l, l + 4, l + 8,
  // ..., each with its own numerator and offset from p, so the lanes' steps
  // are independent and take few instructions per pixel. Four steps move
  // the minor coordinate by q4 = 8 |dm| div 2n, and once more where the
  // numerator plus r4 = 8 |dm| mod 2n wraps. In 32-bit lanes: the
  // numerators stay below 4n, the offsets within the line's reach.
  const std::int64_t reach = count * (std::abs(step_major) + std::abs(step_minor));
  if (count >= kLaneWalk && two_n < (std::int64_t{1} << 29) && reach < (std::int64_t{1} << 30)) {
    alignas(16) std::int32_t lane_num[4], lane_off[4];
    std::ptrdiff_t off = 0;
    for (int l = 0; l < 4; ++l) {
      lane_num[l] = static_cast<std::int32_t>(num);
      lane_off[l] = static_cast<std::int32_t>(off);
      num += two_dm;
      const std::int64_t wrapped = num - two_n;
      const bool carry = wrapped >= 0;
      num = carry ? wrapped : num;
      off += carry ? step_major + step_minor : step_major;
    }
    const std::int64_t q4 = 4 * two_dm / two_n, r4 = 4 * two_dm % two_n;
    __m128i vnum = _mm_load_si128(reinterpret_cast<const __m128i*>(lane_num));
    __m128i voff = _mm_load_si128(reinterpret_cast<const __m128i*>(lane_off));
    const __m128i vr4 = _mm_set1_epi32(static_cast<int>(r4));
    const __m128i vlast = _mm_set1_epi32(static_cast<int>(two_n - 1));
    const __m128i vtwo_n = _mm_set1_epi32(static_cast<int>(two_n));
    const __m128i vstep4 = _mm_set1_epi32(static_cast<int>(4 * step_major + q4 * step_minor));
    const __m128i vminor = _mm_set1_epi32(static_cast<int>(step_minor));
    auto paint = [p, c](__m128i o) {
      p[_mm_cvtsi128_si32(o)] = c;
      p[_mm_cvtsi128_si32(_mm_shuffle_epi32(o, 1))] = c;
      p[_mm_cvtsi128_si32(_mm_shuffle_epi32(o, 2))] = c;
      p[_mm_cvtsi128_si32(_mm_shuffle_epi32(o, 3))] = c;
    };
    __m128i painted = voff;
    for (std::int64_t blocks = count / 4; blocks > 0; --blocks) {
      paint(voff);
      painted = voff;
      vnum = _mm_add_epi32(vnum, vr4);
      const __m128i wraps = _mm_cmpgt_epi32(vnum, vlast);
      vnum = _mm_sub_epi32(vnum, _mm_and_si128(wraps, vtwo_n));
      voff = _mm_add_epi32(voff, _mm_add_epi32(vstep4, _mm_and_si128(wraps, vminor)));
    }
    // The last count mod 4 pixels are the first lanes of the next step; the
    // other lanes paint the line's last pixel painted so far again.
    const __m128i rest = _mm_cmpgt_epi32(_mm_set1_epi32(static_cast<int>(count % 4)),
                                         _mm_set_epi32(3, 2, 1, 0));
    const __m128i again = _mm_shuffle_epi32(painted, _MM_SHUFFLE(3, 3, 3, 3));
    paint(_mm_or_si128(_mm_and_si128(rest, voff), _mm_andnot_si128(rest, again)));
    return;
  }
#endif
  // Whether the minor coordinate moves is as good as random for the short
  // lines of the brush, so it is selected without a branch: the carried
  // numerator and the step are picked by conditional moves.
  const std::ptrdiff_t step_both = step_major + step_minor;
  for (std::int64_t left = count - 1; left > 0; --left) {
    *p = c;
    num += two_dm;
    const std::int64_t wrapped = num - two_n;
    const bool carry = wrapped >= 0;
    num = carry ? wrapped : num;
    p += carry ? step_both : step_major;
  }
  *p = c;  // the pointer never moves beyond the last pixel
}

// ----------------------------------------------------------------- Box ----

void Painter::Box(double x1, double y1, double x2, double y2, std::uint32_t c,
                  std::optional<std::uint32_t> fill) const {
  std::int64_t px1, py1, px2, py2;
  if (!PixelOf(x1, px1) || !PixelOf(y1, py1) || !PixelOf(x2, px2) || !PixelOf(y2, py2)) return;
  const std::int64_t l = std::min(px1, px2), r = std::max(px1, px2);
  const std::int64_t t = std::min(py1, py2), b = std::max(py1, py2);
  Span(t, l, r, c);
  if (b == t) return;
  Span(b, l, r, c);
  // The rows between: clipped once, then written directly.
  const std::int64_t y_from = std::max<std::int64_t>(t + 1, 0);
  const std::int64_t y_to = std::min<std::int64_t>(b - 1, s_.height - 1);
  if (y_from > y_to) return;
  const bool left_edge = l >= 0 && l < s_.width, right_edge = r >= 0 && r < s_.width && r != l;
  const std::int64_t fl = std::max<std::int64_t>(l + 1, 0);
  const std::int64_t fr = std::min<std::int64_t>(r - 1, s_.width - 1);
  const bool inside = fill && fl <= fr;
  for (std::int64_t y = y_from; y <= y_to; ++y) {
    std::uint32_t* row = s_.Row(static_cast<int>(y));
    if (left_edge) row[l] = c;
    if (inside) FillPixels(row + fl, static_cast<std::size_t>(fr - fl + 1), *fill);
    if (right_edge) row[r] = c;
  }
}

// ------------------------------------------------------------- Ellipse ----

namespace {

#if GC_AVX2_LANES
// The low 32 bits of each 64-bit lane.
[[gnu::target("avx2")]] inline __m128i LowHalves(__m256d v) {
  const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(v), order));
}

// EllipseRows::Spans's rows four at a time, for processors with AVX2: the
// same operations lane for lane (no FMA), so the same pixels. Writes
// count rounded up to a multiple of four.
template <bool kClamp>
[[gnu::target("avx2")]] void SpanRows4(double y0, double cx_, double rx_, double inv_ry_, double x_lo,
                                     double x_hi, std::int32_t centre_x, int count, std::int32_t* l,
                                     std::int32_t* r) {
  const __m128i centre = _mm_set1_epi32(centre_x);
  const __m256d cx = _mm256_set1_pd(cx_), rx = _mm256_set1_pd(rx_), inv_ry = _mm256_set1_pd(inv_ry_);
  const __m256d lo = _mm256_set1_pd(x_lo), hi = _mm256_set1_pd(x_hi), one = _mm256_set1_pd(1.0);
  const __m256d zero = _mm256_setzero_pd(), four = _mm256_set1_pd(4.0), dy0 = _mm256_set1_pd(y0);
  const __m256d magic = _mm256_set1_pd(0x1.8p52);
  __m256d k = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
  for (int i = 0; i < count; i += 4, k = _mm256_add_pd(k, four)) {
    const __m256d q = _mm256_mul_pd(_mm256_add_pd(dy0, k), inv_ry);
    const __m256d t = _mm256_max_pd(_mm256_sub_pd(one, _mm256_mul_pd(q, q)), zero);
    const __m256d half = _mm256_mul_pd(rx, _mm256_sqrt_pd(t));
    __m256d a = _mm256_sub_pd(cx, half), b = _mm256_add_pd(cx, half);
    if constexpr (kClamp) {
      a = _mm256_max_pd(_mm256_min_pd(a, hi), lo);
      b = _mm256_max_pd(_mm256_min_pd(b, hi), lo);
    }
    const __m256d ma = _mm256_add_pd(a, magic), mb = _mm256_add_pd(b, magic);
    const __m256d na = _mm256_sub_pd(ma, magic), nb = _mm256_sub_pd(mb, magic);
    __m128i vl = _mm_sub_epi32(LowHalves(ma), LowHalves(_mm256_cmp_pd(na, a, _CMP_LT_OQ)));
    __m128i vr = _mm_add_epi32(LowHalves(mb), LowHalves(_mm256_cmp_pd(nb, b, _CMP_GT_OQ)));
    const __m128i thin = _mm_cmpgt_epi32(vl, vr);
    vl = _mm_blendv_epi8(vl, centre, thin);
    vr = _mm_blendv_epi8(vr, centre, thin);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(l + i), vl);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r + i), vr);
  }
}

// The same eight rows at a time, for processors with AVX-512, whose square
// root of eight lanes takes no longer than of four. Writes count rounded
// up to a multiple of eight.
// (GCC 12 warns of the deliberately undefined source its AVX-512 headers
// give fully written results; nothing undefined is read.)
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <bool kClamp>
[[gnu::target("avx512f,avx512vl")]] void SpanRows8(double y0, double cx_, double rx_, double inv_ry_,
                                                 double x_lo, double x_hi, std::int32_t centre_x,
                                                 int count, std::int32_t* l, std::int32_t* r) {
  const __m256i centre = _mm256_set1_epi32(centre_x);
  const __m512d cx = _mm512_set1_pd(cx_), rx = _mm512_set1_pd(rx_), inv_ry = _mm512_set1_pd(inv_ry_);
  const __m512d lo = _mm512_set1_pd(x_lo), hi = _mm512_set1_pd(x_hi), one = _mm512_set1_pd(1.0);
  const __m512d zero = _mm512_setzero_pd(), eight = _mm512_set1_pd(8.0), dy0 = _mm512_set1_pd(y0);
  const __m512d magic = _mm512_set1_pd(0x1.8p52);
  const __m256i one32 = _mm256_set1_epi32(1);
  __m512d k = _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0);
  for (int i = 0; i < count; i += 8, k = _mm512_add_pd(k, eight)) {
    const __m512d q = _mm512_mul_pd(_mm512_add_pd(dy0, k), inv_ry);
    const __m512d t = _mm512_max_pd(_mm512_sub_pd(one, _mm512_mul_pd(q, q)), zero);
    const __m512d half = _mm512_mul_pd(rx, _mm512_sqrt_pd(t));
    __m512d a = _mm512_sub_pd(cx, half), b = _mm512_add_pd(cx, half);
    if constexpr (kClamp) {
      a = _mm512_max_pd(_mm512_min_pd(a, hi), lo);
      b = _mm512_max_pd(_mm512_min_pd(b, hi), lo);
    }
    const __m512d ma = _mm512_add_pd(a, magic), mb = _mm512_add_pd(b, magic);
    const __m512d na = _mm512_sub_pd(ma, magic), nb = _mm512_sub_pd(mb, magic);
    // The nearest whole numbers from the low halves, one up / one down as
    // in SpanRows4.
    const __m256i la = _mm512_cvtepi64_epi32(_mm512_castpd_si512(ma));
    const __m256i lb = _mm512_cvtepi64_epi32(_mm512_castpd_si512(mb));
    __m256i vl = _mm256_mask_add_epi32(la, _mm512_cmp_pd_mask(na, a, _CMP_LT_OQ), la, one32);
    __m256i vr = _mm256_mask_sub_epi32(lb, _mm512_cmp_pd_mask(nb, b, _CMP_GT_OQ), lb, one32);
    const __mmask8 thin = _mm256_cmpgt_epi32_mask(vl, vr);
    vl = _mm256_mask_mov_epi32(vl, thin, centre);
    vr = _mm256_mask_mov_epi32(vr, thin, centre);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(l + i), vl);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + i), vr);
  }
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

#if defined(__SSE2__)
// x86's minimum and maximum of two lanes (the second operand where either
// is NaN). WebAssembly has them as single instructions with the operands
// swapped; its SSE2 header builds them from a comparison and a select.
[[gnu::always_inline]] inline __m128d MinPd(__m128d a, __m128d b) {
#if defined(__wasm_simd128__)
  return (__m128d)wasm_f64x2_pmin((v128_t)b, (v128_t)a);
#else
  return _mm_min_pd(a, b);
#endif
}
[[gnu::always_inline]] inline __m128d MaxPd(__m128d a, __m128d b) {
#if defined(__wasm_simd128__)
  return (__m128d)wasm_f64x2_pmax((v128_t)b, (v128_t)a);
#else
  return _mm_max_pd(a, b);
#endif
}
#endif

// The rows of an ellipse's pixel set, one span per row.
class EllipseRows {
 public:
  // `lanes`: how many rows Spans() may compute at a time.
  EllipseRows(double cx, double cy, double rx, double ry, int width, int height, lanes::Width lanes)
      : cx_(cx),
        cy_(cy),
        rx_(rx),
        ry_(ry),
        inv_ry_(ry > 0 ? 1.0 / ry : 0.0),
        x_lo_(-4.0),
        x_hi_(width + 4.0),
        lanes_(lanes) {
    // Rows and columns are clamped to a few pixels beyond the surface: far
    // enough that the outline test of the visible rows is unchanged.
    const double y_lo = -4.0, y_hi = height + 4.0;
    centre_x_ = FloorIn(cx + 0.5, x_lo_, x_hi_);
    top_ = CeilIn(cy - ry, y_lo, y_hi);
    bottom_ = FloorIn(cy + ry, y_lo, y_hi);
    if (top_ > bottom_) {  // no pixel row within the extent: the centre's row
      flat_ = true;
      top_ = bottom_ = FloorIn(cy + 0.5, y_lo, y_hi);
    }
    // Every row's ends lie between cx - rx and cx + rx as rounded (the
    // half-width never exceeds rx, and rounding is monotone), so when those
    // lie within the clamp no row needs clamping.
    unclamped_ = cx - rx >= x_lo_ && cx + rx <= x_hi_;
  }
  std::int64_t top() const { return top_; }
  std::int64_t bottom() const { return bottom_; }
  // Whether every row lies within columns 0 .. width - 1 (thin rows too:
  // the pixel under the centre lies between the ends).
  bool WithinColumns(int width) const { return cx_ - rx_ >= 0 && cx_ + rx_ <= width - 1; }
  // Whether no row reaches columns 0 .. width - 1: every row lies within
  // cx -+ rx as rounded, or is the pixel under the centre.
  bool BesideColumns(int width) const {
    return (cx_ + rx_ < 0 && centre_x_ < 0) || (cx_ - rx_ > width - 1 && centre_x_ > width - 1);
  }

  // The spans [l[k], r[k]] of the rows y_first + k, k < count, all within
  // top() .. bottom(). Row y spans the pixel centres within
  //   cx -+ rx * sqrt(1 - ((y - cy) * (1 / ry))^2),
  // or the pixel under cx alone when no centre is (decided in the lanes,
  // as each row is made). The rows are independent,
  // so they are computed two at a time in SIMD registers (the same IEEE
  // operations as one at a time, so the same pixels; four at a time with
  // AVX2, eight with AVX-512); l and r must have room for count rounded up
  // to a multiple of eight.
  void Spans(std::int64_t y_first, int count, std::int32_t* l, std::int32_t* r) const {
    if (flat_ || ry_ == 0) {  // the single row, across the full width
      for (int k = 0; k < count; ++k) Span(rx_, l[k], r[k]);
      return;
    }
    const double y0 = static_cast<double>(y_first) - cy_;
#if defined(__SSE2__)
    const __m128d cx = _mm_set1_pd(cx_), rx = _mm_set1_pd(rx_), inv_ry = _mm_set1_pd(inv_ry_);
    const __m128d lo = _mm_set1_pd(x_lo_), hi = _mm_set1_pd(x_hi_), one = _mm_set1_pd(1.0);
    const __m128d zero = _mm_setzero_pd(), two = _mm_set1_pd(2.0), dy0 = _mm_set1_pd(y0);
    // The two 64-bit comparison masks as two 32-bit ones.
    auto low_halves = [](__m128d m) {
      return _mm_shuffle_epi32(_mm_castpd_si128(m), _MM_SHUFFLE(2, 0, 2, 0));
    };
    // Clamped when needed (no NaN can occur here), then ceil and floor from
    // the nearest whole number: adding 1.5 * 2^52 rounds a value this small
    // to it and leaves it in the low 32 bits, and subtracting again gives it
    // as a double to compare with. No conversion instruction: WebAssembly
    // engines convert one lane at a time, with range checks.
    const __m128d magic = _mm_set1_pd(0x1.8p52);
    const auto centre_x = static_cast<std::int32_t>(centre_x_);
    const __m128i centre = _mm_set1_epi32(centre_x);
    auto rows = [&](auto clamp) {
      __m128d k = _mm_set_pd(1.0, 0.0);
      for (int i = 0; i < count; i += 2, k = _mm_add_pd(k, two)) {
        const __m128d q = _mm_mul_pd(_mm_add_pd(dy0, k), inv_ry);
        const __m128d t = MaxPd(_mm_sub_pd(one, _mm_mul_pd(q, q)), zero);
        const __m128d half = _mm_mul_pd(rx, _mm_sqrt_pd(t));
        __m128d a = _mm_sub_pd(cx, half), b = _mm_add_pd(cx, half);
        if constexpr (decltype(clamp)::value) {
          a = MaxPd(MinPd(a, hi), lo);
          b = MaxPd(MinPd(b, hi), lo);
        }
        const __m128d ma = _mm_add_pd(a, magic), mb = _mm_add_pd(b, magic);
        const __m128d na = _mm_sub_pd(ma, magic), nb = _mm_sub_pd(mb, magic);
        // One up where the nearest lies below a, one down where it lies above b.
        __m128i vl = _mm_sub_epi32(low_halves(ma), low_halves(_mm_cmplt_pd(na, a)));
        __m128i vr = _mm_add_epi32(low_halves(mb), low_halves(_mm_cmpgt_pd(nb, b)));
        // Rows too thin for a pixel centre get the pixel under the centre.
        const __m128i thin = _mm_cmpgt_epi32(vl, vr);
        vl = _mm_or_si128(_mm_andnot_si128(thin, vl), _mm_and_si128(thin, centre));
        vr = _mm_or_si128(_mm_andnot_si128(thin, vr), _mm_and_si128(thin, centre));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(l + i), vl);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(r + i), vr);
      }
    };
#if GC_AVX2_LANES
    if (lanes_ == lanes::Width::kWidest && lanes::HasAvx512()) {
      if (unclamped_) SpanRows8<false>(y0, cx_, rx_, inv_ry_, x_lo_, x_hi_, centre_x, count, l, r);
      else SpanRows8<true>(y0, cx_, rx_, inv_ry_, x_lo_, x_hi_, centre_x, count, l, r);
    } else if (lanes_ == lanes::Width::kWidest && lanes::HasAvx2()) {
      if (unclamped_) SpanRows4<false>(y0, cx_, rx_, inv_ry_, x_lo_, x_hi_, centre_x, count, l, r);
      else SpanRows4<true>(y0, cx_, rx_, inv_ry_, x_lo_, x_hi_, centre_x, count, l, r);
    } else if (unclamped_) {
      rows(std::false_type{});
    } else {
      rows(std::true_type{});
    }
#else
    if (unclamped_) rows(std::false_type{}); else rows(std::true_type{});
#endif
#else
    for (int k = 0; k < count; ++k) {
      const double q = (y0 + k) * inv_ry_;
      const double t = 1.0 - q * q;
      Span(rx_ * std::sqrt(t > 0 ? t : 0.0), l[k], r[k]);
    }
#endif
  }

  static constexpr int kChunk = 128;

 private:
  void Span(double half, std::int32_t& l, std::int32_t& r) const {
    l = static_cast<std::int32_t>(CeilIn(cx_ - half, x_lo_, x_hi_));
    r = static_cast<std::int32_t>(FloorIn(cx_ + half, x_lo_, x_hi_));
    if (l > r) l = r = static_cast<std::int32_t>(centre_x_);  // too thin for a pixel centre
  }

  double cx_, cy_, rx_, ry_, inv_ry_, x_lo_, x_hi_;
  [[maybe_unused]] lanes::Width lanes_;  // read only where wider vectors exist
  std::int64_t centre_x_;
  bool flat_ = false, unclamped_ = false;
  std::int64_t top_, bottom_;
};

bool ValidEllipse(double cx, double cy, double rx, double ry) {
  return std::isfinite(cx) && std::isfinite(cy) && std::isfinite(rx) && std::isfinite(ry) &&
         rx >= 0 && ry >= 0;
}

// Slides down a chunk's spans, kept at index y - first + 1 with a row
// either side: row k's span [vl, vr] and its interior [fl, fr] (empty when
// fl > fr), which is its span less one pixel at either end, within the
// spans of the rows above and below. With `kClip` both are clipped to
// columns 0 .. last_x, and Next() says false when nothing of the row is on
// the surface.
class RowWindow {
 public:
  RowWindow(const std::int32_t* l, const std::int32_t* r, std::int32_t last_x)
      : l_(l), r_(r), last_x_(last_x), l_above_(l[0]), r_above_(r[0]), l_here_(l[1]), r_here_(r[1]) {}
  template <bool kClip>
  [[gnu::always_inline]] bool Next(int k, std::int32_t& vl, std::int32_t& vr, std::int32_t& fl,
                                   std::int32_t& fr) {
    const std::int32_t l_below = l_[k + 1], r_below = r_[k + 1];
    fl = std::max(l_here_ + 1, std::max(l_above_, l_below));
    fr = std::min(r_here_ - 1, std::min(r_above_, r_below));
    vl = l_here_, vr = r_here_;
    l_above_ = l_here_, r_above_ = r_here_, l_here_ = l_below, r_here_ = r_below;
    if constexpr (kClip) {
      vl = std::max(vl, 0);
      vr = std::min(vr, last_x_);
      if (vl > vr) return false;
      fl = std::max(fl, vl);
      fr = std::min(fr, vr);
    }
    return true;
  }

 private:
  const std::int32_t *l_, *r_;
  std::int32_t last_x_, l_above_, r_above_, l_here_, r_here_;
};

#if GC_AVX2_LANES
// (GCC 12 warns as for SpanRows8.)
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Sixteen pixels from p on, lane i in `fill` when a <= i - at <= b and in
// `outline` otherwise; only the lanes in `mask` are written.
[[gnu::target("avx512f"), gnu::always_inline]] inline void Store16(std::uint32_t* p, std::int32_t at,
                                                                   __mmask16 mask, __m512i a, __m512i b,
                                                                   __m512i outline, __m512i fill) {
  const __m512i i = _mm512_add_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                     _mm512_set1_epi32(at));
  const __mmask16 in = _mm512_cmpge_epi32_mask(i, a) & _mm512_cmple_epi32_mask(i, b);
  _mm512_mask_storeu_epi32(p + at, mask, _mm512_mask_mov_epi32(outline, in, fill));
}

// A row of w >= 1 pixels from p on, pixel i in `fill` when a <= i <= b.
[[gnu::target("avx512f"), gnu::always_inline]] inline void Row16(std::uint32_t* p, std::int32_t w,
                                                                 std::int32_t a, std::int32_t b,
                                                                 __m512i outline, __m512i fill) {
  const __m512i av = _mm512_set1_epi32(a), bv = _mm512_set1_epi32(b);
  if (w <= 16) {
    Store16(p, 0, static_cast<__mmask16>((1u << w) - 1), av, bv, outline, fill);
    return;
  }
  for (std::int32_t at = 0; at < w - 16; at += 16) Store16(p, at, 0xFFFF, av, bv, outline, fill);
  Store16(p, w - 16, 0xFFFF, av, bv, outline, fill);
}

// A chunk's n rows of a filled figure (spans as RowWindow takes them; `row`
// is the row before the first), for processors with AVX-512: each row is
// written 16 pixels a store, the colour chosen lane by lane, the last store
// of a longer row overlapping the one before. A row of up to 16 pixels is
// one masked store, and no row branches on its size, where a row's several
// short fills in two colours kept more stores waiting for their memory
// (the discs took a quarter longer that way). The same pixels in the same
// colours as the span in `c` with the interior over it in `inside`.
template <bool kClip>
[[gnu::target("avx512f")]] void FilledRows16(const std::int32_t* l, const std::int32_t* r, int n,
                                             std::uint32_t* row, std::ptrdiff_t stride, std::int32_t last_x,
                                             std::uint32_t c, std::uint32_t inside) {
  const __m512i outline = _mm512_set1_epi32(static_cast<int>(c));
  const __m512i fill = _mm512_set1_epi32(static_cast<int>(inside));
  // The interior is taken from the span's first pixel, brought within
  // [-1, width] (a neighbour beyond the figure leaves fl or fr far out).
  if (n < 8) {
    // A few rows one by one: the vectors below would wait for the spans
    // just stored.
    RowWindow window(l, r, last_x);
    for (int k = 1; k <= n; ++k) {
      row += stride;
      std::int32_t vl, vr, fl, fr;
      if (window.Next<kClip>(k, vl, vr, fl, fr))
        Row16(row + vl, vr - vl + 1, std::min(fl, vr + 1) - vl, std::max(fr, vl - 1) - vl, outline, fill);
    }
    return;
  }
  // Sixteen rows at a time: their spans, widths and interiors as vectors
  // first, then the rows' stores.
  const __m512i one = _mm512_set1_epi32(1);
  std::int32_t from[16], width[16], a[16], b[16];
  for (int k = 1; k <= n; k += 16) {
    const __mmask16 rows = static_cast<__mmask16>(n - k >= 15 ? 0xFFFF : (1u << (n - k + 1)) - 1);
    const __m512i l_above = _mm512_maskz_loadu_epi32(rows, l + k - 1);
    const __m512i l_here = _mm512_maskz_loadu_epi32(rows, l + k);
    const __m512i l_below = _mm512_maskz_loadu_epi32(rows, l + k + 1);
    const __m512i r_above = _mm512_maskz_loadu_epi32(rows, r + k - 1);
    const __m512i r_here = _mm512_maskz_loadu_epi32(rows, r + k);
    const __m512i r_below = _mm512_maskz_loadu_epi32(rows, r + k + 1);
    const __m512i fl = _mm512_max_epi32(_mm512_add_epi32(l_here, one), _mm512_max_epi32(l_above, l_below));
    const __m512i fr = _mm512_min_epi32(_mm512_sub_epi32(r_here, one), _mm512_min_epi32(r_above, r_below));
    __m512i vl = l_here, vr = r_here;
    if constexpr (kClip) {  // a row clipped away gets no width
      vl = _mm512_max_epi32(vl, _mm512_setzero_si512());
      vr = _mm512_min_epi32(vr, _mm512_set1_epi32(last_x));
    }
    _mm512_storeu_si512(from, vl);
    _mm512_storeu_si512(width, _mm512_add_epi32(_mm512_sub_epi32(vr, vl), one));
    _mm512_storeu_si512(a, _mm512_sub_epi32(_mm512_min_epi32(fl, _mm512_add_epi32(vr, one)), vl));
    _mm512_storeu_si512(b, _mm512_sub_epi32(_mm512_max_epi32(fr, _mm512_sub_epi32(vl, one)), vl));
    const int count = std::min(16, n - k + 1);
    for (int j = 0; j < count; ++j) {
      row += stride;
      if (!kClip || width[j] > 0) Row16(row + from[j], width[j], a[j], b[j], outline, fill);
    }
  }
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// The rows y_from .. y_to of the figure on the surface, in chunks of up to
// kChunk: calls chunk(l, r, first, n) for each, l and r holding the spans
// of its rows first .. first + n - 1 and one more either side at index
// y - first + 1 (a row beyond the figure gets an empty span, which leaves
// its neighbour no interior), as RowWindow takes them.
template <typename Chunk>
[[gnu::always_inline]] inline void EllipseChunks(const EllipseRows& rows, const Surface& s, Chunk&& chunk) {
  const std::int64_t y_from = std::max<std::int64_t>(rows.top(), 0);
  const std::int64_t y_to = std::min<std::int64_t>(rows.bottom(), s.height - 1);
  constexpr int kChunk = EllipseRows::kChunk;
  // Spans() may write up to seven entries more.
  constexpr int kSize = kChunk + 16;
  std::int32_t l[kSize], r[kSize];
  constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
  for (std::int64_t first = y_from; first <= y_to; first += kChunk) {
    const std::int64_t last = std::min<std::int64_t>(first + kChunk - 1, y_to);
    const int n = static_cast<int>(last - first + 1);
    const std::int64_t lo = std::max(first - 1, rows.top()), hi = std::min(last + 1, rows.bottom());
    rows.Spans(lo, static_cast<int>(hi - lo + 1), l + (lo - first + 1), r + (lo - first + 1));
    if (lo > first - 1) l[0] = kNone, r[0] = -kNone;
    if (hi < last + 1) l[n + 1] = kNone, r[n + 1] = -kNone;
    chunk(static_cast<const std::int32_t*>(l), static_cast<const std::int32_t*>(r), first, n);
  }
}

// Calls emit(row, y, vl, vr, fl, fr) for each visible row with pixels on
// the surface: `row` its first pixel, its span [vl, vr] clipped to the
// surface (never empty), and its interior [fl, fr] (empty when fl > fr)
// clipped to that span, the interior being the pixels whose 4-neighbours are
// all in the set; the outline is the rest. `clip` when some row may reach
// beyond the surface's columns.
template <bool kClip, typename Emit>
void EllipseRowsOn(const EllipseRows& rows, const Surface& s, Emit emit) {
  const std::int32_t last_x = s.width - 1;
  const std::ptrdiff_t stride = s.stride;
  // Everything inlined into this function: the loop's values stay in locals
  // (`emit` too, taken by value), which the pixel stores cannot alias. (A
  // closure called from a function of its own kept them in memory and made
  // mode 8's outlines 5-7% slower.)
  EllipseChunks(rows, s, [&](const std::int32_t* l, const std::int32_t* r, std::int64_t first, int n) {
    std::uint32_t* row = s.Row(static_cast<int>(first)) - stride;
    RowWindow window(l, r, last_x);
    for (int k = 1; k <= n; ++k) {
      row += stride;
      std::int32_t vl, vr, fl, fr;
      if (window.Next<kClip>(k, vl, vr, fl, fr)) emit(row, first + k - 1, vl, vr, fl, fr);
    }
  });
}

// The same, choosing the unclipped pass when every row is within the
// surface's columns (no row reaches beyond cx -+ rx, as rounded).
template <typename Emit>
void ForEachEllipseRow(const EllipseRows& rows, const Surface& s, Emit&& emit) {
  if (rows.WithinColumns(s.width)) EllipseRowsOn<false>(rows, s, emit);
  else EllipseRowsOn<true>(rows, s, emit);
}

}  // namespace

void Painter::FilledEllipse(double cx, double cy, double rx, double ry, std::uint32_t c,
                            std::uint32_t inside) const {
  if (!ValidEllipse(cx, cy, rx, ry) || s_.width <= 0 || s_.height <= 0) return;
  const EllipseRows rows(cx, cy, rx, ry, s_.width, s_.height, lanes_);
  if (rows.BesideColumns(s_.width)) return;
#if GC_AVX2_LANES
  // With AVX-512, each row whole in 16-pixel stores of both colours. (The
  // same for outlines alone, two short masked stores a row, made mode 8's
  // outlines 7-10% slower than OutlinedEllipse's fills.)
  if (lanes_ == lanes::Width::kWidest && lanes::HasAvx512()) {
    const bool clip = !rows.WithinColumns(s_.width);
    const std::int32_t last_x = s_.width - 1;
    const std::ptrdiff_t stride = s_.stride;
    EllipseChunks(rows, s_, [&](const std::int32_t* l, const std::int32_t* r, std::int64_t first, int n) {
      std::uint32_t* row = s_.Row(static_cast<int>(first)) - stride;
      if (clip)
        FilledRows16<true>(l, r, n, row, stride, last_x, c, inside);
      else
        FilledRows16<false>(l, r, n, row, stride, last_x, c, inside);
    });
    return;
  }
#endif
  // Each row comes clipped, with its interior; it is written with at most
  // two or three fills.
  ForEachEllipseRow(rows, s_, [c, inside](std::uint32_t* row, std::int64_t, std::int32_t vl,
                                          std::int32_t vr, std::int32_t fl, std::int32_t fr) {
#if defined(__SSE2__)
    // Most rows: outline pieces of at most four pixels at either end of a
    // row at least four wide. Four outline pixels at each end, then the
    // interior over them.
    if (fl <= fr && fl - vl <= 4 && vr - fr <= 4 && vr - vl >= 3) {
      const __m128i v = _mm_set1_epi32(static_cast<int>(c));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + vl), v);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + vr - 3), v);
      FillPixels(row + fl, static_cast<std::size_t>(fr - fl + 1), inside);
      return;
    }
#endif
    // The whole row in the outline colour, the interior over it.
    FillPixels(row + vl, static_cast<std::size_t>(vr - vl + 1), c);
    if (fl <= fr) FillPixels(row + fl, static_cast<std::size_t>(fr - fl + 1), inside);
  });
}

void Painter::OutlinedEllipse(double cx, double cy, double rx, double ry, std::uint32_t c) const {
  if (!ValidEllipse(cx, cy, rx, ry) || s_.width <= 0 || s_.height <= 0) return;
  const EllipseRows rows(cx, cy, rx, ry, s_.width, s_.height, lanes_);
  if (rows.BesideColumns(s_.width)) return;
  ForEachEllipseRow(rows, s_, [c](std::uint32_t* row, std::int64_t, std::int32_t vl,
                                  std::int32_t vr, std::int32_t fl, std::int32_t fr) {
    if (fl > fr) {  // no interior on the surface: all of it is outline
      FillPixels(row + vl, static_cast<std::size_t>(vr - vl + 1), c);
      return;
    }
    // At most two outline pieces, left and right of the interior.
    if (vl < fl) FillPixels(row + vl, static_cast<std::size_t>(fl - vl), c);
    if (fr < vr) FillPixels(row + fr + 1, static_cast<std::size_t>(vr - fr), c);
  });
}

void Painter::EllipseArc(double cx, double cy, double rx, double ry, double start, double end,
                         std::uint32_t c) const {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  constexpr double kTurn = 2 * std::numbers::pi;
  // Equal magnitudes reduce alike: the complete outline, without reducing.
  if (std::fabs(start) == std::fabs(end)) {
    OutlinedEllipse(cx, cy, rx, ry, c);
    return;
  }
  const double s = std::fmod(std::fabs(start), kTurn), e = std::fmod(std::fabs(end), kTurn);
  if (s == e || std::fabs(std::fabs(end) - std::fabs(start)) >= kTurn) {
    OutlinedEllipse(cx, cy, rx, ry, c);
    return;
  }
  if (!ValidEllipse(cx, cy, rx, ry) || s_.width <= 0 || s_.height <= 0) return;
  // The rule: a pixel belongs when its angle a, atan2 of its offset from the
  // centre taken to [0, 2 pi), lies from s counter-clockwise to e.
  auto by_angle = [&](double dx, double dy) {
    double a = cr::atan2(dy, dx);
    if (a < 0) a += kTurn;
    return s < e ? (a >= s && a <= e) : (a >= s || a <= e);
  };
  // The same decision by geometry: on which side of the rays at s and e the
  // offset lies, by cross products with their directions. Where the offset
  // is clearly off both rays (by far more than any rounding of atan2, sin,
  // cos or the products), the sides decide exactly as the angles would;
  // only offsets almost on a ray, on the direction of angle 0 (where the
  // angle wraps), or at the centre itself are left to the angle rule. A
  // sweep within a hair of half a turn is left to it whole.
  const double sx = cr::cos(s), sy = cr::sin(s), ex = cr::cos(e), ey = cr::sin(e);
  const double sweep = s < e ? e - s : e - s + kTurn;
  constexpr double kHair = 1e-9;  // radians: rounding is below 1e-14
  const bool narrow = sweep <= std::numbers::pi;
  const bool by_sides = std::fabs(sweep - std::numbers::pi) > kHair;
  auto within = [&](std::int64_t x, std::int64_t y) {
    const double dx = static_cast<double>(x) - cx, dy = -(static_cast<double>(y) - cy);
    if (by_sides) {
      const double margin = kHair * (std::fabs(dx) + std::fabs(dy));
      const double after_start = sx * dy - sy * dx;  // > 0: counter-clockwise of s
      const double before_end = dx * ey - dy * ex;   // > 0: clockwise of e
      const bool clear = margin > 0 && std::fabs(after_start) > margin &&
                         std::fabs(before_end) > margin && !(dx > 0 && std::fabs(dy) <= margin);
      if (clear) return narrow ? (after_start > 0 && before_end > 0)
                               : (after_start > 0 || before_end > 0);
    }
    return by_angle(dx, dy);
  };
  auto piece = [&](std::int64_t y, std::int64_t l, std::int64_t r) {
    l = std::max<std::int64_t>(l, 0);
    r = std::min<std::int64_t>(r, s_.width - 1);
    for (std::int64_t x = l; x <= r; ++x)
      if (within(x, y)) Dot(x, y, c);
  };
  const EllipseRows rows(cx, cy, rx, ry, s_.width, s_.height, lanes_);
  ForEachEllipseRow(rows, s_,
                    [&](std::uint32_t*, std::int64_t y, std::int64_t vl, std::int64_t vr, std::int64_t fl,
                        std::int64_t fr) {
                      if (fl > fr) {
                        piece(y, vl, vr);
                      } else {
                        piece(y, vl, fl - 1);
                        piece(y, fr + 1, vr);
                      }
                    });
}

// ---------------------------------------------------------------- Text ----

void Painter::MonoBitmap(std::int64_t left, std::int64_t top, const std::uint8_t* bits, int pitch,
                         int width, int rows, std::uint32_t c) const noexcept {
  const std::int64_t x_from = std::max<std::int64_t>(0, -left);
  const std::int64_t x_to = std::min<std::int64_t>(width, s_.width - left);  // exclusive
  if (x_from >= x_to) return;
  for (int row = 0; row < rows; ++row) {
    const std::int64_t y = top + row;
    if (y < 0 || y >= s_.height) continue;
    const std::uint8_t* in = bits + static_cast<std::ptrdiff_t>(row) * pitch;
    std::uint32_t* out = s_.Row(static_cast<int>(y));
    for (std::int64_t x = x_from; x < x_to; ++x)
      if (in[x >> 3] & (0x80 >> (x & 7))) out[left + x] = c;
  }
}

}  // namespace gc
