#include "core/base/scaled_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if GC_SCAN_AHEAD
#include <thread>
#endif

#include "core/base/math/atan.h"
#include "core/base/circle_radii.h"
#include "core/base/shaped_text.h"
#include "core/base/text.h"

namespace gc {

namespace {

std::uint32_t Pixel(Colour c) { return static_cast<std::uint32_t>(c) & 0xFFFFFFu; }

// The first whole number at or above v, within +-kFarPixel.
std::int64_t Ceil(double v) { return CeilIn(v, -kFarPixel, kFarPixel); }
std::int64_t Floor(double v) { return FloorIn(v, -kFarPixel, kFarPixel); }

// Pixels whose centres lie in [a, b): ceil(a) .. ceil(b) - 1.
struct Range {
  std::int64_t first, last;
};
Range HalfOpen(double a, double b) { return {Ceil(a), Ceil(b) - 1}; }

// An ellipse of thick::Ellipse, row by row: the span [l, r] of row y and
// its inside [il, ir] (empty when il > ir):
//   dy = y - cy, h = rx sqrt(max(0, 1 - (dy / ry)^2)) (rx alone for a flat
//   one: inv_ry 0), a row narrower than w (h < w / 2) w pixels from
//   ceil(cx - w / 2), else ceil(cx - h) .. floor(cx + h); the inside the
//   same with the inner radii ix, iy, within l + 1 .. r - 1, on the rows
//   with |dy| <= iy when there is one.
struct EllipseShape {
  double cx, cy, rx, inv_ry, half, ix, iy, inv_iy;
  std::int32_t w;
  bool has_inside;
};

// Rows first .. first + n - 1 into l, r, il, ir (room for n rounded up to
// even). Coordinates are clamped to +-kFarPixel, so each fits 32 bits.
// kInside: e.has_inside (without, il is r + 1 and ir is r).
template <bool kInside>
void ShapeRows(const EllipseShape& e, std::int64_t first, int n, std::int32_t* l, std::int32_t* r,
               std::int32_t* il, std::int32_t* ir) {
#if defined(__SSE2__)
  // Two rows at a time: lane by lane the same IEEE operations as the scalar
  // rule below, so the same spans. ceil and floor from the nearest whole
  // number: adding 1.5 * 2^52 rounds a clamped value to it and leaves it
  // in the low 32 bits; subtracting again gives it to compare with.
  const __m128d cx = _mm_set1_pd(e.cx), cy = _mm_set1_pd(e.cy), rx = _mm_set1_pd(e.rx);
  const __m128d inv_ry = _mm_set1_pd(e.inv_ry), half = _mm_set1_pd(e.half), ix = _mm_set1_pd(e.ix);
  const __m128d iy = _mm_set1_pd(e.iy), inv_iy = _mm_set1_pd(e.inv_iy);
  const __m128d one = _mm_set1_pd(1.0), zero = _mm_setzero_pd(), two = _mm_set1_pd(2.0);
  const __m128d lo = _mm_set1_pd(-kFarPixel), hi = _mm_set1_pd(kFarPixel), magic = _mm_set1_pd(0x1.8p52);
  const __m128d no_sign = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128i w_less_one = _mm_set1_epi32(e.w - 1), one_i = _mm_set1_epi32(1);
  // The 64-bit lanes' masks and whole numbers as two 32-bit ones.
  auto low_halves = [](__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 0, 2, 0)); };
  auto mask32 = [&](__m128d m) { return low_halves(_mm_castpd_si128(m)); };
  // v is never NaN: x86's and WebAssembly's minimum and maximum agree.
#if defined(__wasm_simd128__)
  auto clamp = [&](__m128d v) {
    return (__m128d)wasm_f64x2_pmax((v128_t)lo, (v128_t)wasm_f64x2_pmin((v128_t)hi, (v128_t)v));
  };
#else
  auto clamp = [&](__m128d v) { return _mm_max_pd(_mm_min_pd(v, hi), lo); };
#endif
  auto ceil32 = [&](__m128d v) {
    v = clamp(v);
    const __m128d m = _mm_add_pd(v, magic), nearest = _mm_sub_pd(m, magic);
    return _mm_sub_epi32(mask32(m), mask32(_mm_cmplt_pd(nearest, v)));
  };
  auto floor32 = [&](__m128d v) {
    v = clamp(v);
    const __m128d m = _mm_add_pd(v, magic), nearest = _mm_sub_pd(m, magic);
    return _mm_add_epi32(mask32(m), mask32(_mm_cmpgt_pd(nearest, v)));
  };
  auto select = [](__m128i m, __m128i a, __m128i b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); };
  auto max32 = [&](__m128i a, __m128i b) { return select(_mm_cmpgt_epi32(a, b), a, b); };
  auto min32 = [&](__m128i a, __m128i b) { return select(_mm_cmplt_epi32(a, b), a, b); };
  __m128d y = _mm_set_pd(static_cast<double>(first + 1), static_cast<double>(first));
  for (int k = 0; k < n; k += 2, y = _mm_add_pd(y, two)) {
    const __m128d dy = _mm_sub_pd(y, cy);
    const __m128d t = _mm_mul_pd(dy, inv_ry);
    const __m128d h = _mm_mul_pd(rx, _mm_sqrt_pd(_mm_max_pd(_mm_sub_pd(one, _mm_mul_pd(t, t)), zero)));
    const __m128d narrow = _mm_cmplt_pd(h, half);
    const __m128i vl = ceil32(_mm_sub_pd(cx, _mm_or_pd(_mm_and_pd(narrow, half), _mm_andnot_pd(narrow, h))));
    const __m128i vr = select(mask32(narrow), _mm_add_epi32(vl, w_less_one), floor32(_mm_add_pd(cx, h)));
    __m128i vil = _mm_add_epi32(vr, one_i), vir = vr;
    if constexpr (kInside) {
      const __m128d ti = _mm_mul_pd(dy, inv_iy);
      const __m128d ih = _mm_mul_pd(ix, _mm_sqrt_pd(_mm_max_pd(_mm_sub_pd(one, _mm_mul_pd(ti, ti)), zero)));
      const __m128i inside = mask32(_mm_cmple_pd(_mm_and_pd(dy, no_sign), iy));
      vil = select(inside, max32(ceil32(_mm_sub_pd(cx, ih)), _mm_add_epi32(vl, one_i)), vil);
      vir = select(inside, min32(floor32(_mm_add_pd(cx, ih)), _mm_sub_epi32(vr, one_i)), vir);
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(l + k), vl);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(r + k), vr);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(il + k), vil);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(ir + k), vir);
  }
#else
  for (int k = 0; k < n; ++k) {
    const double dy = static_cast<double>(first + k) - e.cy;
    const double t = dy * e.inv_ry;
    const double h = e.rx * std::sqrt(std::max(0.0, 1 - t * t));
    const bool narrow = h < e.half;
    const std::int64_t vl = Ceil(e.cx - (narrow ? e.half : h));
    const std::int64_t vr = narrow ? vl + e.w - 1 : Floor(e.cx + h);
    const double ti = dy * e.inv_iy;
    const double ih = e.ix * std::sqrt(std::max(0.0, 1 - ti * ti));
    const bool inside = kInside && std::fabs(dy) <= e.iy;
    l[k] = static_cast<std::int32_t>(vl), r[k] = static_cast<std::int32_t>(vr);
    il[k] = static_cast<std::int32_t>(inside ? std::max(Ceil(e.cx - ih), vl + 1) : vr + 1);
    ir[k] = static_cast<std::int32_t>(inside ? std::min(Floor(e.cx + ih), vr - 1) : vr);
  }
#endif
}

}  // namespace

namespace thick {

void Square(const Painter& p, double x, double y, double w, std::uint32_t c, std::int64_t y0) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const Range cols = HalfOpen(x - w / 2, x + w / 2), rows = HalfOpen(y - w / 2, y + w / 2);
  const std::int64_t top = std::max<std::int64_t>(rows.first, y0);
  const std::int64_t bottom = std::min<std::int64_t>(rows.last, y0 + p.height() - 1);
  for (std::int64_t r = top; r <= bottom; ++r) p.Span(r - y0, cols.first, cols.last, c);
}

void Line(const Painter& p, double x1, double y1, double x2, double y2, double w, std::uint32_t c,
          std::int64_t y0) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  const double dx = x2 - x1, dy = y2 - y1;
  const bool x_major = std::fabs(dx) >= std::fabs(dy);
  // Along the major axis, the pixels the squares' near edges sweep, from
  // the first square's to the last one's (the last square is not painted):
  // from pixel `start` towards `end`, without `end`.
  const double a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  const double da = x_major ? dx : dy, db = x_major ? dy : dx;
  if (da == 0) return;
  const double half = w / 2;
  const std::int64_t start = da > 0 ? Ceil(a1 - half) : Ceil(a1 + half) - 1;
  const std::int64_t end = da > 0 ? Ceil(a1 + da - half) : Ceil(a1 + da + half) - 1;
  if (start == end) return;
  // Across: w pixels from the first whose centre lies at or past the
  // line's position less half the width, at either end; the w one-pixel
  // lines between them lie side by side, one pixel each per step.
  const double slope = db / da;
  const auto across = [&](std::int64_t k) {
    return static_cast<double>(Ceil(b1 + (static_cast<double>(k) - a1) * slope - half));
  };
  // Whole numbers, so moving the rows to the painter's (by y0) is exact.
  const double shift = static_cast<double>(y0);
  const double from = across(start) - (x_major ? shift : 0), to = across(end) - (x_major ? shift : 0);
  const double a = static_cast<double>(start) - (x_major ? 0 : shift);
  const double b = static_cast<double>(end) - (x_major ? 0 : shift);
  for (int t = 0; t < static_cast<int>(w); ++t) {
    if (x_major) p.Line(a, from + t, b, to + t, c);
    else p.Line(from + t, a, to + t, b, c);
  }
}

void Box(const Painter& p, double x1, double y1, double x2, double y2, double w, std::uint32_t c,
         std::optional<std::uint32_t> fill, std::int64_t y0) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  const double half = w / 2;
  const Range cols = HalfOpen(std::min(x1, x2) - half, std::max(x1, x2) + half);
  const Range rows = HalfOpen(std::min(y1, y2) - half, std::max(y1, y2) + half);
  const std::int64_t band = static_cast<std::int64_t>(w);
  const std::int64_t top = std::max<std::int64_t>(rows.first, y0);
  const std::int64_t bottom = std::min<std::int64_t>(rows.last, y0 + p.height() - 1);
  for (std::int64_t r = top; r <= bottom; ++r) {
    const bool edge_row = r < rows.first + band || r > rows.last - band;
    const std::int64_t il = cols.first + band, ir = cols.last - band;
    if (edge_row || il > ir) {
      p.Span(r - y0, cols.first, cols.last, c);
      continue;
    }
    p.Span(r - y0, cols.first, il - 1, c);
    if (fill) p.Span(r - y0, il, ir, *fill);
    p.Span(r - y0, ir + 1, cols.last, c);
  }
}

void Ellipse(const Painter& p, double cx, double cy, double rx, double ry, double w, std::uint32_t c,
             std::optional<std::uint32_t> fill, std::optional<ArcAngles> arc, std::int64_t y0) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry) || rx < 0 ||
      ry < 0)
    return;
  const double half = w / 2;
  // Rows: those whose centres lie within the vertical radius, or the w rows
  // around the centre when fewer would (a thin ellipse keeps its width).
  const bool flat = ry < half;
  const Range rows = flat ? HalfOpen(cy - half, cy + half) : Range{Ceil(cy - ry), Floor(cy + ry)};
  const double ix = rx - w, iy = ry - w;  // the inside, the outline's band less
  const std::int64_t top = std::max<std::int64_t>(rows.first, y0);
  const std::int64_t bottom = std::min<std::int64_t>(rows.last, y0 + p.height() - 1);

  // The arc's angle rule, as the small canvas's.
  constexpr double kTurn = 2 * std::numbers::pi;
  bool whole = true;
  double s = 0, e = 0;
  if (arc) {
    if (!std::isfinite(arc->start) || !std::isfinite(arc->end)) return;
    if (std::fabs(arc->start) != std::fabs(arc->end)) {
      s = std::fmod(std::fabs(arc->start), kTurn), e = std::fmod(std::fabs(arc->end), kTurn);
      whole = s == e || std::fabs(std::fabs(arc->end) - std::fabs(arc->start)) >= kTurn;
    }
  }
  // Arcs are never filled. (A plain flag and colour: GCC cannot see an
  // optional's value set where it is read.)
  const bool has_fill = fill.has_value() && !arc;
  const std::uint32_t fill_colour = fill.value_or(0);
  // Filled in the outline's colour, each row is one span: the inside is
  // not needed.
  const bool one_colour = has_fill && fill_colour == c;
  const bool has_inside = ix > 0 && iy > 0 && !one_colour;
  const EllipseShape shape{cx,    cy, rx, flat ? 0 : 1 / ry, half, ix, iy, has_inside ? 1 / iy : 0,
                           static_cast<std::int32_t>(w), has_inside};
  // An arc's outline, pixel by pixel.
  auto outline = [&](std::int64_t y, std::int64_t l, std::int64_t r) {
    l = std::max<std::int64_t>(l, 0);
    r = std::min<std::int64_t>(r, p.width() - 1);
    for (std::int64_t x = l; x <= r; ++x) {
      double a = cr::atan2(-(static_cast<double>(y) - cy), static_cast<double>(x) - cx);
      if (a < 0) a += kTurn;
      if (s < e ? (a >= s && a <= e) : (a >= s || a <= e)) p.Dot(x, y - y0, c);
    }
  };
  // A chunk of rows at a time: first every row's span and inside (rows
  // independent of each other, two at a time in SIMD registers), then the
  // pixels.
  constexpr int kChunk = 64;
  std::int32_t left[kChunk], right[kChunk], in_left[kChunk], in_right[kChunk];
  for (std::int64_t first = top; first <= bottom; first += kChunk) {
    const int n = static_cast<int>(std::min<std::int64_t>(kChunk, bottom - first + 1));
    if (has_inside) ShapeRows<true>(shape, first, n, left, right, in_left, in_right);
    else ShapeRows<false>(shape, first, n, left, right, in_left, in_right);
    if (!whole) {
      for (int k = 0; k < n; ++k) {
        const std::int64_t y = first + k, l = left[k], r = right[k], il = in_left[k], ir = in_right[k];
        if (il > ir) {
          outline(y, l, r);
        } else {
          outline(y, l, il - 1);
          outline(y, ir + 1, r);
        }
      }
      continue;
    }
    for (int k = 0; k < n; ++k) {
      const std::int64_t y = first + k, l = left[k], r = right[k], il = in_left[k], ir = in_right[k];
      if (il > ir) {
        p.Span(y - y0, l, r, c);
        continue;
      }
      p.Span(y - y0, l, il - 1, c);
      if (has_fill) p.Span(y - y0, il, ir, fill_colour);
      p.Span(y - y0, ir + 1, r, c);
    }
  }
}

}  // namespace thick

ScaledCanvas::ScaledCanvas(int small_width, int small_height, int scale)
    : scale_(std::clamp(scale, kMinScale, kMaxScale)),
      offset_((scale_ - 1) / 2.0),
      big_(std::max(small_width, 0) * scale_, std::max(small_height, 0) * scale_) {
  // Bands of about 256 KiB.
  const int row_bytes = std::max(1, big_.width()) * static_cast<int>(sizeof(std::uint32_t));
  band_rows_ = std::max(4, (256 << 10) / row_bytes);
  bands_.resize(static_cast<std::size_t>((big_.height() + band_rows_ - 1) / band_rows_));
  kept_last_ = big_.height();
}

void ScaledCanvas::KeepRows(int first, int last) {
  Flush();
  kept_first_ = std::clamp(first, 0, big_.height());
  kept_last_ = std::clamp(last, kept_first_, big_.height());
}

Painter ScaledCanvas::Kept() {
  return Painter(Surface{big_.pixels() + static_cast<std::ptrdiff_t>(kept_first_) * big_.width(), big_.width(),
                         kept_last_ - kept_first_, big_.width()});
}

void ScaledCanvas::SetBackColor(Colour c) {
  figures_.clear();
  for (auto& band : bands_) band.clear();
  big_.SetBackColor(c);
}

void ScaledCanvas::Take(const Figure& figure, double top, double bottom) {
  // NaN, or off the rows drawn
  if (!(top <= bottom) || bottom < kept_first_ || top >= kept_last_) return;
  const auto first = static_cast<std::size_t>(std::max<double>(kept_first_, top)) / band_rows_;
  const auto last = static_cast<std::size_t>(std::min<double>(bottom, kept_last_ - 1)) / band_rows_;
  const auto index = static_cast<std::uint32_t>(figures_.size());
  figures_.push_back(figure);
  for (std::size_t b = first; b <= last; ++b) bands_[b].push_back(index);
  constexpr std::size_t kFiguresHeld = 1 << 16;
  if (figures_.size() >= kFiguresHeld) Flush();
}

void ScaledCanvas::SetThreads(int threads) { threads_ = std::clamp(threads, 1, 8); }

void ScaledCanvas::Flush() {
  if (figures_.empty()) return;
  // Bands from, from + step, ...: rows of their own, so threads drawing
  // different ones share nothing they write.
  auto draw_bands = [this](std::size_t from, std::size_t step) {
    for (std::size_t b = from; b < bands_.size(); b += step) {
      if (bands_[b].empty()) continue;
      const std::int64_t y0 = static_cast<std::int64_t>(b) * band_rows_;
      const int rows = std::min<int>(band_rows_, big_.height() - static_cast<int>(y0));
      const Painter band(Surface{big_.pixels() + y0 * big_.width(), big_.width(), rows, big_.width()});
      for (const std::uint32_t index : bands_[b]) Draw(figures_[index], band, y0);
      bands_[b].clear();
    }
  };
#if GC_SCAN_AHEAD
  // Enough figures to be worth a thread's start (tens of microseconds).
  constexpr std::size_t kFiguresForThreads = 256;
  if (threads_ > 1 && figures_.size() >= kFiguresForThreads) {
    const auto step = static_cast<std::size_t>(threads_);
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < step; ++t) helpers.emplace_back(draw_bands, t, step);
    draw_bands(0, step);
    for (std::thread& h : helpers) h.join();
    figures_.clear();
    return;
  }
#endif
  draw_bands(0, 1);
  figures_.clear();
}

void ScaledCanvas::Draw(const Figure& f, const Painter& band, std::int64_t y0) const {
  const double w = scale_;
  const auto fill = f.has_fill ? std::optional<std::uint32_t>(f.fill) : std::nullopt;
  switch (f.kind) {
    case Figure::Kind::Box:
      thick::Box(band, At(f.v[0]), At(f.v[1]), At(f.v[2]), At(f.v[3]), w, f.colour, fill, y0);
      break;
    case Figure::Kind::Ellipse:
    case Figure::Kind::Arc: {
      double rx, ry;
      if (!CircleRadii(f.v[2], f.v[3], rx, ry)) break;
      const auto arc = f.kind == Figure::Kind::Arc ? std::optional(thick::ArcAngles{f.v[4], f.v[5]}) : std::nullopt;
      thick::Ellipse(band, At(f.v[0]), At(f.v[1]), scale_ * rx, scale_ * ry, w, f.colour, fill, arc, y0);
      break;
    }
  }
}

// Points and lines write a few pixels a row: they are drawn at once (after
// the figures taken down before them), since a band of them would cost more
// in setting up each line than the cache saves.
void ScaledCanvas::PSet(float x, float y, Colour c) {
  Flush();
  thick::Square(Kept(), At(x), At(y), scale_, Pixel(c), kept_first_);
}

void ScaledCanvas::Line(float x1, float y1, float x2, float y2, Colour c) {
  Flush();
  thick::Line(Kept(), At(x1), At(y1), At(x2), At(y2), scale_, Pixel(c), kept_first_);
}

void ScaledCanvas::LinesFrom(float x, float y, const float* ex, const float* ey, int count, Colour c) {
  Flush();
  const Painter p = Kept();
  for (int k = 0; k < count; ++k)
    thick::Line(p, At(x), At(y), At(ex[k]), At(ey[k]), scale_, Pixel(c), kept_first_);
}

void ScaledCanvas::Box(float x1, float y1, float x2, float y2, Colour c, std::optional<Colour> fill) {
  const double a = At(y1), b = At(y2);
  Take({Figure::Kind::Box, fill.has_value(), Pixel(c), Pixel(fill.value_or(0)), {x1, y1, x2, y2}},
       std::min(a, b) - scale_, std::max(a, b) + scale_);
}

void ScaledCanvas::Circle(float x, float y, float radius, Colour c, float aspect,
                          std::optional<Colour> fill) {
  double rx, ry;
  if (!CircleRadii(radius, aspect, rx, ry)) return;
  const double y_at = At(y), reach = scale_ * ry + scale_;
  Take({Figure::Kind::Ellipse, fill.has_value(), Pixel(c), Pixel(fill.value_or(0)), {x, y, radius, aspect}},
       y_at - reach, y_at + reach);
}

void ScaledCanvas::Arc(float x, float y, float radius, Colour c, float start, float end, float aspect) {
  double rx, ry;
  if (!CircleRadii(radius, aspect, rx, ry)) return;
  const double y_at = At(y), reach = scale_ * ry + scale_;
  Take({Figure::Kind::Arc, false, Pixel(c), 0, {x, y, radius, aspect, start, end}}, y_at - reach, y_at + reach);
}

void ScaledCanvas::Print(const Canvas& small, std::string_view utf8) {
  Flush();  // the text goes over every figure before it
  std::int64_t left, top;
  if (PixelOf(small.current_x, left) && PixelOf(small.current_y, top))
    DrawTextScaled(big_.painter(), left, top, small.font_size, utf8, Pixel(small.fore_color), scale_);
}

void ScaledCanvas::Print(const Canvas& small, const ShapedLine& line) {
  Flush();
  std::int64_t left, top;
  if (PixelOf(small.current_x, left) && PixelOf(small.current_y, top))
    DrawShapedScaled(big_.painter(), left, top, line, Pixel(small.fore_color), scale_);
}

}  // namespace gc
