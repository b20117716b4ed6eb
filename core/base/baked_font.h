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

// One size of the face.
struct BakedFace {
  int size64;                   // points * 64, at 96 dpi
  int ascent;                   // from the top of the line to the baseline
  int height;                   // from one line to the next
  int ppem;                     // pixels per em
  std::span<const BakedGlyph> glyphs;
  std::span<const std::uint8_t> bits;  // one bit a pixel, most significant first
};

}  // namespace gc
