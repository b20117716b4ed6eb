// The radii of a circle of `radius` drawn with `aspect` = vertical /
// horizontal: up to 1 the radius is the horizontal one, above 1 the vertical
// one. False for a radius or aspect no figure can have. Shared by the card's
// canvas and its larger re-drawing, which must read the two alike.
#pragma once

#include <cmath>

namespace gc {

inline bool CircleRadii(double radius, double aspect, double& rx, double& ry) {
  if (!std::isfinite(radius) || !std::isfinite(aspect) || radius < 0 || !(aspect > 0)) return false;
  if (aspect <= 1) {
    rx = radius;
    ry = radius * aspect;
  } else {
    ry = radius;
    rx = radius / aspect;
  }
  return true;
}

}  // namespace gc
