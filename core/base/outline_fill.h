// A shape bounded by closed outlines of straight and quadratic pieces (as a
// font's glyphs are), filled by the non-zero winding rule with hard edges:
// pixel (x, y) covers [x, x + 1) x [y, y + 1) and is painted when its centre
// lies inside. Curves become straight pieces no farther than 1/8 pixel from
// them, so the result is a fixed function of the points, computed in IEEE
// double arithmetic: the same pixels everywhere.
#pragma once

#include <cstdint>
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

}  // namespace gc
