// Text in any script: one line laid out by the Unicode bidirectional
// algorithm (FriBidi), split into runs of one direction, script and font,
// each run shaped by HarfBuzz (Arabic joined, Indic reordered, marks placed)
// and its glyphs rendered by FreeType in one bit a pixel, hinted for it, at
// the baked font's sizes (core/base/text.h). Drawn like the baked text: every
// painted pixel exactly the colour, the pixels around untouched, clipped at
// the edges, never wrapped, whole-pixel glyph positions; and S times larger
// from the glyphs' hinted outlines.
//
// Fonts come from the chain (core/base/font_chain.h), chosen per grapheme
// cluster: the first font whose character map has every code point of the
// cluster but the default-ignorable ones. A cluster no font has is drawn as
// DejaVu Sans's missing-glyph box, and its code points are reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/base/font_shelf.h"
#include "core/base/painter.h"

namespace gc {

// Whether every byte is printable ASCII (U+0020..U+007E): such a line is
// drawn from the baked glyphs (DrawText) and needs no font file.
bool IsPrintableAscii(std::string_view utf8);

// What a line needs, from the chain's table alone (no font is opened).
struct FontPlan {
  std::vector<std::size_t> fonts;  // the chain's fonts it is drawn with, ascending
  std::vector<char32_t> missing;   // code points of clusters no font has, each once, in order
};
FontPlan PlanFonts(std::string_view utf8);

struct PlacedGlyph {
  std::shared_ptr<const GlyphImage> image;
  std::size_t font = 0;   // in the chain
  std::uint32_t id = 0;   // the glyph in its font
  std::int64_t x = 0;     // its origin from the line's start, whole pixels
  std::int64_t y = 0;     // and from the baseline, whole pixels down
};

struct ShapedLine {
  int ascent = 0;                    // the line's top to its baseline: DejaVu Sans's at the size
  std::vector<PlacedGlyph> glyphs;   // left to right
  std::int64_t advance = 0;          // the pen after the last glyph, whole pixels
  std::vector<char32_t> missing;     // as PlanFonts
};

// Lays out one line of UTF-8 as a left-to-right paragraph at `points`
// (drawn at the baked size nearest, DrawnSize64). The bidi controls it may
// hold (e.g. FSI ... PDI around a part with its own direction) steer the
// order and are not drawn; invalid UTF-8 reads as U+FFFD; control
// characters draw nothing. Throws FontError for a font file the shelf
// cannot give.
ShapedLine ShapeLine(FontShelf& fonts, std::string_view utf8, double points);

// Draws the line with the top-left of the line at pixel (left, top).
void DrawShaped(const Painter& painter, std::int64_t left, std::int64_t top, const ShapedLine& line,
                std::uint32_t colour);
// The same line on a surface `scale` times the size: each glyph's hinted
// outline filled S times larger at S times its whole-pixel position, as
// DrawTextScaled draws the baked glyphs.
void DrawShapedScaled(const Painter& painter, std::int64_t left, std::int64_t top, const ShapedLine& line,
                      std::uint32_t colour, int scale);

}  // namespace gc
