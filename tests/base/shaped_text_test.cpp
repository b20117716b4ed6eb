#include "core/base/shaped_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/base/canvas.h"
#include "core/base/font_chain.h"
#include "core/base/text.h"
#include "core/overlays/overlays.h"

namespace gc {
namespace {

constexpr std::uint32_t kBack = 0x336699, kInk = 0xF0E0D0;

FontShelf& Fonts() {
  static FontShelf shelf{std::filesystem::path(GC_TEST_FONT_DIR)};
  return shelf;
}

std::size_t ChainIndex(std::string_view file) {
  const auto chain = FontChain();
  for (std::size_t i = 0; i < chain.size(); ++i)
    if (chain[i].file == file) return i;
  ADD_FAILURE() << file << " is not in the chain";
  return 0;
}

ShapedLine Shape(const std::string& utf8) { return ShapeLine(Fonts(), utf8, 12); }

// The glyph a font's character map gives `utf8` (one code point that
// nothing joins or reorders) as the layout draws it: its font and id.
std::pair<std::size_t, std::uint32_t> MappedGlyph(const std::string& utf8) {
  const ShapedLine l = Shape(utf8);
  EXPECT_EQ(l.glyphs.size(), 1u) << utf8;
  return l.glyphs.empty() ? std::pair<std::size_t, std::uint32_t>{} : std::pair{l.glyphs[0].font, l.glyphs[0].id};
}

std::vector<std::pair<std::size_t, std::uint32_t>> GlyphsOf(const ShapedLine& l, std::size_t from, std::size_t n) {
  std::vector<std::pair<std::size_t, std::uint32_t>> out;
  for (std::size_t k = from; k < from + n && k < l.glyphs.size(); ++k) out.emplace_back(l.glyphs[k].font, l.glyphs[k].id);
  return out;
}

Canvas Drawn(const ShapedLine& l, int w = 700, int h = 24) {
  Canvas c(w, h);
  c.SetBackColor(kBack);
  DrawShaped(c.painter(), 3, 2, l, kInk);
  return c;
}

int Ink(const Canvas& c) {
  return static_cast<int>(std::count(c.pixels(), c.pixels() + c.width() * c.height(), kInk));
}

// The pixels a glyph's bitmap inks, in the line's coordinates (y down from
// the baseline).
struct Box {
  std::int64_t left, top, right, bottom;  // right and bottom exclusive
};
Box InkBox(const PlacedGlyph& g) {
  return {g.x + g.image->left, g.y - g.image->top, g.x + g.image->left + g.image->width,
          g.y - g.image->top + g.image->rows};
}

// "محمد علي" in a left-to-right greeting: the name's letters in their
// joined forms (each the form its presentation code point maps to), right
// to left, the whole name before the comma that follows it.
TEST(ShapedText, ArabicNameJoinsRightToLeftBeforeTheGreeting) {
  const ShapedLine l = Shape(CaptionLayoutText("\u0645\u062D\u0645\u062F \u0639\u0644\u064A", 2011));
  // Left to right: ي final, ل medial, ع initial, space, د final, م medial,
  // ح medial, م initial; then ", I wish".
  const std::vector<std::pair<std::size_t, std::uint32_t>> expected = {
      MappedGlyph("\uFEF2"), MappedGlyph("\uFEE0"), MappedGlyph("\uFECB"), MappedGlyph(" "),
      MappedGlyph("\uFEAA"), MappedGlyph("\uFEE4"), MappedGlyph("\uFEA4"), MappedGlyph("\uFEE3"),
      MappedGlyph(","),      MappedGlyph(" "),      MappedGlyph("I")};
  EXPECT_EQ(GlyphsOf(l, 0, expected.size()), expected);
  // Isolated forms are other glyphs: the joining did something.
  EXPECT_NE(MappedGlyph("\u0645"), MappedGlyph("\uFEE3"));
  ASSERT_GE(l.glyphs.size(), expected.size());
  EXPECT_EQ(l.glyphs[0].x, 0);
  for (std::size_t k = 1; k < expected.size(); ++k) EXPECT_GT(l.glyphs[k].x, l.glyphs[k - 1].x) << k;
  EXPECT_TRUE(l.missing.empty());
}

// A right-to-left name keeps its place: the greeting after it is where it
// is after a left-to-right name of the same width.
TEST(ShapedText, RightToLeftNameDoesNotMoveTheGreeting) {
  const ShapedLine hebrew = Shape(CaptionLayoutText("\u05E9\u05E8\u05D4", 2011));
  const ShapedLine alone = Shape("\u05E9\u05E8\u05D4");
  ASSERT_EQ(alone.glyphs.size(), 3u);
  // The letters' order reversed: the last letter leftmost.
  EXPECT_EQ(GlyphsOf(hebrew, 0, 3), (std::vector{MappedGlyph("\u05D4"), MappedGlyph("\u05E8"), MappedGlyph("\u05E9")}));
  ASSERT_GT(hebrew.glyphs.size(), 3u);
  EXPECT_EQ(hebrew.glyphs[3].x, alone.advance);
  EXPECT_EQ(GlyphsOf(hebrew, 3, 1), std::vector{MappedGlyph(",")});
}

// कि: the vowel sign ि is written before the consonant it follows.
TEST(ShapedText, DevanagariVowelSignStandsBeforeItsConsonant) {
  const auto ka = MappedGlyph("\u0915");
  const ShapedLine l = Shape("\u0915\u093F");
  ASSERT_EQ(l.glyphs.size(), 2u);
  EXPECT_EQ(l.glyphs[0].font, ChainIndex("NotoSansDevanagari-Regular.ttf"));
  EXPECT_NE(std::pair(l.glyphs[0].font, l.glyphs[0].id), ka);
  EXPECT_EQ(std::pair(l.glyphs[1].font, l.glyphs[1].id), ka);
  EXPECT_LT(l.glyphs[0].x, l.glyphs[1].x);
  EXPECT_GT(InkBox(l.glyphs[0]).right, InkBox(l.glyphs[1]).left);  // its loop reaches over the consonant
}

// A combining mark with no precomposed letter is placed over its base:
// inked above it, within its width, and taking no room of its own.
TEST(ShapedText, CombiningMarkSitsOverItsBase) {
  struct Case {
    std::string base, mark;
  };
  for (const Case& k : {Case{"x", "\u0301"}, Case{"\u0E01", "\u0E48"}, Case{"q", "\u0308"}}) {
    const ShapedLine l = Shape(k.base + k.mark), base = Shape(k.base);
    ASSERT_EQ(l.glyphs.size(), 2u) << k.base;
    EXPECT_EQ(l.advance, base.advance) << k.base;
    const Box b = InkBox(l.glyphs[0]), m = InkBox(l.glyphs[1]);
    EXPECT_LE(m.bottom, b.top + 1) << k.base;  // above (touching at most one row)
    const std::int64_t centre2 = m.left + m.right;
    EXPECT_GE(centre2, 2 * b.left) << k.base;
    EXPECT_LE(centre2, 2 * b.right) << k.base;
  }
}

// Han, kana and Hangul come from WenQuanYi Micro Hei, the greeting still
// from DejaVu Sans; both are what the table says the line needs.
TEST(ShapedText, HanNameIsDrawnWithTheHanFont) {
  const std::size_t han = ChainIndex("wqy-microhei.ttc");
  const std::string line = CaptionLayoutText("\u738B\u5C0F\u660E", 2011);
  const ShapedLine l = Shape(line);
  ASSERT_GT(l.glyphs.size(), 4u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(l.glyphs[k].font, han);
    EXPECT_NE(l.glyphs[k].id, 0u);
    EXPECT_GT(l.glyphs[k].image->width * l.glyphs[k].image->rows, 60);
  }
  EXPECT_EQ(l.glyphs[3].font, kMainFont);
  EXPECT_EQ(PlanFonts(line).fonts, (std::vector<std::size_t>{kMainFont, han}));
  EXPECT_TRUE(l.missing.empty());
}

// A cluster no font has is DejaVu Sans's box, in its place and with its
// room, and its code points are reported; so is a base with a mark no font
// has together with it.
TEST(ShapedText, ClusterNoFontHasIsABoxAndReported) {
  const auto box = std::pair(kMainFont, std::uint32_t{0});
  struct Case {
    std::string text;
    std::vector<char32_t> missing;
  };
  for (const Case& k : {Case{"a\U00010000b", {0x10000}}, Case{"a\U00010000\U00010000b\U00010001", {0x10000, 0x10001}},
                        Case{"a\u0915\u0E48b", {0x0915, 0x0E48}}}) {
    const ShapedLine l = Shape(k.text);
    EXPECT_EQ(l.missing, k.missing) << k.text;
    EXPECT_EQ(PlanFonts(k.text).missing, k.missing) << k.text;
    ASSERT_GE(l.glyphs.size(), 3u);
    EXPECT_EQ(GlyphsOf(l, 1, 1), std::vector{box}) << k.text;
    EXPECT_EQ(l.glyphs[2].x - l.glyphs[1].x, (l.glyphs[1].image->advance + 32) / 64) << k.text;
    EXPECT_GT(Ink(Drawn(l)), Ink(Drawn(Shape("ab")))) << k.text;
  }
  EXPECT_TRUE(PlanFonts("na\u00EFve \u0416").missing.empty());
}

// Printable ASCII laid out and drawn from FreeType's glyphs is exactly the
// baked line: the same glyphs, advances and baseline, so Latin in any line
// stands as in the cards of today.
TEST(ShapedText, AsciiLaidOutIsTheBakedLine) {
  std::string ascii;
  for (char c = 32; c < 127; ++c) ascii += c;
  struct Case {
    std::string text, laid_out;
  };
  for (const Case& k : {Case{ascii, ascii}, Case{"ana novak" + GreetingText(2011), CaptionLayoutText("ana novak", 2011)}})
    for (const float points : {12.0f, 8.25f}) {
      Canvas baked(1100, 24), shaped(1100, 24);
      baked.SetBackColor(kBack), shaped.SetBackColor(kBack);
      DrawText(baked.painter(), 3, 2, points, k.text, kInk);
      DrawShaped(shaped.painter(), 3, 2, ShapeLine(Fonts(), k.laid_out, points), kInk);
      EXPECT_GT(Ink(baked), 500);
      EXPECT_TRUE(std::equal(baked.pixels(), baked.pixels() + 1100 * 24, shaped.pixels())) << points << " " << k.text;
    }
}

// Drawn S times larger, a shaped line is its glyphs' outlines filled: about
// S x S the ink, never more than a small pixel from the small line's ink.
TEST(ShapedText, DrawnLargerIsTheSameLineSharp) {
  constexpr int kS = 3, kW = 360, kH = 24;
  for (const std::string name : {"\u0645\u062D\u0645\u062F \u0639\u0644\u064A", "\u738B\u5C0F\u660E \uAE40\uBBFC\uC218",
                                 "\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u093F\u0930\u0923"}) {
    const ShapedLine l = Shape(CaptionLayoutText(name, 2011));
    Canvas small(kW, kH), big(kS * kW, kS * kH);
    DrawShaped(small.painter(), 3, 2, l, kInk);
    DrawShapedScaled(big.painter(), 3, 2, l, kInk, kS);
    const auto inked = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < kW && y < kH && small.pixels()[y * kW + x] == kInk;
    };
    const auto block = [&](int x, int y) {
      int n = 0;
      for (int v = 0; v < kS; ++v)
        for (int u = 0; u < kS; ++u)
          n += x >= 0 && y >= 0 && x < kW && y < kH && big.pixels()[(kS * y + v) * kS * kW + kS * x + u] == kInk;
      return n;
    };
    int small_ink = 0, big_ink = 0, astray = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int n = block(x, y);
        small_ink += inked(x, y), big_ink += n;
        bool near_small = false;
        for (int v = -1; v <= 1; ++v)
          for (int u = -1; u <= 1; ++u) near_small |= inked(x + u, y + v);
        astray += n > 0 && !near_small;
      }
    ASSERT_GT(small_ink, 300) << name;
    const double ratio = static_cast<double>(big_ink) / (kS * kS * small_ink);
    EXPECT_GT(ratio, 0.85) << name;
    EXPECT_LT(ratio, 1.15) << name;
    EXPECT_EQ(astray, 0) << name;
  }
}

// Only the fonts a line needs are read; printable ASCII needs none.
TEST(ShapedText, ReadsOnlyTheFontsALineNeeds) {
  EXPECT_TRUE(PlanFonts("").fonts.empty());
  EXPECT_EQ(PlanFonts("ana").fonts, std::vector<std::size_t>{kMainFont});
  EXPECT_EQ(PlanFonts("\u0E2A\u0E21").fonts, std::vector<std::size_t>{ChainIndex("NotoSansThai-Regular.ttf")});
  FontShelf shelf{std::filesystem::path(GC_TEST_FONT_DIR)};
  ShapeLine(shelf, "\u0E2A\u0E21\u0E0A\u0E32\u0E22", 12);
  EXPECT_EQ(shelf.FilesRead(), 1u);
  ShapeLine(shelf, "\u0E2A\u0E21, I wish", 12);
  EXPECT_EQ(shelf.FilesRead(), 2u);  // and DejaVu Sans, once
  ShapeLine(shelf, "\u0E2A\u0E21, I wish", 12);
  EXPECT_EQ(shelf.FilesRead(), 2u);
}

// One shelf serves several threads at once (a server's render threads):
// each line comes out as it does alone, the fonts read once.
TEST(ShapedText, OneShelfOnSeveralThreads) {
  const std::vector<std::string> names = {"\u0645\u062D\u0645\u062F", "\u738B\u5C0F\u660E",
                                          "\u0928\u092E\u0938\u094D\u0924\u0947", "\u0E2A\u0E21\u0E0A\u0E32\u0E22"};
  std::vector<std::vector<std::uint32_t>> expected;
  for (const std::string& name : names) {
    const Canvas c = Drawn(Shape(CaptionLayoutText(name, 2011)));
    expected.emplace_back(c.pixels(), c.pixels() + c.width() * c.height());
  }
  FontShelf shared{std::filesystem::path(GC_TEST_FONT_DIR)};
  std::vector<int> same(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 8; ++round) {
        const std::size_t k = static_cast<std::size_t>(t + round) % names.size();
        const Canvas c = Drawn(ShapeLine(shared, CaptionLayoutText(names[k], 2011), 12));
        same[t] += std::equal(c.pixels(), c.pixels() + c.width() * c.height(), expected[k].begin());
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(same, std::vector<int>(4, 8));
  EXPECT_EQ(shared.FilesRead(), 4u);  // DejaVu Sans (Arabic too), Han, Devanagari, Thai
}

// A font file that is missing, cut short or changed is an error that names
// it, never another picture.
TEST(ShapedText, MissingOrWrongFontFileIsAnErrorNamingIt) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "gc_fonts_wrong";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto expect_error = [&](const std::string& text, const std::string& file) {
    FontShelf shelf{dir};
    try {
      ShapeLine(shelf, text, 12);
      ADD_FAILURE() << "no error for " << file;
    } catch (const FontError& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  };
  expect_error("\u738B", "wqy-microhei.ttc");  // missing
  std::ifstream in(fs::path(GC_TEST_FONT_DIR) / "NotoSansThai-Regular.ttf", std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 1000u);
  std::ofstream(dir / "NotoSansThai-Regular.ttf", std::ios::binary).write(bytes.data(), 1000);
  expect_error("\u0E2A", "NotoSansThai-Regular.ttf");  // cut short
  bytes[bytes.size() / 2] ^= 1;
  std::ofstream(dir / "NotoSansThai-Regular.ttf", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  expect_error("\u0E2A", "NotoSansThai-Regular.ttf");  // one bit changed
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gc
