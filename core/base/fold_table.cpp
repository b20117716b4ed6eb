// The fold past ASCII, from the generated table: the full text module's
// (the web page's small module has only ASCII names, core/base/unicode_ascii.cpp).
#include "core/base/fold.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>


namespace gc {
namespace {

struct FoldRange {
  char32_t first, last;
  std::uint32_t entry;  // where `first`'s word number is in kWordHigh, kWordLow
};

#include "core/base/fold_table.inc"

static_assert(kTableFoldVersion == kFoldVersion, "fold_table.inc is of another fold version");

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kHangulFirst = 0xAC00;
constexpr int kLeading = std::size(kHangulLeading), kVowels = std::size(kHangulVowel),
              kTrailing = std::size(kHangulTrailing);
constexpr char32_t kHangulLast = kHangulFirst + kLeading * kVowels * kTrailing - 1;

constexpr std::size_t kWords = kFirstWord[std::size(kFirstWord) - 1] - 1;

// The lookup below relies on the table's shape: ranges in order, apart, and
// each inside the word numbers; the words' places inside the letters.
constexpr bool WellFormed() {
  static_assert(std::size(kWordHigh) == std::size(kWordLow));
  for (const char c : kLetters)
    if (c != '\0' && c != ' ' && (c < 'a' || c > 'z')) return false;
  std::uint32_t next_entry = 0;
  char32_t next_first = 0;
  for (const FoldRange& r : kRanges) {
    if (r.first < next_first || r.last < r.first || r.last > kLastCodePoint || r.entry != next_entry ||
        (r.first <= kHangulLast && r.last >= kHangulFirst))
      return false;
    next_first = r.last + 1;
    next_entry += r.last - r.first + 1;
  }
  // Every entry in a row, the last row not empty.
  if (next_entry > std::size(kWordHigh) * kWordRow || next_entry <= (std::size(kWordHigh) - 1) * kWordRow)
    return false;
  for (const char c : kDigits)
    if (c != '\0' && (c < ' ' || c > '~')) return false;
  if (std::size(kFirstWord) != std::size(kFirstLetter) || kFirstWord[0] != 0 || kFirstLetter[0] != 0)
    return false;
  for (std::size_t length = 0; length + 1 < std::size(kFirstWord); ++length)
    if (kFirstWord[length + 1] < kFirstWord[length] ||
        kFirstLetter[length + 1] != kFirstLetter[length] + length * (kFirstWord[length + 1] - kFirstWord[length]))
      return false;
  return kFirstWord[1] == 1 && kFirstLetter[std::size(kFirstLetter) - 1] == std::size(kLetters) - 1;
}
static_assert(WellFormed(), "fold_table.inc does not have the expected shape");

// The value of each digit character of the word numbers.
constexpr std::array<std::uint8_t, 128> kDigitValue = [] {
  std::array<std::uint8_t, 128> value{};
  for (std::size_t d = 0; d + 1 < std::size(kDigits); ++d)
    value[static_cast<unsigned char>(kDigits[d])] = static_cast<std::uint8_t>(d);
  return value;
}();
constexpr std::uint32_t kWordBase = std::size(kDigits) - 1;

std::uint32_t WordNumber(std::size_t entry) {
  const std::size_t row = entry / kWordRow, column = entry % kWordRow;
  return kDigitValue[static_cast<unsigned char>(kWordHigh[row][column]) & 0x7F] * kWordBase +
         kDigitValue[static_cast<unsigned char>(kWordLow[row][column]) & 0x7F];
}

std::string_view Word(std::uint32_t number) {
  if (number > kWords) return {};  // not made by foldgen; the digest test would show it
  // The length L with kFirstWord[L] <= number < kFirstWord[L + 1].
  const std::size_t length =
      static_cast<std::size_t>(std::upper_bound(std::begin(kFirstWord), std::end(kFirstWord), number) -
                               std::begin(kFirstWord)) - 1;
  return {kLetters + kFirstLetter[length] + (number - kFirstWord[length]) * length, length};
}

// Hangul syllables: leading * 21 * 28 + vowel * 28 + trailing after U+AC00,
// each spelled once, on first use, into static storage.
constexpr std::size_t Longest(const auto& parts) {
  std::size_t n = 0;
  for (const std::string_view p : parts) n = std::max(n, p.size());
  return n;
}
constexpr std::size_t kSyllables = kHangulLast - kHangulFirst + 1;
constexpr std::size_t kSyllableLetters = Longest(kHangulLeading) + Longest(kHangulVowel) + Longest(kHangulTrailing);
struct HangulFolds {
  char letters[kSyllables][kSyllableLetters];
  std::uint8_t sizes[kSyllables];
};

const HangulFolds& Hangul() {
  static HangulFolds folds;  // zeros until filled, under the guard below
  static const bool filled = [] {
    for (std::size_t s = 0; s < kSyllables; ++s) {
      char* out = folds.letters[s];
      for (const std::string_view part : {kHangulLeading[s / (kVowels * kTrailing)],
                                          kHangulVowel[s / kTrailing % kVowels], kHangulTrailing[s % kTrailing]})
        out = std::copy(part.begin(), part.end(), out);
      folds.sizes[s] = static_cast<std::uint8_t>(out - folds.letters[s]);
    }
    return true;
  }();
  static_cast<void>(filled);
  return folds;
}

}  // namespace

std::string_view FoldFromTable(char32_t cp) {
  if (cp >= kHangulFirst && cp <= kHangulLast) {
    const HangulFolds& h = Hangul();
    return {h.letters[cp - kHangulFirst], h.sizes[cp - kHangulFirst]};
  }
  // The last range starting at or before cp.
  const FoldRange* r = std::upper_bound(std::begin(kRanges), std::end(kRanges), cp,
                                        [](char32_t c, const FoldRange& range) { return c < range.first; });
  if (r == std::begin(kRanges)) return {};
  --r;
  if (cp > r->last) return {};
  return Word(WordNumber(r->entry + (cp - r->first)));
}

}  // namespace gc
