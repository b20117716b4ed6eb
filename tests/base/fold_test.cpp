#include "core/base/fold.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "core/base/text.h"

namespace gc {
namespace {

std::string Hex(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// A name's seed form: its code points' folds one after the other.
std::string SeedForm(std::string_view utf8) {
  std::string letters;
  for (const char32_t cp : DecodeUtf8(utf8)) letters += FoldOf(cp);
  return letters;
}

// What any-ascii 0.3.3 gives, lower-cased and cut down to a to z (printed by
// running it on each code point). Scripts whose marks carry vowels keep them.
TEST(Fold, CodePointsOfManyScripts) {
  struct Case {
    char32_t cp;
    std::string_view fold;
  };
  constexpr Case kCases[] = {
      // ASCII: letters to small letters, nothing else.
      {U'A', "a"}, {U'z', "z"}, {U'0', ""}, {U'.', ""}, {U'!', ""}, {U'~', ""},
      // Latin with diacritics, and the letters that do not decompose.
      {U'é', "e"}, {U'É', "e"}, {U'ñ', "n"}, {U'ç', "c"}, {U'ř', "r"}, {U'ő', "o"}, {U'ş', "s"},
      {U'ł', "l"}, {U'Ł', "l"}, {U'ø', "o"}, {U'Ø', "o"}, {U'æ', "ae"}, {U'Æ', "ae"}, {U'œ', "oe"},
      {U'Œ', "oe"}, {U'ß', "ss"}, {U'ẞ', "ss"}, {U'đ', "d"}, {U'Đ', "d"}, {U'ð', "d"}, {U'þ', "th"},
      {U'Þ', "th"}, {U'ı', "i"}, {U'ĳ', "ij"}, {U'ễ', "e"},
      // Greek.
      {U'Ε', "e"}, {U'λ', "l"}, {U'έ', "e"}, {U'Ω', "o"}, {U'θ', "th"}, {U'ψ', "ps"}, {U'χ', "ch"},
      // Cyrillic: the hard and soft signs are apostrophes, so nothing.
      {U'Д', "d"}, {U'ж', "zh"}, {U'щ', "shch"}, {U'ы', "y"}, {U'й', "y"}, {U'ь', ""}, {U'ъ', ""},
      {U'ї', "i"}, {U'љ', "lj"},
      // Armenian, Georgian.
      {U'Ա', "a"}, {U'ր', "r"}, {U'մ', "m"}, {U'ნ', "n"}, {U'ი', "i"}, {U'ო', "o"},
      // Hebrew: letters; the points (vowels, dagesh) nothing.
      {U'ש', "s"}, {U'ר', "r"}, {U'ה', "h"}, {0x05B8, ""}, {0x05B4, ""}, {0x05B0, ""}, {0x05BC, ""},
      // Arabic: letters; the harakat, shadda, sukun and the tatweel
      // nothing; ain an apostrophe, so nothing.
      {U'م', "m"}, {U'ح', "h"}, {U'د', "d"}, {U'ل', "l"}, {U'ي', "y"}, {U'ع', ""}, {0x064E, ""},
      {0x064F, ""}, {0x0650, ""}, {0x064B, ""}, {0x0651, ""}, {0x0652, ""}, {0x0640, ""},
      // Devanagari, Bengali, Tamil: the virama nothing, vowel signs vowels.
      {U'प', "p"}, {U'र', "r"}, {U'य', "y"}, {0x094D, ""}, {0x093F, "i"}, {0x093E, "a"}, {0x0902, "m"},
      {U'ক', "k"}, {U'স', "s"}, {0x09CD, ""}, {U'த', "t"}, {U'ழ', "l"}, {0x0BCD, ""},
      // Thai.
      {U'ส', "s"}, {U'ช', "ch"}, {U'า', "a"}, {U'ย', "y"},
      // Kana: syllables; the long-vowel mark nothing.
      {U'さ', "sa"}, {U'く', "ku"}, {U'ら', "ra"}, {U'カ', "ka"}, {U'ン', "n"}, {U'ー', ""},
      // Han: pinyin.
      {U'李', "li"}, {U'雷', "lei"}, {U'王', "wang"}, {U'张', "zhang"}, {U'中', "zhong"}, {U'東', "dong"},
      {U'金', "jin"},
      // Hangul syllables, put together from their parts, and the ends of the block.
      {U'김', "gim"}, {U'민', "min"}, {U'준', "jun"}, {U'각', "gag"}, {U'아', "a"}, {0xAC00, "ga"},
      {0xD7A3, "hih"}, {0xD7A4, ""}, {0xABFF, ""},
      // Digits of any script, punctuation, controls, invisible marks: nothing.
      {0x0663, ""}, {0x0967, ""}, {0x2014, ""}, {0x00AB, ""}, {0x0009, ""}, {0x000A, ""}, {0x0085, ""},
      {0x200B, ""}, {0x200D, ""}, {0xFEFF, ""}, {0x2028, ""}, {0x0308, ""},
      // Symbols and emoji: nothing, though they have names.
      {U'€', ""}, {0x1F600, ""}, {0x1F1E9, ""}, {0x1F389, ""}, {0xFDFD, ""}, {0x2160, ""},
      // Cut to 3 letters per UTF-8 byte: "sallallahou alayhe wasallam" as any-ascii spells it.
      {0xFDFA, "sallaalla"},
      // White space, one space each.
      {0x0020, " "}, {0x00A0, " "}, {0x2003, " "}, {0x3000, " "},
      // No characters: surrogates, noncharacters, beyond U+10FFFF.
      {0xD800, ""}, {0xDFFF, ""}, {0xFFFF, ""}, {0x10FFFF, ""}, {0x110000, ""}, {0xFFFFFFFF, ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(FoldOf(c.cp), c.fold) << Hex(c.cp);
}

// ASCII is folded without the table (the web page's small module has none),
// as the table folds it.
TEST(Fold, AsciiWithoutTheTableIsTheTable) {
  for (char32_t c = 0; c < 0x80; ++c) EXPECT_EQ(FoldOf(c), FoldFromTable(c)) << Hex(c);
}

// A name already of small letters and spaces is its own seed form, so its
// card stays what it was.
TEST(Fold, SmallLettersAndSpaceAreThemselves) {
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(FoldOf(static_cast<char32_t>(c)), std::string(1, c));
  EXPECT_EQ(FoldOf(U' '), " ");
}

// The examples of docs/fold.md.
TEST(Fold, NamesToSeedForms) {
  struct Case {
    std::string_view name, seed;
  };
  constexpr Case kCases[] = {
      {"Ana Novák", "ana novak"}, {"José", "jose"},         {"Zoë", "zoe"},
      {"Łukasz", "lukasz"},       {"Dvořák", "dvorak"},     {"Nguyễn", "nguyen"},
      {"Straße", "strasse"},      {"Ελένη", "eleni"},       {"Дмитрий", "dmitriy"},
      {"Արամ", "aram"},           {"ნინო", "nino"},         {"שרה", "srh"},
      {"محمد علي", "mhmd ly"},    {"प्रिया", "priya"},        {"สมชาย", "smchay"},
      {"김민준", "gimminjun"},    {"さくら", "sakura"},     {"李雷", "lilei"},
  };
  for (const Case& c : kCases) EXPECT_EQ(SeedForm(c.name), c.seed) << c.name;
}

// Over every code point: a fold is one space or small letters, within the
// cap that bounds a seed form by the name's bytes, and exactly the listed
// white space folds to a space.
TEST(Fold, EveryCodePointKeepsTheRules) {
  const std::set<char32_t> spaces = {0x0020, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005,
                                     0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000};
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    const std::string_view fold = FoldOf(cp);
    if (spaces.count(cp)) {
      ASSERT_EQ(fold, " ") << Hex(cp);
      continue;
    }
    const std::size_t bytes = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    ASSERT_LE(fold.size(), kFoldLettersPerByte * bytes) << Hex(cp);
    for (const char c : fold) ASSERT_TRUE(c >= 'a' && c <= 'z') << Hex(cp) << " folds to \"" << fold << '"';
  }
}

// The fold the program computes is the one the table's generator wrote down.
TEST(FoldDigest, IsTheTableHeaders) {
  std::ifstream table(GC_FOLD_TABLE);
  ASSERT_TRUE(table) << GC_FOLD_TABLE;
  const std::string marker = "// SHA-256 of the fold: ";
  std::string line, recorded;
  while (recorded.empty() && std::getline(table, line))
    if (line.rfind(marker, 0) == 0) recorded = line.substr(marker.size());
  ASSERT_EQ(recorded.size(), 64u) << "no digest in " << GC_FOLD_TABLE;
  EXPECT_EQ(FoldDigest(), recorded);
}

// Pinned: a change of the fold changes the cards of the names it touches.
// Make it only on purpose, with a new kFoldVersion (docs/fold.md).
TEST(FoldDigest, IsPinned) {
  static_assert(kFoldVersion == 1);
  EXPECT_EQ(FoldDigest(), "aaa6ebdd28bf2d618033a612c960da0a2097d9e6d3a4e84295fbdcf1636adf08");
}

}  // namespace
}  // namespace gc
