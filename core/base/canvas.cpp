#include "core/base/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "core/base/math/lanes.h"
#if GC_AVX2_LANES
#include <immintrin.h>
#endif

#include "core/base/circle_radii.h"
#include "core/base/shaped_text.h"
#include "core/base/text.h"

namespace gc {

namespace {

#if GC_AVX2_LANES
// IndicesOf four points at a time, for a surface of fewer than 2^31 pixels
// (indices in 32-bit lanes); returns how many it did, a multiple of four.
[[gnu::target("avx2")]] int IndicesOf4(const float* x, const float* y, int n, int width, int height,
                                     std::int64_t* at) {
  const __m256d half = _mm256_set1_pd(0.5), zero = _mm256_setzero_pd();
  const __m256d w = _mm256_set1_pd(width), h = _mm256_set1_pd(height);
  const __m128i w32 = _mm_set1_epi32(width);
  const __m256i outside = _mm256_set1_epi64x(-1);
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m256d vx = _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(x + k)), half);
    const __m256d vy = _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(y + k)), half);
    const __m256d in = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(vx, zero, _CMP_GE_OQ), _mm256_cmp_pd(vx, w, _CMP_LT_OQ)),
        _mm256_and_pd(_mm256_cmp_pd(vy, zero, _CMP_GE_OQ), _mm256_cmp_pd(vy, h, _CMP_LT_OQ)));
    // Points outside are converted from 0, never from out of range.
    const __m128i px = _mm256_cvttpd_epi32(_mm256_and_pd(vx, in));
    const __m128i py = _mm256_cvttpd_epi32(_mm256_and_pd(vy, in));
    const __m256i index = _mm256_cvtepi32_epi64(_mm_add_epi32(_mm_mullo_epi32(py, w32), px));
    const __m256i out = _mm256_blendv_epi8(outside, index, _mm256_castpd_si256(in));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + k), out);
  }
  return k;
}
#endif

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

void Canvas::SetBackColor(Colour c) {
  back_ = c;
  Cls();
}

void Canvas::Cls() { std::fill(pixels_.begin(), pixels_.end(), Pixel(back_)); }

void Canvas::IndicesOf(const float* x, const float* y, int n, std::int64_t* at) const {
  // Pixel floor(c + 0.5) lies in [0, size) exactly when c + 0.5 does (never
  // for NaN), and there floor is truncation: no clamping, no correction.
  const double w = width_, h = height_;
  int k = 0;
#if GC_AVX2_LANES
  if (lanes::HasAvx2() && static_cast<std::int64_t>(width_) * height_ <= INT32_MAX)
    k = IndicesOf4(x, y, n, width_, height_, at);
#endif
#if defined(__wasm__)
  // WebAssembly's conversions to integers come with range checks; whole
  // numbers below 2^52 are read off the bits of their sum with 2^52
  // instead, and the floors come from the engine's own instruction.
  if (static_cast<std::int64_t>(width_) * height_ <= INT32_MAX) {
    const auto bits = [](double v) { return __builtin_bit_cast(std::int64_t, v); };
    for (; k < n; ++k) {
      const double vx = static_cast<double>(x[k]) + 0.5, vy = static_cast<double>(y[k]) + 0.5;
      const bool inside = vx >= 0 && vx < w && vy >= 0 && vy < h;
      const double index = __builtin_floor(vy) * w + __builtin_floor(vx);  // exact when inside
      at[k] = inside ? bits(index + kTwo52) - bits(kTwo52) : -1;
    }
  }
#endif
  for (; k < n; ++k) {
    const double vx = static_cast<double>(x[k]) + 0.5, vy = static_cast<double>(y[k]) + 0.5;
    const bool inside = vx >= 0 && vx < w && vy >= 0 && vy < h;
    at[k] = inside ? static_cast<std::int64_t>(vy) * width_ + static_cast<std::int64_t>(vx) : -1;
  }
}

void Canvas::Line(float x1, float y1, float x2, float y2, Colour c) {
  painter().Line(x1, y1, x2, y2, Pixel(c));
}

void Canvas::LinesFrom(float x, float y, const float* ex, const float* ey, int count, Colour c) {
  constexpr int kBatch = 16;  // the ends in double, a few at a time
  double dx[kBatch], dy[kBatch];
  for (int first = 0; first < count; first += kBatch) {
    const int n = count - first < kBatch ? count - first : kBatch;
    for (int k = 0; k < n; ++k) dx[k] = ex[first + k], dy[k] = ey[first + k];
    painter().LinesFrom(x, y, dx, dy, n, Pixel(c));
  }
}

void Canvas::Box(float x1, float y1, float x2, float y2, Colour c) {
  const std::optional<std::uint32_t> fill =
      fill_style == FillStyle::Solid ? std::optional(Pixel(fill_color)) : std::nullopt;
  painter().Box(x1, y1, x2, y2, Pixel(c), fill);
}

void Canvas::Circle(float x, float y, float radius, Colour c, float aspect) {
  double rx, ry;
  if (!CircleRadii(radius, aspect, rx, ry)) return;
  const std::optional<std::uint32_t> fill =
      fill_style == FillStyle::Solid ? std::optional(Pixel(fill_color)) : std::nullopt;
  painter().Ellipse(x, y, rx, ry, Pixel(c), fill);
}

void Canvas::Arc(float x, float y, float radius, Colour c, float start, float end, float aspect) {
  double rx, ry;
  if (!CircleRadii(radius, aspect, rx, ry)) return;
  painter().EllipseArc(x, y, rx, ry, start, end, Pixel(c));
}

void Canvas::Print(std::string_view text) {
  std::int64_t left, top;
  if (PixelOf(current_x, left) && PixelOf(current_y, top))
    DrawText(painter(), left, top, font_size, text, Pixel(fore_color));
  current_x = 0;
  current_y = static_cast<float>(static_cast<double>(current_y) + MetricsFor(font_size).height);
}

void Canvas::Print(const ShapedLine& line) {
  std::int64_t left, top;
  if (PixelOf(current_x, left) && PixelOf(current_y, top)) DrawShaped(painter(), left, top, line, Pixel(fore_color));
  current_x = 0;
  current_y = static_cast<float>(static_cast<double>(current_y) + MetricsFor(font_size).height);
}

}  // namespace gc
