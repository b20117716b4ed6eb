// A canvas S times the size of another, which takes the same drawing calls
// in the small canvas's coordinates and draws each figure again at S times
// its size, from the real-valued coordinates (not from the small canvas's
// rounded pixels). The small canvas stays the picture's own: everything
// that reads pixels reads it, so the big one differs from it in sharpness
// only.
//
// Coordinates: small pixel p covers [p - 0.5, p + 0.5); its S x S block of
// big pixels covers [S p - 0.5, S p + S - 0.5), so a small coordinate c is
// the big coordinate S c + (S - 1) / 2, and lengths are S times longer.
// Lines and outlines are S pixels wide, a point is an S x S square centred
// on it. Edges are hard (no smoothing): each big pixel takes one colour,
// chosen by where its centre lies, as on the small canvas.
//
// At S = 1 the figures are close to the small canvas's but not the same
// pixels; a card at scale 1 is the card itself and draws no big canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/canvas.h"
#include "core/base/numbers.h"
#include "core/base/painter.h"

namespace gc {

inline constexpr int kMinScale = 1, kMaxScale = 8;

class ScaledCanvas {
 public:
  // `scale` is clamped to kMinScale .. kMaxScale.
  ScaledCanvas(int small_width, int small_height, int scale);

  int scale() const { return scale_; }
  // The picture, every figure so far drawn.
  Canvas& canvas() {
    Flush();
    return big_;
  }

  void SetBackColor(Colour c);

  // The small canvas's calls; `fill` is the fill the small canvas applies
  // (its fill colour when its fill style is solid).
  void PSet(float x, float y, Colour c);
  void Line(float x1, float y1, float x2, float y2, Colour c);
  void LinesFrom(float x, float y, const float* ex, const float* ey, int count, Colour c);
  void Box(float x1, float y1, float x2, float y2, Colour c, std::optional<Colour> fill);
  void Circle(float x, float y, float radius, Colour c, float aspect, std::optional<Colour> fill);
  void Arc(float x, float y, float radius, Colour c, float start, float end, float aspect);
  // Text as small.Print(utf8) would print it, called before that moves the
  // small canvas's text position: the same glyphs, filled S times larger
  // from their outlines (DrawTextScaled).
  void Print(const Canvas& small, std::string_view utf8);
  // The same for a line laid out in any script, as small.Print(line) would
  // print it: its glyphs' hinted outlines filled S times larger.
  void Print(const Canvas& small, const ShapedLine& line);

  // Draws the figures taken so far (canvas() and Print do it themselves).
  void Flush();

  // Filled figures taken down are drawn by this many threads at once (1 to
  // 8; where the build has threads), each drawing bands of its own: the
  // same pixels, sooner on a machine with the cores. For a host that shows
  // the picture while it is drawn.
  void SetThreads(int threads);

  // Draws only the big rows first .. last - 1 (clamped to the canvas) from
  // now on: those rows come out as when drawing all of them, the others are
  // left as they may be. Hosts that share the picture's rows among workers
  // each keep their own; text and the background are drawn whole.
  void KeepRows(int first, int last);
  int kept_first() const { return kept_first_; }
  int kept_last() const { return kept_last_; }

  // The fill the small canvas would apply.
  static std::optional<Colour> FillOf(const Canvas& small) {
    return small.fill_style == FillStyle::Solid ? std::optional(small.fill_color) : std::nullopt;
  }

 private:
  double At(double c) const { return scale_ * c + offset_; }

  // Filled figures (ellipses, arcs, boxes) are taken down as they come and
  // drawn later, band of rows by band of rows, each band small enough to
  // stay in the processor's cache while every figure that reaches it is
  // drawn there, in order: the same pixels as drawing each figure at once,
  // written to memory once a band instead of once a figure.
  struct Figure {
    enum class Kind : std::uint8_t { Box, Ellipse, Arc } kind;
    bool has_fill;
    std::uint32_t colour, fill;
    float v[6];
  };
  // Takes down a figure that reaches from big row `top` to `bottom`.
  void Take(const Figure& figure, double top, double bottom);
  void Draw(const Figure& figure, const Painter& band, std::int64_t y0) const;

  // The kept rows' painter: row 0 is big row kept_first_.
  Painter Kept();

  int scale_;
  double offset_;  // (S - 1) / 2
  Canvas big_;
  int kept_first_ = 0, kept_last_ = 0;
  int threads_ = 1;
  int band_rows_;
  std::vector<Figure> figures_;
  std::vector<std::vector<std::uint32_t>> bands_;  // per band, the figures reaching it, in order
};

// The figures of ScaledCanvas on any painter, in big pixel coordinates, `w`
// pixels wide (w >= 1, whole). The painter's row 0 is row y0 of those
// coordinates (a band of the big canvas); each figure paints exactly its
// rows of the whole figure there.
namespace thick {
// The segment from (x1, y1) to (x2, y2) as w x w squares centred along it,
// w pixels across its longer axis per step, without the last square.
void Line(const Painter& p, double x1, double y1, double x2, double y2, double w, std::uint32_t c,
          std::int64_t y0 = 0);
// The pixels whose centres lie in [x - w/2, x + w/2) x [y - w/2, y + w/2).
void Square(const Painter& p, double x, double y, double w, std::uint32_t c, std::int64_t y0 = 0);
// The rectangle of the pixels whose centres lie in [min x - w/2, max x + w/2)
// and the same in y, its border w pixels wide.
void Box(const Painter& p, double x1, double y1, double x2, double y2, double w, std::uint32_t c,
         std::optional<std::uint32_t> fill, std::int64_t y0 = 0);
// The ellipse's pixels (centres inside or on it; every row at least w
// pixels wide, and at least w rows), its outline the band of pixels not
// inside the ellipse with radii less w; with `arc`, only the outline pixels
// whose direction lies from start counter-clockwise to end.
struct ArcAngles {
  double start, end;
};
void Ellipse(const Painter& p, double cx, double cy, double rx, double ry, double w, std::uint32_t c,
             std::optional<std::uint32_t> fill, std::optional<ArcAngles> arc = std::nullopt,
             std::int64_t y0 = 0);
}  // namespace thick

}  // namespace gc
