// glyphgen: bakes the caption font into a C++ table, so that the program
// draws text without a font library and every platform gets the same bits.
//
//   glyphgen FONT.ttf OUTPUT.inc
//
// Renders printable ASCII (32..126) and the replacement character U+FFFD at
// each size the program prints, monochrome (hinted for one-bit output, as
// FreeType does it), with whole-pixel advances, and writes the glyphs and
// line metrics as constexpr arrays for core/base/text.cpp, and with each
// glyph the hinted outline that FreeType fills to make its bitmap, so that
// text drawn larger is the same letters, sharp. The output depends only on
// the font file and the FreeType version: no dates, no paths.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The sizes the program prints, in 1/64 points: the surfaces' default
// 8.25 points (the window's mark) and the caption's 12 points.
constexpr long kSizes64[] = {528, 768};
constexpr unsigned kDpi = 96;
constexpr char32_t kReplacement = 0xFFFD;

struct Glyph {
  char32_t code = 0;
  int left = 0, top = 0, advance = 0, width = 0, rows = 0;
  std::vector<std::uint8_t> bits;  // (width + 7) / 8 bytes per row, top row first
  // The hinted outline, in 1/64 pixel from the pen on the baseline, y up:
  // points on the curve or control points of quadratic pieces, and the last
  // point of each contour.
  struct Point {
    long x, y;
    bool on;
  };
  std::vector<Point> points;
  std::vector<int> contour_ends;
};

struct Face {
  long size64 = 0;
  int ascent = 0, height = 0, ppem = 0;
  std::vector<Glyph> glyphs;
};

[[noreturn]] void Fail(const std::string& what) {
  std::cerr << "glyphgen: " << what << "\n";
  std::exit(1);
}

Glyph Render(FT_Face face, char32_t code) {
  // First the hinted outline alone, then the same glyph rendered from it.
  if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    Fail("cannot load the outline of U+" + std::to_string(static_cast<unsigned long>(code)));
  Glyph g;
  const FT_Outline& o = face->glyph->outline;
  for (int k = 0; k < o.n_points; ++k) {
    const int tag = FT_CURVE_TAG(o.tags[k]);
    if (tag == FT_CURVE_TAG_CUBIC) Fail("cubic outline pieces are not expected in this font");
    g.points.push_back({o.points[k].x, o.points[k].y, tag == FT_CURVE_TAG_ON});
  }
  for (int c = 0; c < o.n_contours; ++c) g.contour_ends.push_back(o.contours[c]);

  if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
    Fail("cannot render U+" + std::to_string(static_cast<unsigned long>(code)));
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.code = code;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  if (g.width == 0 || g.rows == 0) {
    g.width = g.rows = 0;
    return g;
  }
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO) Fail("glyph not rendered in monochrome");
  const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
  const int row_bytes = (g.width + 7) / 8;
  // Bits past the glyph's width are never drawn; clear them so the table
  // says only what is drawn.
  const std::uint8_t last_mask = static_cast<std::uint8_t>(0xFF00u >> (((g.width - 1) & 7) + 1));
  for (int r = 0; r < g.rows; ++r) {
    // A negative pitch stores the rows bottom-up.
    const int src_row = bm.pitch < 0 ? g.rows - 1 - r : r;
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(src_row) * pitch;
    for (int b = 0; b < row_bytes; ++b)
      g.bits.push_back(static_cast<std::uint8_t>(b == row_bytes - 1 ? src[b] & last_mask : src[b]));
  }
  return g;
}

Face Bake(FT_Face face, long size64) {
  if (FT_Set_Char_Size(face, 0, size64, kDpi, kDpi) != 0) Fail("cannot set size");
  const FT_Size_Metrics& m = face->size->metrics;
  Face f;
  f.size64 = size64;
  f.ascent = static_cast<int>((m.ascender + 63) >> 6);
  f.height = static_cast<int>((m.height + 32) >> 6);
  f.ppem = static_cast<int>(m.y_ppem);
  for (char32_t c = 32; c < 127; ++c) f.glyphs.push_back(Render(face, c));
  f.glyphs.push_back(Render(face, kReplacement));
  return f;
}

std::string Hex(unsigned v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
  return buf;
}

std::string Describe(char32_t c) {
  char buf[32];
  if (c == '\\') return "U+005C backslash";  // a trailing backslash would splice comment lines
  if (c >= 32 && c < 127)
    std::snprintf(buf, sizeof buf, "U+%04X '%c'", static_cast<unsigned>(c), static_cast<char>(c));
  else
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// The glyphs' hinted outlines: kPoints as {x, y, on the curve}, the last
// point of each contour, and per glyph where its points and contours start.
void WriteOutlines(std::ostream& out, const Face& f) {
  out << "inline constexpr OutlinePoint kPoints[] = {\n";
  std::vector<std::size_t> first_point, first_contour;
  std::vector<std::size_t> ends;
  std::size_t points = 0;
  for (const Glyph& g : f.glyphs) {
    first_point.push_back(points);
    first_contour.push_back(ends.size());
    if (g.points.empty()) continue;
    out << "    // " << Describe(g.code) << "\n";
    std::size_t k = 0;
    for (const int end : g.contour_ends) {
      // A contour to a line, eight points at most.
      for (int on_line = 0; k <= static_cast<std::size_t>(end); ++k, on_line = (on_line + 1) % 8)
        out << (on_line == 0 ? "   " : "") << " {" << g.points[k].x << ", " << g.points[k].y << ", "
            << (g.points[k].on ? 1 : 0) << "},"
            << (on_line == 7 || k == static_cast<std::size_t>(end) ? "\n" : "");
      ends.push_back(points + static_cast<std::size_t>(end));
    }
    points += g.points.size();
  }
  out << "};\n\n";
  out << "inline constexpr std::uint32_t kContourEnds[] = {";
  for (std::size_t i = 0; i < ends.size(); ++i) out << (i % 12 == 0 ? "\n    " : " ") << ends[i] << ",";
  out << "\n};\n\n";
  out << "// first point, first contour, contours\n";
  out << "inline constexpr GlyphOutline kOutlines[] = {\n";
  for (std::size_t i = 0; i < f.glyphs.size(); ++i)
    out << "    {" << first_point[i] << ", " << first_contour[i] << ", " << f.glyphs[i].contour_ends.size()
        << "},  // " << Describe(f.glyphs[i].code) << "\n";
  out << "};\n\n";
}

void WriteFace(std::ostream& out, const Face& f) {
  const std::string ns = "size_" + std::to_string(f.size64);
  out << "\n// " << f.size64 / 64.0 << " points (" << f.size64 << "/64) at " << kDpi << " dpi: "
      << f.ppem << " pixels per em.\n";
  out << "namespace " << ns << " {\n\n";
  out << "inline constexpr std::uint8_t kBits[] = {\n";
  std::vector<std::size_t> offsets;
  std::size_t offset = 0;
  for (const Glyph& g : f.glyphs) {
    offsets.push_back(offset);
    if (g.bits.empty()) continue;
    out << "    // " << Describe(g.code) << ", " << g.width << " x " << g.rows << "\n";
    const int row_bytes = (g.width + 7) / 8;
    for (int r = 0; r < g.rows; ++r) {
      std::string bytes, art;
      for (int b = 0; b < row_bytes; ++b) bytes += Hex(g.bits[r * row_bytes + b], 2) + ", ";
      for (int x = 0; x < g.width; ++x)
        art += (g.bits[r * row_bytes + x / 8] & (0x80 >> (x % 8))) ? '#' : '.';
      out << "    " << bytes << "// " << art << "\n";
    }
    offset += g.bits.size();
  }
  out << "};\n\n";
  out << "// code, left, top, advance, width, rows, offset into kBits\n";
  out << "inline constexpr BakedGlyph kGlyphs[] = {\n";
  for (std::size_t i = 0; i < f.glyphs.size(); ++i) {
    const Glyph& g = f.glyphs[i];
    out << "    {" << Hex(static_cast<unsigned>(g.code), 4) << ", " << g.left << ", " << g.top << ", "
        << g.advance << ", " << g.width << ", " << g.rows << ", " << offsets[i] << "},  // "
        << Describe(g.code) << "\n";
  }
  out << "};\n\n";
  WriteOutlines(out, f);
  out << "}  // namespace " << ns << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: glyphgen FONT.ttf OUTPUT.inc\n";
    return 2;
  }
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) Fail("cannot start FreeType");
  FT_Face face;
  if (FT_New_Face(library, argv[1], 0, &face) != 0) Fail(std::string("cannot open ") + argv[1]);

  std::vector<Face> faces;
  for (const long s : kSizes64) faces.push_back(Bake(face, s));

  std::ostringstream out;
  out << "// Generated by tools/glyphgen from assets/DejaVuSans.ttf; do not edit.\n"
         "// Regenerate with `cmake --build build --target regenerate_glyphs`, which runs\n"
         "//   build/bin/glyphgen assets/DejaVuSans.ttf core/base/glyphs_dejavu_sans.inc\n"
         "// (the ctest glyph_table_regenerates checks that this file is up to date).\n"
         "//\n"
         "// DejaVu Sans rendered by FreeType in monochrome: per size the line metrics\n"
         "// in whole pixels, then per glyph its bitmap offset from the pen on the\n"
         "// baseline (top counts upwards), its whole-pixel advance and its bitmap,\n"
         "// one bit per pixel, most significant bit first, (width + 7) / 8 bytes a\n"
         "// row; then per glyph the hinted outline that the bitmap was filled from,\n"
         "// in 1/64 pixel from the pen on the baseline (y counts upwards): points\n"
         "// on the curve (1) or control points of quadratic pieces (0; two in a\n"
         "// row have an on-curve point halfway between them), and the last point\n"
         "// of each closed contour. Glyphs: U+0020 to U+007E in order, then U+FFFD.\n"
         "// Font licence: assets/DejaVuSans-LICENSE.txt.\n";
  for (const Face& f : faces) WriteFace(out, f);
  out << "\n// size in 1/64 points, ascent, line height, pixels per em, glyphs, bits, outlines\n";
  out << "inline constexpr BakedFace kDejaVuSans[] = {\n";
  for (const Face& f : faces) {
    const std::string ns = "size_" + std::to_string(f.size64);
    out << "    {" << f.size64 << ", " << f.ascent << ", " << f.height << ", " << f.ppem << ", "
        << ns << "::kGlyphs, " << ns << "::kBits,\n     {" << ns << "::kOutlines, " << ns << "::kPoints, "
        << ns << "::kContourEnds}},\n";
  }
  out << "};\n";

  FT_Done_Face(face);
  FT_Done_FreeType(library);

  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  file.close();
  if (!file) Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
