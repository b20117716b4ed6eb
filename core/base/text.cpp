/*
 * Draws text from the baked DejaVu Sans table. FaceFor picks the baked size nearest the requested
 * points, ForEachGlyph decodes the UTF-8 and walks whole-pixel pen positions, and DrawText paints
 * each glyph's bitmap while DrawTextScaled fills its outline scaled up. A compile-time check
 * proves the table's shape, which lets glyph indexing and bitmap offsets go unchecked at run time.
 */
#include "core/base/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/baked_font.h"
#include "core/base/outline_fill.h"
#include "core/base/shaped_text.h"

namespace gc {

bool IsPrintableAscii(std::string_view utf8) {
  // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7E), so any
  // multi-byte character makes the line non-ASCII; an empty line gives true.
  return std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  size_t k = 0;
  while (k < s.size()) {
    const unsigned char b = byte(k);
    int extra;
    char32_t cp, min;
    if (b < 0x80) {
      out.push_back(b);
      ++k;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {  // a stray continuation byte or an invalid lead byte
      out.push_back(0xFFFD);
      ++k;
      continue;
    }
    size_t used = 1;
    bool ok = true;
    for (int e = 0; e < extra; ++e, ++used) {
      // Running out of bytes is a bad sequence too: E2 82 at the end of the text gives one U+FFFD
      // for both bytes.
      if (k + used >= s.size() || (byte(k + used) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (byte(k + used) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are invalid too.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // E.g. E2 82 41: the lead and 82 are consumed as one U+FFFD, then 41 is decoded again as
      // 'A'.
      k += used;  // the lead and the continuation bytes seen; a bad byte is read again
      continue;
    }
    out.push_back(cp);
    k += used;
  }
  return out;
}

namespace {

#include "core/base/glyphs_dejavu_sans.inc"

constexpr char32_t kFirstCode = 0x20, kLastCode = 0x7E, kReplacement = 0xFFFD;

// The drawing below relies on the table's shape: sizes ascending, glyphs
// U+0020..U+007E in order then U+FFFD, every bitmap inside its face's bits,
// and an outline for each glyph, its contours' points one after the other.
constexpr bool OutlinesWellFormed(const BakedFace& f) {
  const BakedOutlines& o = f.outlines;
  if (o.glyphs.size() != f.glyphs.size()) return false;
  std::uint32_t next_point = 0, next_contour = 0;
  for (const GlyphOutline& g : o.glyphs) {
    if (g.first_point != next_point || g.first_contour != next_contour ||
        g.first_contour + g.contours > o.contour_ends.size())
      return false;
    for (std::uint32_t c = g.first_contour; c < g.first_contour + g.contours; ++c) {
      if (o.contour_ends[c] < next_point || o.contour_ends[c] >= o.points.size()) return false;
      next_point = o.contour_ends[c] + 1;
    }
    next_contour = g.first_contour + g.contours;
  }
  return next_point == o.points.size() && next_contour == o.contour_ends.size();
}

constexpr bool WellFormed() {
  int previous_size = 0;
  for (const BakedFace& f : kDejaVuSans) {
    if (f.size64 <= previous_size || f.ascent <= 0 || f.height <= 0 || f.ppem <= 0) return false;
    previous_size = f.size64;
    // 0x7E - 0x20 + 2 = 96 entries: the 95 printable characters, then U+FFFD, which GlyphFor takes
    // as the last.
    if (f.glyphs.size() != kLastCode - kFirstCode + 2 || !OutlinesWellFormed(f)) return false;
    for (std::size_t i = 0; i < f.glyphs.size(); ++i) {
      const BakedGlyph& g = f.glyphs[i];
      if (g.code != (i + 1 < f.glyphs.size() ? kFirstCode + i : kReplacement)) return false;
      // Each bitmap row is padded to whole bytes (width 9 takes 2 bytes a row); the test below is
      // written as a subtraction so that a large offset cannot overflow the sum.
      const std::size_t bytes = std::size_t{g.rows} * ((g.width + 7u) / 8u);
      if (g.offset > f.bits.size() || bytes > f.bits.size() - g.offset) return false;
    }
  }
  // An empty table fails here, so FaceFor can always take the first face.
  return previous_size != 0;
}
static_assert(WellFormed(), "glyphs_dejavu_sans.inc does not have the expected shape");

// The baked size nearest to `points` (clamped, rounded to 1/64 point).
const BakedFace& FaceFor(double points) {
  if (!std::isfinite(points) || points < kMinPoints) points = kMinPoints;
  if (points > kMaxPoints) points = kMaxPoints;
  // E.g. 10 points gives 640; against 528 (8.25 points) and 768 (12 points) the distances are 112
  // and 128, so 8.25 wins. On a tie the strict comparison keeps the earlier, smaller face.
  const long size64 = std::lround(points * 64.0);
  const BakedFace* best = &kDejaVuSans[0];
  for (const BakedFace& f : kDejaVuSans)
    if (std::labs(f.size64 - size64) < std::labs(best->size64 - size64)) best = &f;
  return *best;
}

const BakedGlyph& GlyphFor(const BakedFace& face, char32_t cp) {
  // Sizes ascend and glyphs follow code order, so the code point minus 0x20 is the glyph's index.
  if (cp >= kFirstCode && cp <= kLastCode) return face.glyphs[cp - kFirstCode];
  return face.glyphs.back();  // U+FFFD
}

}  // namespace

// Both go through FaceFor, so a size is measured with the same baked face it is drawn with.
int DrawnSize64(double points) { return FaceFor(points).size64; }

LineMetrics MetricsFor(double points) {
  const BakedFace& f = FaceFor(points);
  return LineMetrics{f.ascent, f.height};
}

namespace {

// Each glyph of the line in order, with its pen position on the baseline
// (whole pixels) and its index in the face's glyphs.
template <typename Glyph>
void ForEachGlyph(std::int64_t left, std::int64_t top, const BakedFace& face, std::string_view utf8,
                  std::int64_t pen_end, Glyph glyph) {
  const std::int64_t baseline = top + face.ascent;
  // Past this pen position no glyph can reach the surface any more.
  pen_end += 2 * static_cast<std::int64_t>(face.ppem) + 2;
  std::int64_t pen = left;
  for (const char32_t cp : DecodeUtf8(utf8)) {
    if (pen > pen_end) break;
    // U+FFFD from invalid input is not in these ranges, so it draws the replacement glyph.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;  // control characters
    const BakedGlyph& g = GlyphFor(face, cp);
    // The index comes from the pointer's place in face.glyphs, which GlyphFor always returns into.
    glyph(pen, baseline, static_cast<std::size_t>(&g - face.glyphs.data()));
    pen += g.advance;
  }
}

}  // namespace

void DrawText(const Painter& painter, std::int64_t left, std::int64_t top, double points,
              std::string_view utf8, std::uint32_t colour) {
  const BakedFace& face = FaceFor(points);
  ForEachGlyph(left, top, face, utf8, painter.width(),
               [&](std::int64_t pen, std::int64_t baseline, std::size_t index) {
                 const BakedGlyph& g = face.glyphs[index];
                 // Blank glyphs such as the space paint nothing but still advance the pen in
                 // ForEachGlyph.
                 if (g.width > 0 && g.rows > 0)
                   painter.MonoBitmap(pen + g.left, baseline - g.top, face.bits.data() + g.offset,
                                      (g.width + 7) / 8, g.width, g.rows, colour);
               });
}

void DrawTextScaled(const Painter& painter, std::int64_t left, std::int64_t top, double points,
                    std::string_view utf8, std::uint32_t colour, int scale) {
  const BakedFace& face = FaceFor(points);
  const double s = scale;
  OutlineFill fill;
  // The pen limit is in unscaled pixels; +1 covers the part the division drops (width 1000, scale
  // 3: 334).
  ForEachGlyph(left, top, face, utf8, painter.width() / scale + 1,
               [&](std::int64_t pen, std::int64_t baseline, std::size_t index) {
                 const BakedOutlines& o = face.outlines;
                 const GlyphOutline& g = o.glyphs[index];
                 // Pen and baseline are multiplied by s, and outline points by s/64, so the
                 // outline units are 1/64 of an unscaled pixel and the glyph keeps its whole-pixel
                 // place S times over.
                 AddContours(fill, o.points, o.contour_ends.subspan(g.first_contour, g.contours), g.first_point,
                             s * static_cast<double>(pen), s * static_cast<double>(baseline), s / 64);
                 fill.Fill(painter, colour);
               });
}

}  // namespace gc
