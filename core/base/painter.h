// The painter: figures as generators of spans and points, above one clipper.
//
// Span() and Dot() are the only places that know the surface's bounds (the
// line clipper asks them through Bounds()). Every figure reduces itself to
// horizontal spans or single points in pixel coordinates and hands them on;
// a filled figure costs the pixels it paints, not its bounding box.
//
// Pixel coordinates: a real coordinate c addresses pixel floor(c + 0.5),
// computed in double precision, so pixel p covers [p - 0.5, p + 0.5) and its
// centre is at p. Real inputs are clamped in floating point before any
// conversion to an integer, so huge values are safe; non-finite coordinates
// paint nothing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/math/lanes.h"
#include "core/base/surface.h"

namespace gc {

// Far enough outside any surface that every figure still clips correctly,
// small enough that products of two such values fit in 64 bits.
inline constexpr double kFarPixel = 1 << 28;

inline double ClampReal(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// floor(v) and ceil(v) of v clamped to [lo, hi] (whole numbers within
// +-2^62), by truncation: no library call, since the baseline x86-64
// instruction set has no rounding instruction and these run once per row.
inline std::int64_t FloorIn(double v, double lo, double hi) {
  v = ClampReal(v, lo, hi);
  const auto t = static_cast<std::int64_t>(v);
  return static_cast<double>(t) > v ? t - 1 : t;
}
inline std::int64_t CeilIn(double v, double lo, double hi) {
  v = ClampReal(v, lo, hi);
  const auto t = static_cast<std::int64_t>(v);
  return static_cast<double>(t) < v ? t + 1 : t;
}

// The pixel that real coordinate c falls in, clamped to +-kFarPixel.
// Returns false for NaN or infinity. floor() by hand: the baseline x86-64
// instruction set has no rounding instruction, and this runs per pixel.
inline bool PixelOf(double c, std::int64_t& p) {
  double v = c + 0.5;  // exact for every single-precision c that matters
  if (!(v >= -kFarPixel && v <= kFarPixel)) {
    if (!std::isfinite(c)) return false;
    v = v < 0 ? -kFarPixel : kFarPixel;
  }
  std::int64_t t = static_cast<std::int64_t>(v);  // truncates towards zero
  if (static_cast<double>(t) > v) --t;
  p = t;
  return true;
}

// Writes n >= 1 pixels of colour c from p on. Figures are mostly short runs
// of varying length (rows of small discs, outline pieces): those are written
// in place with a few overlapping stores and hardly any branches, which is
// cheaper than a library call; long runs go to wmemset where wchar_t is 32
// bits wide (16 on Windows, where a plain fill does it). WebAssembly's
// wmemset is a plain loop, so there the vector stores take long runs too.
inline void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t c) {
  if (n < 4) {  // 1, 2 or 3 pixels: p[0], p[n / 2] and p[n - 1] cover them
    p[0] = c;
    p[n >> 1] = c;
    p[n - 1] = c;
    return;
  }
#if !defined(__wasm__)
  // Beyond 32 the library's fill, with the widest stores the machine has,
  // beats the overlapping 16-byte ones below (the filled figures' modes 4
  // to 6, 16 and 17 took 4 to 8% less than with 64 as the bound).
  if (n > 32) {
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t))
      std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(c), n);
    else
      std::fill_n(p, n, c);
    return;
  }
#endif
#if defined(__SSE2__)
  // Up to 32 (64 in WebAssembly): the same stores from either end,
  // overlapping in the middle, chosen by the size class alone (rows of one
  // figure mostly keep their class, so the branches are foreseen where a
  // loop's end would not be).
  const __m128i v = _mm_set1_epi32(static_cast<int>(c));
  auto put4 = [v](std::uint32_t* q) { _mm_storeu_si128(reinterpret_cast<__m128i*>(q), v); };
  std::uint32_t* const end = p + n;
#if defined(__wasm__)
  if (n > 64) {  // long runs too, 8 at a time, the last 8 overlapping
    for (; p < end - 8; p += 8) put4(p), put4(p + 4);
    put4(end - 8), put4(end - 4);
    return;
  }
#endif
  if (n > 16) {
    if (n > 32) {
      for (int k = 0; k < 32; k += 4) put4(p + k), put4(end - 32 + k);
      return;
    }
    for (int k = 0; k < 16; k += 4) put4(p + k), put4(end - 16 + k);
    return;
  }
  if (n > 8) {
    put4(p), put4(p + 4), put4(end - 8), put4(end - 4);
    return;
  }
  put4(p), put4(end - 4);  // 4 to 8
#else
  for (std::size_t k = 0; k < n; ++k) p[k] = c;
#endif
}

class Painter {
 public:
  // `lanes`: whether figures may use the processor's widest vectors, or keep
  // to two lanes (the same pixels either way; tests compare them).
  explicit Painter(const Surface& s, lanes::Width lanes = lanes::Width::kWidest) : s_(s), lanes_(lanes) {}

  // ---- The clipper -------------------------------------------------------
  // Pixels l..r (inclusive) of row y; empty when r < l.
  void Span(std::int64_t y, std::int64_t l, std::int64_t r, std::uint32_t c) const {
    if (y < 0 || y >= s_.height) return;
    if (l < 0) l = 0;
    if (r >= s_.width) r = s_.width - 1;
    if (l > r) return;
    FillPixels(s_.Row(static_cast<int>(y)) + l, static_cast<std::size_t>(r - l + 1), c);
  }
  void Dot(std::int64_t x, std::int64_t y, std::uint32_t c) const {
    if (Inside(x, y)) s_.Row(static_cast<int>(y))[x] = c;
  }
  bool Inside(std::int64_t x, std::int64_t y) const {
    return x >= 0 && x < s_.width && y >= 0 && y < s_.height;
  }
  // Whether a line between these end pixels shows nothing: every pixel of a
  // line lies between its end pixels, column and row, so none shows when
  // both ends lie beyond one edge.
  bool BeyondOneEdge(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const {
    return (x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= s_.width && x2 >= s_.width) ||
           (y1 >= s_.height && y2 >= s_.height);
  }

  // ---- Figures -----------------------------------------------------------
  // The segment from (x1, y1) to (x2, y2) without its last pixel: one pixel
  // per step along the longer pixel axis, the other coordinate rounded from
  // the exact line between the end pixels (ties away from the start). End
  // pixels that coincide paint nothing; so does a non-finite coordinate.
  // Segments reaching far outside are first cut to the surface plus a
  // one-pixel margin, so only the pixels that can show are walked.
  void Line(double x1, double y1, double x2, double y2, std::uint32_t c) const;
  // Line(x, y, ex[k], ey[k], c) for k = 0 .. count - 1, in order; the start
  // is converted once.
  void LinesFrom(double x, double y, const double* ex, const double* ey, int count,
                 std::uint32_t c) const;

  // The rectangle with opposite corner pixels (x1, y1) and (x2, y2), in any
  // order, both inclusive: its border in `c`, its inside (if any) in *fill.
  // Equal corners paint one pixel; corners in one row or column paint a
  // one-pixel line of both ends.
  void Box(double x1, double y1, double x2, double y2, std::uint32_t c,
           std::optional<std::uint32_t> fill) const;

  // The ellipse with real centre (cx, cy) and radii rx, ry >= 0: the pixels
  // whose centres lie inside or on it. Every row within the vertical extent
  // paints at least the pixel under the centre's x, and if no pixel row lies
  // within it, the centre's row is painted across the full width, so thin
  // and tiny ellipses never vanish: radii below 0.5 paint the centre pixel
  // alone. The outline is the set's pixels with a 4-neighbour outside the
  // set, painted in `c`; the rest is painted in *fill when given.
  // Negative or non-finite radii or centre paint nothing.
  // (Inline, so that a caller's optional becomes a plain branch: passed on
  // by value, GCC builds it in memory and reloads it whole.)
  void Ellipse(double cx, double cy, double rx, double ry, std::uint32_t c,
               std::optional<std::uint32_t> fill) const {
    if (fill) FilledEllipse(cx, cy, rx, ry, c, *fill);
    else OutlinedEllipse(cx, cy, rx, ry, c);
  }

  // The outline pixels of the same ellipse whose direction from the centre,
  // counter-clockwise from the positive x axis with y up, lies between
  // `start` and `end` (radians, by magnitude, reduced to [0, 2 pi); from
  // start counter-clockwise to end). Equal reduced angles, or magnitudes a
  // whole turn or more apart (0 to 2 pi in single precision is a little
  // more than a turn), give the complete outline. Non-finite angles paint
  // nothing.
  void EllipseArc(double cx, double cy, double rx, double ry, double start, double end,
                  std::uint32_t c) const;

  // A one-bit-per-pixel bitmap (most significant bit first, `pitch` bytes
  // per row) with its top-left pixel at (left, top): set bits in c, the
  // others untouched. Cannot throw, and says so: WebAssembly's exceptions
  // are JavaScript's, and a call that might, made beside the text's decoded
  // string, would go out to JavaScript and back for every glyph.
  void MonoBitmap(std::int64_t left, std::int64_t top, const std::uint8_t* bits, int pitch,
                  int width, int rows, std::uint32_t c) const noexcept;

  int width() const { return s_.width; }
  int height() const { return s_.height; }
  const Surface& surface() const { return s_; }

 private:
  // The pixels of a line between end pixels, without the last; `clip` when
  // the end pixels may lie outside the surface (within +-2^25).
  void Walk(std::int64_t px1, std::int64_t py1, std::int64_t px2, std::int64_t py2, bool clip,
            std::uint32_t c) const;

  void FilledEllipse(double cx, double cy, double rx, double ry, std::uint32_t c,
                     std::uint32_t inside) const;
  void OutlinedEllipse(double cx, double cy, double rx, double ry, std::uint32_t c) const;

  Surface s_;
  lanes::Width lanes_;
};

}  // namespace gc
