// The few things a PDF needs of a TrueType font: glyphs of characters,
// advance widths, the face's metrics, and a subset of the font file with
// only the glyphs a page uses.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace gc::card {

class TrueTypeFont {
 public:
  // Reads the tables it needs; throws std::runtime_error for a file that is
  // not a TrueType font with outlines (glyf), a Unicode cmap (format 4) and
  // long or short offsets.
  explicit TrueTypeFont(std::span<const std::uint8_t> file);

  int units_per_em() const { return units_per_em_; }
  int ascent() const { return ascent_; }    // font units, up
  int descent() const { return descent_; }  // font units, negative
  int cap_height() const { return cap_height_; }
  std::int16_t bbox[4] = {};  // xMin, yMin, xMax, yMax in font units
  int glyph_count() const { return glyph_count_; }

  // The glyph of a Basic Multilingual Plane character, 0 (.notdef) if the
  // font has none.
  std::uint16_t GlyphOf(char32_t c) const;
  // Advance width of a glyph, font units.
  int Advance(std::uint16_t glyph) const;

  // The font file with the outlines of `glyphs` (and of glyph 0 and of the
  // parts of composite glyphs) only: every other glyph is empty, glyph
  // numbers are unchanged. Tables a PDF viewer does not read (layout,
  // kerning, glyph names) are left out. The same glyphs give the same bytes.
  std::vector<std::uint8_t> Subset(const std::set<std::uint16_t>& glyphs) const;

 private:
  struct Table {
    std::uint32_t offset = 0, length = 0;
  };
  std::span<const std::uint8_t> Bytes(const Table& t) const { return file_.subspan(t.offset, t.length); }
  std::uint32_t GlyphOffset(int glyph) const;

  std::span<const std::uint8_t> file_;
  std::map<std::string, Table> tables_;
  int units_per_em_ = 0, ascent_ = 0, descent_ = 0, cap_height_ = 0;
  int glyph_count_ = 0, metric_count_ = 0;
  bool long_offsets_ = false;
  std::map<char32_t, std::uint16_t> cmap_;
};

}  // namespace gc::card
