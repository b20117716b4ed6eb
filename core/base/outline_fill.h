// A shape bounded by closed outlines of straight and quadratic pieces (as a
// font's glyphs are), filled by the non-zero winding rule with hard edges:
// pixel (x, y) covers [x, x + 1) x [y, y + 1) and is painted when its centre
// lies inside. Curves become straight pieces no farther than 1/8 pixel from
// them, so the result is a fixed function of the points, computed in IEEE
// double arithmetic: the same pixels everywhere.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/painter.h"

namespace gc {

class OutlineFill {
 public:
  struct Point {
    double x, y;
  };

  // Starts a contour (closing the one before).
  void MoveTo(Point p);
  void LineTo(Point p);
  // The quadratic piece from the current point through control `c` to `p`.
  void QuadTo(Point c, Point p);
  // Closes the contour back to its start.
  void Close();

  // Paints the pixels whose centres lie inside, in `colour`; clipped.
  void Fill(const Painter& painter, std::uint32_t colour);

 private:
  struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    int winding;            // +1 going down, -1 going up
  };
  std::vector<Edge> edges_;
  Point start_{0, 0}, pen_{0, 0};
  bool open_ = false;
};

// Adds a glyph's closed contours, as TrueType keeps them, to `fill`: the
// points (x, y up, in units of `scale` pixels; `on` for a point on the
// curve, else a quadratic piece's control point, two of which in a row have
// an on-curve point halfway between them) and the last point of each
// contour (indices into `points`, the first contour starting at `first`),
// with the glyph's origin at (x, y) (y down).
template <class GlyphPoint>
void AddContours(OutlineFill& fill, std::span<const GlyphPoint> points, std::span<const std::uint32_t> contour_ends,
                 std::uint32_t first, double x, double y, double scale) {
  using Point = OutlineFill::Point;
  const auto at = [&](std::uint32_t k) { return Point{x + points[k].x * scale, y - points[k].y * scale}; };
  const auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  for (const std::uint32_t last : contour_ends) {
    const std::uint32_t n = last - first + 1;
    // Start on the curve: at the first on-curve point, or (every point a
    // control point) halfway between the last and the first; then the
    // points after it, round to the start again.
    std::uint32_t k0 = 0;
    while (k0 < n && !points[first + k0].on) ++k0;
    const bool on_curve = k0 < n;
    const Point start = on_curve ? at(first + k0) : mid(at(last), at(first));
    fill.MoveTo(start);
    bool have_control = false;
    Point control{};
    for (std::uint32_t j = 0, base = on_curve ? k0 + 1 : 0; j < (on_curve ? n - 1 : n); ++j) {
      const std::uint32_t k = first + (base + j) % n;
      const Point p = at(k);
      if (points[k].on) {
        if (have_control) fill.QuadTo(control, p);
        else fill.LineTo(p);
        have_control = false;
      } else {
        if (have_control) fill.QuadTo(control, mid(control, p));
        control = p;
        have_control = true;
      }
    }
    if (have_control) fill.QuadTo(control, start);
    fill.Close();
    first = last + 1;
  }
}

}  // namespace gc
