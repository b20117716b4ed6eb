// Names: what a name may be, and its two forms. The caption form is the
// name as typed, in Unicode NFC: the caption prints it. The seed form is the
// caption form folded, code point by code point, to the small letters a to z
// and spaces (core/base/fold.h): the picture is made from it. A name of
// small letters a to z and spaces is its own seed form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gc {

// At most 100 characters as a reader counts them (grapheme clusters) and
// 400 bytes of UTF-8. A code point folds to at most 3 letters per byte of
// its UTF-8, so a seed form has at most 1200 letters.
inline constexpr std::size_t kMaxNameCharacters = 100, kMaxNameBytes = 400;
inline constexpr std::size_t kMaxSeedFormLength = 3 * kMaxNameBytes;

enum class NameProblem {
  kNone,
  kTooLong,        // more than 100 characters or 400 bytes
  kNotUtf8,        // a byte that is not UTF-8
  kControl,        // a control character or a line break
  kBidiControl,    // a bidirectional mark, embedding, override or isolate
  kPrivateUse,
  kUnassigned,     // not (yet) a character in the build's Unicode version
  kNoncharacter,
  kNoLetter,       // not empty, but nothing folds to a letter ("2026", an emoji)
  kNeedsUnicode,   // past ASCII, in a build without the Unicode tables
};

struct NameCheck {
  bool ok = true;
  NameProblem problem = NameProblem::kNone;
  std::size_t length = 0;    // characters, counted up to 101
  std::size_t position = 0;  // 1-based character of the refused code point
  std::size_t byte = 0;      // 1-based byte of the refused code point
  char32_t character = 0;    // the refused code point; kNotUtf8 for a bad byte
};

// Length is checked first, before any character is judged; then each code
// point in order; then that a non-empty name has a letter. The empty name
// is a name.
NameCheck CheckName(std::string_view utf8);

struct NameForms {
  std::string caption;    // NFC, as typed
  std::string seed_form;  // a to z and spaces
};
// The forms of a name CheckName accepts.
NameForms FormsOf(std::string_view utf8);

// The seed form of an NFC caption form.
std::string SeedForm(std::string_view caption);

// The seed of a seed form: 4396645 + n (c1 + ... + cn) + n^3, with n its
// length and c its character codes (97 to 122, 32). At most
// 4396645 + 1200 * 1200 * 122 + 1200^3 = 1908076645 < 2^31.
std::uint32_t SeedOf(std::string_view seed_form);

// The number of characters (grapheme clusters) of valid UTF-8, counting no
// further than stop_after + 1.
std::size_t CountCharacters(std::string_view utf8, std::size_t stop_after);

}  // namespace gc
