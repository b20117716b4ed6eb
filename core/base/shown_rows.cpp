/*
 * Compares the canvas with the copy kept from the last call, scanning rows down from the top and
 * up from the bottom, then copies only the band between into the copy and returns it. A size
 * change, including the first call (width_ and height_ start at -1), copies everything and reports
 * all rows.
 */
#include "core/base/shown_rows.h"

#include <cstring>

namespace gc {

RowBand ShownRows::Update(const Canvas& canvas) {
  const int w = canvas.width(), h = canvas.height();
  const std::uint32_t* const now = canvas.pixels();
  const std::size_t row_bytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
  if (w != width_ || h != height_) {
    width_ = w, height_ = h;
    shown_.assign(now, now + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    return {0, h};
  }
  auto same = [&](int y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    return std::memcmp(now + at, shown_.data() + at, row_bytes) == 0;
  };
  // Only the two ends are trimmed: unchanged rows inside the band are reported and copied too, so
  // changes in rows 10 and 40 alone give {10, 41}.
  int top = 0, bottom = h;
  while (top < bottom && same(top)) ++top;
  while (bottom > top && same(bottom - 1)) --bottom;
  if (top < bottom) {
    const std::size_t at = static_cast<std::size_t>(top) * static_cast<std::size_t>(w);
    std::memcpy(shown_.data() + at, now + at, row_bytes * static_cast<std::size_t>(bottom - top));
  }
  return {top, bottom};
}

}  // namespace gc
