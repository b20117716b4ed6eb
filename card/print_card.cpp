#include "card/print_card.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "card/card.h"
#include "card/font_file.h"
#include "card/pdf_file.h"
#include "card/true_type.h"
#include "core/base/text.h"
#include "core/flow/first_picture.h"
#include "core/flow/flow.h"
#include "core/overlays/overlays.h"

namespace gc::card {
namespace {

constexpr double kPointsPerInch = 72, kPointsPerMm = 72 / 25.4;
constexpr double kMinDpi = 300;

// The caption as the card prints it: 12 points at 96 dpi, its white copy's
// top-left at (11, 491), the black copy one pixel left and up.
constexpr double kCaptionPixels = 16, kCaptionLeft = 11, kCaptionTop = 491;

// Ornaments never reach above this row: their centres lie at least 100 rows
// down, and the rings reach 30 pixels around them, drawn a pixel lower too.
constexpr int kOrnamentFreeRows = 100 - 31;

struct PaperSize {
  double width, height;  // trim, landscape, points
  double bleed, safe;
};

PaperSize SizeOf(Paper paper) {
  const double mm = kPointsPerMm, in = kPointsPerInch;
  switch (paper) {
    case Paper::A6: return {148 * mm, 105 * mm, 3 * mm, 5 * mm};
    case Paper::A5: return {210 * mm, 148 * mm, 3 * mm, 5 * mm};
    case Paper::In5x7: return {7 * in, 5 * in, in / 8, in / 8};
    case Paper::In4x6: return {6 * in, 4 * in, in / 8, in / 8};
  }
  throw std::invalid_argument("unknown paper");
}

// The glyphs of a line and their advances in font units.
struct GlyphRun {
  std::vector<std::uint16_t> glyphs;
  std::int64_t advance = 0;
};
GlyphRun RunOf(const TrueTypeFont& font, const std::string& line) {
  GlyphRun run;
  for (const char32_t c : DecodeUtf8(line)) {
    const std::uint16_t g = font.GlyphOf(c);
    run.glyphs.push_back(g);
    run.advance += font.Advance(g);
  }
  return run;
}

std::string Hex4(unsigned v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s(4, '0');
  for (int k = 3; k >= 0; --k, v >>= 4) s[k] = kDigits[v & 15];
  return s;
}

CaptionPlacement Place(const PrintLayout& l, const TrueTypeFont& font, const GlyphRun& run) {
  const double across = l.width / kCanvasWidth;  // points per card pixel
  const double down = l.height * l.scale / l.picture_height;
  const double cropped = static_cast<double>(l.crop_top) / l.scale;  // card rows cut off
  const double units = font.units_per_em();
  CaptionPlacement c;
  c.shadow = across;
  c.size = kCaptionPixels * across;
  const double ascent_pixels = MetricsFor(12).ascent;
  c.x = kCaptionLeft * across;
  c.baseline = l.height - (kCaptionTop + ascent_pixels - cropped) * down;
  const double left = l.bleed + l.safe, right = l.width - l.bleed - l.safe, bottom = l.bleed + l.safe;
  c.x = std::max(c.x, left + c.shadow);
  const double width = run.advance / units * c.size;
  if (c.x + width > right) c.size *= (right - c.x) / width;
  c.baseline = std::max(c.baseline, bottom - font.descent() / units * c.size);
  c.width = run.advance / units * c.size;
  c.bottom = c.baseline + font.descent() / units * c.size;
  return c;
}

}  // namespace

std::optional<Paper> PaperNamed(std::string_view name) {
  if (name == "a6") return Paper::A6;
  if (name == "a5") return Paper::A5;
  if (name == "5x7") return Paper::In5x7;
  if (name == "4x6") return Paper::In4x6;
  return std::nullopt;
}

PrintLayout LayoutFor(Paper paper) {
  const PaperSize p = SizeOf(paper);
  PrintLayout l;
  l.width = p.width + 2 * p.bleed;
  l.height = p.height + 2 * p.bleed;
  l.bleed = p.bleed;
  l.safe = p.safe;
  // The smallest scale that gives the minimum resolution across.
  while (l.scale < kMaxScale && kCanvasWidth * l.scale < kMinDpi * l.width / kPointsPerInch) ++l.scale;
  // Every paper is wider than the card's 4:3, so the whole width shows and
  // rows are cut; all of them off the top, where no ornament is drawn (the
  // ornaments stand on the bottom edge).
  l.picture_height = static_cast<int>(kCanvasWidth * l.scale * l.height / l.width + 0.5);
  l.crop_top = kCanvasHeight * l.scale - l.picture_height;
  if (l.crop_top < 0 || l.crop_top > kOrnamentFreeRows * l.scale)
    throw std::logic_error("paper too far from the card's shape");
  return l;
}

CaptionPlacement PlaceCaption(const PrintLayout& layout, const std::string& caption) {
  const TrueTypeFont font(DejaVuSansFile());
  return Place(layout, font, RunOf(font, caption));
}

// Whether DejaVu Sans sets the caption as text, each character its own
// glyph from left to right: Latin, Greek, Cyrillic and Armenian letters the
// font has, with no combining mark left over. Other captions need shaping
// and other fonts: there the picture carries the caption, drawn as on the
// card, and the text lies over it invisibly, for copying and searching.
bool TextSetsCaption(const TrueTypeFont& font, const std::string& caption) {
  for (const char32_t c : DecodeUtf8(caption)) {
    const bool mark = (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
                      (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
                      (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
    if (c >= 0x0590 || mark || font.GlyphOf(c) == 0) return false;
  }
  return true;
}

double DotsPerInch(const PrintLayout& l) { return kCanvasWidth * l.scale / (l.width / kPointsPerInch); }

std::vector<std::uint8_t> PrintPdf(const std::string& name, Paper paper, int year, FontShelf* fonts) {
  RequireValid(name);
  const PrintLayout l = LayoutFor(paper);
  const std::string caption = name + GreetingText(year);
  const TrueTypeFont font(DejaVuSansFile());
  const GlyphRun run = RunOf(font, caption);
  const CaptionPlacement place = Place(l, font, run);
  const bool as_text = TextSetsCaption(font, caption);

  // The picture without its caption where the page sets the caption as text.
  const Canvas big = FirstPictureScaled(name, l.scale, year, /*caption=*/!as_text, /*scan_ahead=*/false, fonts);
  const int w = big.width(), h = l.picture_height;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(w) * h * 3);
  for (int y = l.crop_top; y < l.crop_top + h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = big.pixels()[static_cast<std::size_t>(y) * w + x];
      rgb.push_back(static_cast<std::uint8_t>(p));
      rgb.push_back(static_cast<std::uint8_t>(p >> 8));
      rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    }

  PdfFile pdf;
  const int catalog = pdf.Reserve(), pages = pdf.Reserve(), page = pdf.Reserve(), image = pdf.Reserve();
  const int type0 = pdf.Reserve(), cid_font = pdf.Reserve(), descriptor = pdf.Reserve();
  const int font_file = pdf.Reserve(), to_unicode = pdf.Reserve(), contents = pdf.Reserve();
  const int info = pdf.Reserve();
  const auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
  const auto box = [](double x0, double y0, double x1, double y1) {
    return "[" + PdfNumber(x0) + " " + PdfNumber(y0) + " " + PdfNumber(x1) + " " + PdfNumber(y1) + "]";
  };

  pdf.Object(catalog, "<< /Type /Catalog /Pages " + ref(pages) + " >>");
  pdf.Object(pages, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
  const std::string media = box(0, 0, l.width, l.height);
  pdf.Object(page, "<< /Type /Page /Parent " + ref(pages) + " /MediaBox " + media + " /BleedBox " + media +
                       " /TrimBox " + box(l.bleed, l.bleed, l.width - l.bleed, l.height - l.bleed) +
                       " /Resources << /XObject << /Im1 " + ref(image) + " >> /Font << /F1 " + ref(type0) +
                       " >> >> /Contents " + ref(contents) + " >>");
  pdf.Stream(image,
             "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                 " /ColorSpace /DeviceRGB /BitsPerComponent 8",
             rgb, true);

  // The font: a subset of the glyphs the caption uses, named with a tag
  // made from those glyphs (the same caption, the same name).
  std::set<std::uint16_t> used(run.glyphs.begin(), run.glyphs.end());
  std::uint64_t tag_hash = 5381;  // 64 bits on every system (a long is 32 on Windows)
  for (const std::uint16_t g : used) tag_hash = tag_hash * 33 + g;
  std::string base_font = "AAAAAA+DejaVuSans";
  for (int k = 0; k < 6; ++k, tag_hash /= 26) base_font[k] = static_cast<char>('A' + tag_hash % 26);
  const std::vector<std::uint8_t> subset = font.Subset(used);
  const double per_unit = 1000.0 / font.units_per_em();
  std::string widths;
  for (const std::uint16_t g : used) widths += std::to_string(g) + " [" + PdfNumber(font.Advance(g) * per_unit) + "] ";
  pdf.Object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + base_font +
                        " /Encoding /Identity-H /DescendantFonts [" + ref(cid_font) + "] /ToUnicode " +
                        ref(to_unicode) + " >>");
  pdf.Object(cid_font, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + base_font +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                           " /FontDescriptor " + ref(descriptor) + " /CIDToGIDMap /Identity /DW 1000 /W [" +
                           widths + "] >>");
  pdf.Object(descriptor,
             "<< /Type /FontDescriptor /FontName /" + base_font + " /Flags 32 /FontBBox [" +
                 PdfNumber(font.bbox[0] * per_unit) + " " + PdfNumber(font.bbox[1] * per_unit) + " " +
                 PdfNumber(font.bbox[2] * per_unit) + " " + PdfNumber(font.bbox[3] * per_unit) +
                 "] /ItalicAngle 0 /Ascent " + PdfNumber(font.ascent() * per_unit) + " /Descent " +
                 PdfNumber(font.descent() * per_unit) + " /CapHeight " + PdfNumber(font.cap_height() * per_unit) +
                 " /StemV 80 /FontFile2 " + ref(font_file) + " >>");
  pdf.Stream(font_file, "/Length1 " + std::to_string(subset.size()), subset, true);

  // Glyph to characters, for copying and searching.
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<std::uint16_t, char32_t>> pairs;
  {
    const std::u32string chars = DecodeUtf8(caption);
    std::set<std::uint16_t> seen;
    for (std::size_t k = 0; k < chars.size(); ++k)
      if (run.glyphs[k] != 0 && chars[k] < 0x10000 && seen.insert(run.glyphs[k]).second)
        pairs.emplace_back(run.glyphs[k], chars[k]);
    std::sort(pairs.begin(), pairs.end());
  }
  for (std::size_t k = 0; k < pairs.size(); k += 100) {
    const std::size_t n = std::min<std::size_t>(100, pairs.size() - k);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (std::size_t j = k; j < k + n; ++j)
      cmap += "<" + Hex4(pairs[j].first) + "> <" + Hex4(static_cast<unsigned>(pairs[j].second)) + ">\n";
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  pdf.Stream(to_unicode, "", std::span(reinterpret_cast<const std::uint8_t*>(cmap.data()), cmap.size()), true);

  // The page: the picture over the whole media box, then the caption, a
  // black copy left and up of the white one, as on the card.
  std::string text;
  for (const std::uint16_t g : run.glyphs) text += Hex4(g);
  const std::string size = PdfNumber(place.size);
  std::string page_text = "q " + PdfNumber(l.width) + " 0 0 " + PdfNumber(l.height) + " 0 0 cm /Im1 Do Q\n";
  if (as_text) {
    page_text += "BT /F1 " + size + " Tf 0 g " + PdfNumber(place.x - place.shadow) + " " +
                 PdfNumber(place.baseline + place.shadow) + " Td <" + text + "> Tj ET\n";
    page_text += "BT /F1 " + size + " Tf 1 g " + PdfNumber(place.x) + " " + PdfNumber(place.baseline) +
                 " Td <" + text + "> Tj ET\n";
  } else {
    page_text += "BT /F1 " + size + " Tf 3 Tr " + PdfNumber(place.x) + " " + PdfNumber(place.baseline) +
                 " Td <" + text + "> Tj ET\n";
  }
  pdf.Stream(contents, "", std::span(reinterpret_cast<const std::uint8_t*>(page_text.data()), page_text.size()),
             true);
  pdf.Object(info, "<< /Title " + PdfString(caption) + " /Creator (greetcard) >>");
  return pdf.Finish(catalog, info);
}

}  // namespace gc::card
