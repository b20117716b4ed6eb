// Text on a surface in DejaVu Sans, drawn from glyph bitmaps baked into the
// program (core/base/glyphs_dejavu_sans.inc, made by tools/glyphgen): one bit
// a pixel, so every painted pixel is exactly the text colour and the pixels
// around the glyphs are left alone, and the same bits on every platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/painter.h"

namespace gc {

// Whole-pixel line metrics of a font size (points at 96 dpi: 12 points are
// 16 pixels).
struct LineMetrics {
  int ascent = 0;  // from the top of the line to the baseline
  int height = 0;  // from one line to the next
};
LineMetrics MetricsFor(double points);

// The font is baked at the sizes the program prints: 8.25 points (a
// surface's default) and 12 points (the caption). Any other size is drawn,
// and measured, at the baked size nearest to it (after clamping to
// [kMinPoints, kMaxPoints], a non-finite size counting as the smallest, and
// rounding to 1/64 point; halfway between two goes to the smaller).
inline constexpr double kMinPoints = 1.0, kMaxPoints = 500.0;
// The baked size that `points` is drawn at, in 1/64 points (the size text
// laid out with other fonts takes too: core/base/shaped_text.h).
int DrawnSize64(double points);

// Draws one line of UTF-8 text with the top-left of the line at pixel
// (left, top), in `colour`, clipped at the surface's edges and never
// wrapped. The table holds printable ASCII (U+0020..U+007E); every other
// character, and each invalid UTF-8 sequence, shows as the replacement
// character U+FFFD (a diamond with a question mark) and advances by its width;
// control characters (below U+0020, U+007F..U+009F) draw nothing and do not
// advance. Glyphs advance by whole pixels, so moving the start moves every
// glyph pixel by the same amount. Thread-safe (the tables are constant).
void DrawText(const Painter& painter, std::int64_t left, std::int64_t top, double points,
              std::string_view utf8, std::uint32_t colour);

// The same line as DrawText at (left, top) draws it, on a surface `scale`
// times the size: each glyph's outline as fitted to the small pixel grid
// (which its bitmap is filled from) filled S times larger, at S times the
// whole-pixel pen positions. A one-pixel stem becomes S pixels wide in the
// same place; curves and slants stay smooth.
void DrawTextScaled(const Painter& painter, std::int64_t left, std::int64_t top, double points,
                    std::string_view utf8, std::uint32_t colour, int scale);

// UTF-8 to code points; each invalid or truncated sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace gc
