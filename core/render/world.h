// World coordinates of the scan position (i, j): a 12 x 9 window centred on
// the canvas, y growing upwards.
#pragma once

#include "core/picture/picture_state.h"
#include "core/base/numbers.h"

namespace gc {

inline void MapToWorld(PictureState& s) {
  s.x = Must(Num(s.i) / s.dx - s.polx);
  s.y = Must(Num(s.poly) - Num(s.j) / s.dy);
}

}  // namespace gc
