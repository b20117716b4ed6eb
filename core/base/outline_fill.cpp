#include "core/base/outline_fill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gc {

void OutlineFill::MoveTo(Point p) {
  Close();
  start_ = pen_ = p;
  open_ = true;
}

void OutlineFill::LineTo(Point p) {
  // A horizontal piece crosses no row's centre line.
  if (p.y != pen_.y) {
    if (pen_.y < p.y) edges_.push_back({pen_.x, pen_.y, p.x, p.y, 1});
    else edges_.push_back({p.x, p.y, pen_.x, pen_.y, -1});
  }
  pen_ = p;
}

void OutlineFill::QuadTo(Point c, Point p) {
  // Pieces of parameter length 1/n lie within d / (4 n^2) of the curve,
  // d the largest component of p0 - 2c + p2: n = ceil(sqrt(2 d)) keeps
  // that within 1/8 pixel.
  const Point p0 = pen_;
  const double d = std::max(std::fabs(p0.x - 2 * c.x + p.x), std::fabs(p0.y - 2 * c.y + p.y));
  const int n = static_cast<int>(std::min(64.0, std::max(1.0, std::ceil(std::sqrt(2 * d)))));
  for (int i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    const double a = u * u, b = 2 * u * t, e = t * t;
    LineTo({a * p0.x + b * c.x + e * p.x, a * p0.y + b * c.y + e * p.y});
  }
  LineTo(p);
}

void OutlineFill::Close() {
  if (open_) LineTo(start_);
  open_ = false;
}

void OutlineFill::Fill(const Painter& painter, std::uint32_t colour) {
  Close();
  if (edges_.empty()) return;
  double top = edges_[0].y0, bottom = edges_[0].y1;
  for (const Edge& e : edges_) top = std::min(top, e.y0), bottom = std::max(bottom, e.y1);
  // Rows whose centre y + 1/2 lies in [top, bottom), within the painter.
  const double first = std::max(0.0, std::ceil(top - 0.5));
  const double last = std::min(static_cast<double>(painter.height()), std::ceil(bottom - 0.5));
  std::vector<std::pair<double, int>> crossings;
  for (double row = first; row < last; ++row) {
    const double y = row + 0.5;
    crossings.clear();
    for (const Edge& e : edges_)
      if (e.y0 <= y && y < e.y1)
        crossings.emplace_back(e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.winding);
    std::sort(crossings.begin(), crossings.end());
    // Pixels whose centres x + 1/2 lie in [from, to) of a stretch with
    // non-zero winding.
    int winding = 0;
    double from = 0;
    for (const auto& [x, w] : crossings) {
      if (!std::isfinite(x)) continue;
      if (winding == 0) from = x;
      winding += w;
      if (winding == 0) {
        const double l = std::ceil(from - 0.5), r = std::ceil(x - 0.5) - 1;
        const double width = painter.width();
        if (l <= r && r >= 0 && l < width)
          painter.Span(static_cast<std::int64_t>(row), static_cast<std::int64_t>(std::max(l, -1.0)),
                       static_cast<std::int64_t>(std::min(r, width)), colour);
      }
    }
  }
  edges_.clear();
}

}  // namespace gc
