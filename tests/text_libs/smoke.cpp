// The text libraries of scripts/text-libs.sh at work on one target: HarfBuzz
// shapes Devanagari, FriBidi resolves the levels of Hebrew among Latin,
// utf8proc normalises, FreeType hints and draws glyphs in black and white.
// Prints one line of what they gave and its digest, which must be the same
// line on every target (run natively, under wine and under node), and the
// same whatever the environment says (FREETYPE_PROPERTIES, HB_OPTIONS, the
// locale: the program adopts the locale as a GUI toolkit would).
//   text_libs_smoke DEJAVU_SANS_TTF NOTO_SANS_DEVANAGARI_TTF
// The locale in effect goes to standard error, for the test to check.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include <fribidi.h>
#include <hb.h>
#include <utf8proc.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/golden/sha256.h"

namespace {

std::vector<char> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) throw std::runtime_error(std::string("cannot read ") + path);
  if (bytes.empty()) throw std::runtime_error(std::string("empty or missing font ") + path);
  return bytes;
}

// Little-endian bytes of the numbers that make a result, to digest.
struct Bytes {
  std::vector<std::uint8_t> data;
  void Add(std::int64_t v) {
    for (int i = 0; i < 8; ++i) data.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
  }
  std::string Digest() const { return gc::golden::Sha256Hex(data.data(), data.size()).substr(0, 16); }
};

std::string Hex(const std::uint8_t* s) {
  std::string out;
  char b[3];
  for (; *s; ++s) {
    std::snprintf(b, sizeof b, "%02x", *s);
    out += b;
  }
  return out;
}

// The Devanagari word shaped with the buffer's properties guessed (so the
// default language takes part): glyphs, clusters, advances and offsets.
std::string Shape(const std::vector<char>& font_file, hb_codepoint_t* first_glyph) {
  hb_blob_t* blob = hb_blob_create(font_file.data(), static_cast<unsigned>(font_file.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, "\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87", -1, 0,
                     -1);  // नमस्ते
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  Bytes bytes;
  std::string clusters;
  for (unsigned i = 0; i < count; ++i) {
    bytes.Add(info[i].codepoint);
    bytes.Add(info[i].cluster);
    bytes.Add(pos[i].x_advance);
    bytes.Add(pos[i].y_advance);
    bytes.Add(pos[i].x_offset);
    bytes.Add(pos[i].y_offset);
    clusters += (i ? "," : "") + std::to_string(info[i].cluster);
  }
  if (count == 0 || info[0].codepoint == 0) throw std::runtime_error("HarfBuzz found no Devanagari glyphs");
  *first_glyph = info[0].codepoint;
  std::string out = "harfbuzz " + std::string(hb_version_string()) + " lang=" +
                    hb_language_to_string(hb_buffer_get_language(buffer)) + " glyphs=" + std::to_string(count) +
                    " clusters=" + clusters + " " + bytes.Digest();
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return out;
}

// Embedding levels of Hebrew between Latin and digits, direction guessed.
std::string Levels() {
  const char text[] = "Hi \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 123 (ok)!";  // Hi שלום 123 (ok)!
  FriBidiChar chars[64];
  const FriBidiStrIndex len = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, text, sizeof text - 1, chars);
  std::vector<FriBidiCharType> types(len);
  std::vector<FriBidiBracketType> brackets(len);
  std::vector<FriBidiLevel> levels(len);
  fribidi_get_bidi_types(chars, len, types.data());
  fribidi_get_bracket_types(chars, len, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &direction, levels.data()))
    throw std::runtime_error("FriBidi failed");
  std::string out = "fribidi ";
  for (FriBidiLevel l : levels) out += static_cast<char>('0' + l);
  return out + (direction == FRIBIDI_PAR_LTR ? " ltr" : " rtl");
}

std::string Normalised() {
  std::uint8_t* nfc = utf8proc_NFC(reinterpret_cast<const std::uint8_t*>("e\xcc\x81"));  // e + combining acute
  std::uint8_t* folded = utf8proc_NFKC_Casefold(reinterpret_cast<const std::uint8_t*>("\xef\xac\x81Stra\xc3\x9f" "e"));
  std::string out = "utf8proc " + std::string(utf8proc_unicode_version()) + " nfc=" + Hex(nfc) +
                    " nfkc_cf=" + Hex(folded);
  std::free(nfc);
  std::free(folded);
  return out;
}

// One glyph loaded (hinted as asked) and drawn in black and white: its
// outline's points and the bitmap's rows.
std::string Draw(FT_Face face, FT_UInt glyph, FT_Int32 load_flags) {
  if (FT_Load_Glyph(face, glyph, load_flags)) throw std::runtime_error("FreeType could not load a glyph");
  FT_GlyphSlot slot = face->glyph;
  Bytes bytes;
  bytes.Add(slot->advance.x);
  const FT_Outline& outline = slot->outline;
  for (int i = 0; i < outline.n_points; ++i) {
    bytes.Add(outline.points[i].x);
    bytes.Add(outline.points[i].y);
    bytes.Add(outline.tags[i] & 1);
  }
  for (int i = 0; i < outline.n_contours; ++i) bytes.Add(outline.contours[i]);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) throw std::runtime_error("FreeType could not draw a glyph");
  const FT_Bitmap& bitmap = slot->bitmap;
  bytes.Add(slot->bitmap_left);
  bytes.Add(slot->bitmap_top);
  bytes.Add(bitmap.width);
  bytes.Add(bitmap.rows);
  int ink = 0;
  for (unsigned y = 0; y < bitmap.rows; ++y)
    for (unsigned x = 0; x < bitmap.width; ++x) {
      const int bit = (bitmap.buffer[y * bitmap.pitch + x / 8] >> (7 - x % 8)) & 1;
      bytes.Add(bit);
      ink += bit;
    }
  if (ink == 0) throw std::runtime_error("FreeType drew an empty glyph");
  return std::to_string(bitmap.width) + "x" + std::to_string(bitmap.rows) + ":" + bytes.Digest();
}

std::string Glyphs(const std::vector<char>& latin_file, const std::vector<char>& devanagari_file,
                   FT_UInt devanagari_glyph) {
  FT_Library library;
  if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType did not start");
  FT_UInt version = 0;
  FT_Property_Get(library, "truetype", "interpreter-version", &version);
  FT_Int major, minor, patch;
  FT_Library_Version(library, &major, &minor, &patch);
  FT_Face latin, devanagari;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(latin_file.data()),
                         static_cast<FT_Long>(latin_file.size()), 0, &latin) ||
      FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(devanagari_file.data()),
                         static_cast<FT_Long>(devanagari_file.size()), 0, &devanagari))
    throw std::runtime_error("FreeType could not open a font");
  FT_Set_Pixel_Sizes(latin, 0, 13);
  FT_Set_Pixel_Sizes(devanagari, 0, 20);
  // 'a' hinted by the font's own instructions (the interpreter's default
  // mode), then the Devanagari glyph by the auto-hinter. (One statement
  // each: the operands of + are evaluated in no fixed order.)
  const std::string a = Draw(latin, FT_Get_Char_Index(latin, 'a'), FT_LOAD_DEFAULT);
  const std::string deva = Draw(devanagari, devanagari_glyph, FT_LOAD_FORCE_AUTOHINT);
  std::string out = "freetype " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) +
                    " tt=" + std::to_string(version) + " a=" + a + " deva=" + deva;
  FT_Done_Face(devanagari);
  FT_Done_Face(latin);
  FT_Done_FreeType(library);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: text_libs_smoke DEJAVU_SANS_TTF NOTO_SANS_DEVANAGARI_TTF\n");
    return 2;
  }
  const char* locale = std::setlocale(LC_ALL, "");
  std::fprintf(stderr, "locale: %s\n", locale ? locale : "(not available)");
  try {
    const std::vector<char> latin = ReadFile(argv[1]);
    const std::vector<char> devanagari = ReadFile(argv[2]);
    // Shaping first: it finds the glyph that FreeType draws.
    hb_codepoint_t first_glyph = 0;
    const std::string shaped = Shape(devanagari, &first_glyph);
    const std::string line = shaped + " | " + Levels() + " | " + Normalised() + " | " +
                             Glyphs(latin, devanagari, first_glyph);
    const std::string digest =
        gc::golden::Sha256Hex(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()).substr(0, 16);
    std::printf("%s | %s\n", line.c_str(), digest.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "text_libs_smoke: %s\n", e.what());
    return 1;
  }
  return 0;
}
