// The caption of a name beyond printable ASCII: laid out in its scripts,
// drawn as the caption always is, with the fonts the host gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/font_shelf.h"
#include "core/base/shaped_text.h"
#include "core/overlays/overlays.h"
#include "tests/overlays/fixture.h"

namespace gc {
namespace {

using testing_overlays::OverlayForm;

constexpr Colour kBackground = 0x406080;
const std::string kArabic = "\u0645\u062D\u0645\u062F \u0639\u0644\u064A";

FontShelf& Fonts() {
  static FontShelf shelf{std::filesystem::path(GC_TEST_FONT_DIR)};
  return shelf;
}

struct Greeted {
  std::vector<std::uint32_t> picture;
  std::vector<char32_t> missing;
};

Greeted Greet(const std::string& name, FontShelf* fonts, ScaledCanvas* big = nullptr) {
  OverlayForm w;
  w.f.st.t = name;
  w.f.fonts = fonts;
  w.f.big = big;
  w.f.Picture1.SetBackColor(kBackground);
  if (big) big->SetBackColor(kBackground);
  PrintGreeting(w.f);
  const Canvas& p = w.f.Picture1;
  return {{p.pixels(), p.pixels() + p.width() * p.height()}, w.f.missing_glyphs};
}

// Black letters at (10, 490), white ones a pixel right and below, every
// other pixel untouched: the laid-out line with the caption's look.
TEST(PrintGreetingScripts, LaidOutCaptionLooksAsTheCaptionDoes) {
  const Greeted g = Greet(kArabic, &Fonts());
  Canvas shape(700, 525);
  DrawShaped(shape.painter(), 10, 490, ShapeLine(Fonts(), CaptionLayoutText(kArabic, kDefaultYear), 12), 0xFFFFFF);
  const auto in_shape = [&](int x, int y) { return x >= 0 && y >= 0 && shape.pixels()[y * 700 + x] != 0; };
  int white = 0, black = 0, left = 700;
  for (int y = 0; y < 525; ++y)
    for (int x = 0; x < 700; ++x) {
      Colour want = kBackground;
      if (in_shape(x - 1, y - 1)) want = 0xFFFFFF, ++white;
      else if (in_shape(x, y)) want = 0, ++black, left = std::min(left, x);
      ASSERT_EQ(static_cast<Colour>(g.picture[y * 700 + x]), want) << x << "," << y;
    }
  EXPECT_GT(white, 400);
  EXPECT_GT(black, 60);
  EXPECT_GE(left, 10);  // the line starts where the caption always does
  EXPECT_LE(left, 12);
  EXPECT_TRUE(g.missing.empty());
}

// Printable ASCII needs no font file: the same picture without any, and a
// shelf whose folder is missing is never read.
TEST(PrintGreetingScripts, AsciiCaptionReadsNoFont) {
  FontShelf nowhere{std::filesystem::path("/nonexistent/fonts")};
  EXPECT_EQ(Greet("ana novak", &nowhere).picture, Greet("ana novak", nullptr).picture);
  EXPECT_EQ(nowhere.FilesRead(), 0u);
}

// A caption whose font cannot be had ends the picture with an error naming
// the file; it is not a failing step that is skipped.
TEST(PrintGreetingScripts, MissingFontEndsThePicture) {
  EXPECT_THROW(Greet("\u738B", nullptr), FontError);
  FontShelf nowhere{std::filesystem::path("/nonexistent/fonts")};
  try {
    Greet("\u738B", &nowhere);
    ADD_FAILURE() << "drawn without its font";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("wqy-microhei.ttc"), std::string::npos) << e.what();
  }
}

// The code points no font has reach the picture record for the host.
TEST(PrintGreetingScripts, CharactersNoFontHasAreOnTheRecord) {
  EXPECT_EQ(Greet("a\U00010330 \U00010331", &Fonts()).missing, (std::vector<char32_t>{0x10330, 0x10331}));
  EXPECT_TRUE(Greet("\u0416\u0435\u043D\u044F", &Fonts()).missing.empty());
}

// Drawn larger too: the big canvas's caption has about S x S the ink.
TEST(PrintGreetingScripts, LaidOutCaptionDrawnLarger) {
  constexpr int kS = 2;
  ScaledCanvas big(700, 525, kS);
  const Greeted g = Greet(kArabic, &Fonts(), &big);
  const auto count = [](const std::uint32_t* p, std::size_t n, std::uint32_t c) {
    return static_cast<double>(std::count(p, p + n, c));
  };
  const Canvas& b = big.canvas();
  for (const std::uint32_t colour : {0x000000u, 0xFFFFFFu}) {
    const double small = count(g.picture.data(), g.picture.size(), colour);
    const double large = count(b.pixels(), static_cast<std::size_t>(b.width()) * b.height(), colour);
    ASSERT_GT(small, 50) << colour;
    EXPECT_NEAR(large / (kS * kS * small), 1.0, 0.2) << colour;
  }
}

}  // namespace
}  // namespace gc
