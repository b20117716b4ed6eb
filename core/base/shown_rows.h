// What a window has to bring to the screen while a canvas is being drawn:
// the rows that changed since it last looked. A copy of the rows as last
// shown is kept, so a repaint pushes only the band that moved (a card's
// scan changes a few dozen rows between two repaints) instead of the whole
// canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/canvas.h"

namespace gc {

// Rows top .. bottom - 1; empty when top == bottom.
struct RowBand {
  int top = 0, bottom = 0;
  bool empty() const { return top >= bottom; }
  int height() const { return bottom - top; }
};

class ShownRows {
 public:
  // The band from the first to the last row that differs from the copy
  // (everything on the first look, or when the canvas's size changed),
  // and takes the canvas's rows as shown.
  RowBand Update(const Canvas& canvas);

 private:
  int width_ = -1, height_ = -1;
  std::vector<std::uint32_t> shown_;
};

}  // namespace gc
