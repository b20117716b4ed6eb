// A font baked into tables at build-the-table time (tools/glyphgen), so that
// drawing text needs no font library and gives the same bits everywhere.
#pragma once

#include <cstdint>
#include <span>

namespace gc {

struct BakedGlyph {
  char32_t code;
  std::int16_t left, top;     // bitmap offset from the pen on the baseline (top: up)
  std::int16_t advance;       // whole pixels
  std::uint16_t width, rows;  // bitmap size in pixels; (width + 7) / 8 bytes a row
  std::uint32_t offset;       // the bitmap's first byte in its face's bits
};

// The hinted outlines of a size's glyphs, which its bitmaps were filled
// from (each pixel whose centre lies inside), for text drawn larger: in
// 1/64 pixel from the pen on the baseline, y up.
struct OutlinePoint {
  std::int16_t x, y;
  std::uint8_t on;  // 1: on the curve; 0: a quadratic piece's control point
};
struct GlyphOutline {
  std::uint32_t first_point;    // in the face's points
  std::uint32_t first_contour;  // in the face's contour ends
  std::uint16_t contours;
};
struct BakedOutlines {
  std::span<const GlyphOutline> glyphs;          // in the order of the face's glyphs
  std::span<const OutlinePoint> points;
  std::span<const std::uint32_t> contour_ends;   // a contour's last point, in points
};

// One size of the face.
struct BakedFace {
  int size64;                   // points * 64, at 96 dpi
  int ascent;                   // from the top of the line to the baseline
  int height;                   // from one line to the next
  int ppem;                     // pixels per em
  std::span<const BakedGlyph> glyphs;
  std::span<const std::uint8_t> bits;  // one bit a pixel, most significant first
  BakedOutlines outlines;
};

}  // namespace gc
