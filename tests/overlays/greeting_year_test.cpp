// The caption's year: the text, what a person may type, and the layout of
// the widest year after the longest name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/overlays/overlays.h"
#include "tests/overlays/fixture.h"

namespace gc {
namespace {

using testing_overlays::OverlayForm;

TEST(GreetingText, TheDefaultYearIsTheFixedTextAndOthersReplaceOnlyTheYear) {
  EXPECT_EQ(GreetingText(kDefaultYear), kGreetingText);
  const struct {
    int year;
    const char* text;
  } cases[] = {
      {1, ", I wish you a happy new year 1      www.example.org"},
      {99, ", I wish you a happy new year 99      www.example.org"},
      {2025, ", I wish you a happy new year 2025      www.example.org"},
      {9999, ", I wish you a happy new year 9999      www.example.org"},
  };
  for (const auto& c : cases) EXPECT_EQ(GreetingText(c.year), c.text) << c.year;
}

TEST(ParseYear, AcceptsOneToNineThousandNineHundredNinetyNineAsPlainDigitsOnly) {
  const struct {
    const char* text;
    int year;  // 0: refused
  } cases[] = {
      {"1", 1},     {"9", 9},     {"42", 42},   {"2011", 2011}, {"2025", 2025}, {"9999", 9999},
      {"", 0},      {"0", 0},     {"00", 0},    {"0999", 0},    {"10000", 0},   {"99999999999", 0},
      {"-1", 0},    {"+5", 0},    {" 2011", 0}, {"2011 ", 0},   {"20x1", 0},    {"1e3", 0},
      {"2011\n", 0}, {"\xd9\xa2", 0},  // an Arabic-Indic digit two
  };
  for (const auto& c : cases) {
    const auto parsed = ParseYear(c.text);
    if (c.year == 0) {
      EXPECT_FALSE(parsed) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(parsed, c.year) << '"' << c.text << '"';
    }
  }
}

// Columns a line of text covers when printed at the left edge of a wide
// surface in the caption's size.
int PrintedWidth(const std::string& text) {
  Canvas c(4000, 40);
  c.font_size = 12;
  c.fore_color = 0xFFFFFF;
  c.Print(text);
  int right = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.pixels()[static_cast<size_t>(y) * c.width() + x] != 0) right = std::max(right, x + 1);
  return right;
}

// The widest character of `candidates`, measured as a run of eight.
char Widest(const std::string& candidates) {
  char widest = candidates[0];
  for (const char c : candidates)
    if (PrintedWidth(std::string(8, c)) > PrintedWidth(std::string(8, widest))) widest = c;
  return widest;
}

std::vector<std::uint32_t> Caption(const std::string& name, int year) {
  OverlayForm w;
  w.f.st.t = name;
  w.f.caption_year = year;
  w.Paint([](int x, int y) { return static_cast<Colour>((x * 7 + y * 13) & 0x3F3F3F); });
  PrintGreeting(w.f);
  return {w.f.Picture1.pixels(), w.f.Picture1.pixels() + 700 * 525};
}

std::vector<std::uint32_t> Background() {
  OverlayForm w;
  w.Paint([](int x, int y) { return static_cast<Colour>((x * 7 + y * 13) & 0x3F3F3F); });
  return {w.f.Picture1.pixels(), w.f.Picture1.pixels() + 700 * 525};
}

// Rows in which `a` and `b` differ, as [first, last]; {-1, -1} if none.
std::pair<int, int> DifferingRows(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::pair<int, int> rows{-1, -1};
  for (int y = 0; y < 525; ++y)
    for (int x = 0; x < 700; ++x)
      if (a[static_cast<size_t>(y) * 700 + x] != b[static_cast<size_t>(y) * 700 + x]) {
        if (rows.first < 0) rows.first = y;
        rows.second = y;
      }
  return rows;
}

// Digits are added up glyph by glyph, so the widest year of four digits is
// the widest digit four times. After a name of 100 of the widest letter the
// line runs far past the right edge: it is clipped there, never wrapped onto
// other rows, and the year (entirely past the edge) changes nothing.
TEST(PrintGreeting, TheWidestYearAfterTheLongestNameIsClippedAtTheRightEdge) {
  const std::string year_text(4, Widest("0123456789"));
  const int year = *ParseYear(year_text);
  const std::string name(100, Widest("abcdefghijklmnopqrstuvwxyz"));
  ASSERT_GT(10 + PrintedWidth(name), 700) << "the name alone must reach past the edge";

  const auto with_year = Caption(name, year);
  const auto rows = DifferingRows(with_year, Background());
  EXPECT_GE(rows.first, 490);
  EXPECT_LE(rows.second, 524);
  bool reaches_right_edge = false;
  for (int y = 490; y < 525; ++y) reaches_right_edge |= with_year[static_cast<size_t>(y) * 700 + 699] == 0xFFFFFF;
  EXPECT_TRUE(reaches_right_edge) << "the line stops short of the edge";
  EXPECT_EQ(with_year, Caption(name, kDefaultYear));
}

// With a short name the year shows, and only the caption's rows change.
TEST(PrintGreeting, ADifferentYearChangesOnlyTheCaptionRows) {
  const auto wide = Caption("ana", 9999), usual = Caption("ana", kDefaultYear);
  ASSERT_NE(wide, usual);
  const auto rows = DifferingRows(wide, usual);
  EXPECT_GE(rows.first, 490);
  EXPECT_LE(rows.second, 524);
  EXPECT_NE(Caption("ana", 1), usual);
}

}  // namespace
}  // namespace gc
