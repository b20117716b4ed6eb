// Names: what is refused and where, the two forms, and the seed's bound.
#include "core/base/name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/fold.h"
#include "core/base/name_words.h"
#include "core/base/utf8.h"

namespace gc {
namespace {

struct Refusal {
  const char* label;
  std::string name;
  NameProblem problem;
  std::size_t position;  // 1-based character; 0 where none is named
};

TEST(CheckName, RefusesWithWhatAndWhere) {
  std::string long_bytes;  // 100 characters but 401 bytes
  for (int k = 0; k < 100; ++k) long_bytes += "\xF0\x9F\x8E\x89";
  long_bytes += "a";
  std::string clusters;  // 100 characters, each a letter and its mark
  for (int k = 0; k < 100; ++k) clusters += "a\xCC\x81";
  const std::vector<Refusal> cases = {
      {"101 characters", std::string(101, 'a'), NameProblem::kTooLong, 0},
      {"401 bytes", std::string(401, 'a'), NameProblem::kTooLong, 0},
      {"100 characters in 401 bytes", long_bytes, NameProblem::kTooLong, 0},
      {"bad byte", "ab\xFF" "c", NameProblem::kNotUtf8, 3},
      {"overlong", "a\xC1\xA1", NameProblem::kNotUtf8, 2},
      {"surrogate", "a\xED\xA0\x80", NameProblem::kNotUtf8, 2},
      {"cut short", "ab\xE4\xB8", NameProblem::kNotUtf8, 3},
      {"tab", "a\tb", NameProblem::kControl, 2},
      {"C1 control", "a\xC2\x85", NameProblem::kControl, 2},
      {"line separator", "a\xE2\x80\xA8" "b", NameProblem::kControl, 2},
      {"right-to-left override", "\xE2\x80\xAE" "abc", NameProblem::kBidiControl, 1},
      {"first strong isolate", "a\xE2\x81\xA8" "b", NameProblem::kBidiControl, 2},
      {"left-to-right mark", "ab\xE2\x80\x8E", NameProblem::kBidiControl, 3},
      {"Arabic letter mark", "\xD8\x9C", NameProblem::kBidiControl, 1},
      {"private use", "a\xEE\x80\x80", NameProblem::kPrivateUse, 2},
      {"plane 15 private use", "\xF3\xB0\x80\x80", NameProblem::kPrivateUse, 1},
      {"unassigned", "a\xCD\xB8", NameProblem::kUnassigned, 2},  // U+0378
      {"noncharacter FFFE", "a\xEF\xBF\xBE", NameProblem::kNoncharacter, 2},
      {"noncharacter FDD0", "\xEF\xB7\x90", NameProblem::kNoncharacter, 1},
      {"digits only", "2026", NameProblem::kNoLetter, 0},
      {"an emoji", "\xF0\x9F\x8E\x89", NameProblem::kNoLetter, 0},
      {"spaces only", "   ", NameProblem::kNoLetter, 0},
      // A cluster counts once: the mark after the letter is at position 2.
      {"position counts clusters", "e\xCC\x81\t", NameProblem::kControl, 2},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.label);
    const NameCheck check = CheckName(c.name);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.position, c.position);
    EXPECT_NE(DescribeProblem(check), "valid");
  }
  EXPECT_TRUE(CheckName(clusters).ok) << "100 clusters of two code points";
  EXPECT_EQ(CheckName(clusters).length, 100u);
  EXPECT_TRUE(CheckName("").ok);
  EXPECT_TRUE(CheckName(std::string(100, 'z')).ok);
}

TEST(CheckName, MessagesSayWhatAndWhere) {
  EXPECT_EQ(DescribeProblem(CheckName("ab\xE2\x80\xAE")),
            "character U+202E (a bidirectional control) at position 3 is not allowed: "
            "a name's direction comes from its letters");
  EXPECT_EQ(DescribeProblem(CheckName("a\xFF")),
            "a byte that is not valid UTF-8 (byte 2) at position 2 is not allowed: names are UTF-8 text");
  EXPECT_EQ(DescribeProblem(CheckName(std::string(101, 'a'))),
            "too long (at most 100 characters and 400 bytes of UTF-8 are allowed)");
}

TEST(NameForms, CaptionIsComposedAndSeedFormFolded) {
  // Precomposed and decomposed input are one name.
  const NameForms composed = FormsOf("Jos\xC3\xA9");
  const NameForms decomposed = FormsOf("Jose\xCC\x81");
  EXPECT_EQ(composed.caption, "Jos\xC3\xA9");
  EXPECT_EQ(decomposed.caption, composed.caption);
  EXPECT_EQ(composed.seed_form, "jose");
  EXPECT_EQ(decomposed.seed_form, "jose");
  // Nothing is trimmed or collapsed; any white space is one space.
  EXPECT_EQ(FormsOf(" Ana\xE3\x80\x80" "B ").seed_form, " ana b ");
  // a to z and spaces keep every byte.
  EXPECT_EQ(FormsOf("ana novak").caption, "ana novak");
  EXPECT_EQ(FormsOf("ana novak").seed_form, "ana novak");
  EXPECT_EQ(SeedOf("ana"), 4397584u);
  EXPECT_EQ(SeedOf(""), 4396645u);
}

// The longest seed form an accepted name can have is 1200 letters: each code
// point folds to at most 3 letters per byte of its UTF-8, and a caption form
// has at most 400 bytes. The seed then stays below 2^31.
TEST(NameForms, SeedFormIsBoundedSoTheSeedFits) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    std::string utf8;
    AppendUtf8(utf8, c);
    ASSERT_LE(FoldOf(c).size(), 3 * utf8.size()) << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(SeedOf(std::string(kMaxSeedFormLength, 'z')), 4396645u + 1200u * 1200u * 122u + 1200u * 1200u * 1200u);
  EXPECT_LT(SeedOf(std::string(kMaxSeedFormLength, 'z')), 1u << 31);
}

TEST(Quote, EscapesWhatWouldMisleadAReader) {
  EXPECT_EQ(Quote("ana"), "\"ana\"");
  EXPECT_EQ(Quote("a\"b\\"), "\"a\\\"b\\\\\"");
  EXPECT_EQ(Quote("a\xE2\x80\xAE" "b"), "\"a\\u{202E}b\"");
  EXPECT_EQ(Quote("a\tb\xFF"), "\"a\\u{0009}b\\xFF\"");
  EXPECT_EQ(Quote("\xD0\x94\xD0\xB8\xD0\xBC\xD0\xB0"), "\"\xD0\x94\xD0\xB8\xD0\xBC\xD0\xB0\"");
  EXPECT_EQ(Quote(std::string(41, 'a')), "\"" + std::string(40, 'a') + "\"...");
}

}  // namespace
}  // namespace gc
