/*
 * Checks a UTF-8 display name and derives its forms. CheckName rejects input over kMaxNameBytes,
 * then counts grapheme clusters, with each undecodable byte counted as its own cluster. It then
 * reports the first disallowed code point, and finally requires the NFC caption to fit in the byte
 * limit and its seed form to hold something other than spaces. FormsOf builds the caption with
 * ToNfc and the seed form by appending FoldOf of each decoded code point. SeedOf reduces a seed
 * form to 32 bits.
 */
#include "core/base/name.h"

#include <vector>

#include "core/base/fold.h"
#include "core/base/unicode.h"
#include "core/base/utf8.h"

namespace gc {
namespace {

NameProblem ProblemOf(CodePointKind kind) {
  switch (kind) {
    case CodePointKind::kAllowed: return NameProblem::kNone;
    case CodePointKind::kControl: return NameProblem::kControl;
    case CodePointKind::kBidiControl: return NameProblem::kBidiControl;
    case CodePointKind::kPrivateUse: return NameProblem::kPrivateUse;
    case CodePointKind::kUnassigned: return NameProblem::kUnassigned;
    case CodePointKind::kNoncharacter: return NameProblem::kNoncharacter;
    case CodePointKind::kUnknown: return NameProblem::kNeedsUnicode;
  }
  // Reached only for a kind outside the listed enumerators, which is treated as a control.
  return NameProblem::kControl;
}

struct Decoded {
  char32_t c;
  std::size_t character;  // 1-based grapheme cluster
  std::size_t byte;       // 1-based
};

}  // namespace

NameCheck CheckName(std::string_view utf8) {
  NameCheck check;
  const auto refuse = [&](NameProblem problem) {
    check.ok = false;
    check.problem = problem;
    return check;
  };
  if (utf8.size() > kMaxNameBytes) {
    check.length = kMaxNameCharacters + 1;
    return refuse(NameProblem::kTooLong);
  }
  // Count first: a bad byte is a character of its own (it breaks clusters
  // on both sides, as a control does).
  std::vector<Decoded> decoded;
  GraphemeBreaks breaks;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t at = pos;
    const char32_t c = NextCodePoint(utf8, pos);
    // A bad byte always adds a character; the break state sees it as 0 and is then reset.
    if (breaks.StartsCluster(c == kNotUtf8 ? 0 : c) || c == kNotUtf8) ++check.length;
    if (c == kNotUtf8) breaks = GraphemeBreaks{};
    decoded.push_back({c, check.length, at + 1});
  }
  if (check.length > kMaxNameCharacters) {
    // Both length refusals report kMaxNameCharacters + 1, so callers learn only that the limit was
    // passed.
    check.length = kMaxNameCharacters + 1;
    return refuse(NameProblem::kTooLong);
  }
  // Only the first problem in byte order is reported, with its 1-based cluster and byte positions.
  for (const Decoded& d : decoded) {
    const NameProblem problem = d.c == kNotUtf8 ? NameProblem::kNotUtf8 : ProblemOf(KindOf(d.c));
    if (problem == NameProblem::kNone) continue;
    check.position = d.character;
    check.byte = d.byte;
    check.character = d.c;
    return refuse(problem);
  }
  // Composition can lengthen a few code points (composition exclusions):
  // the caption form keeps within the bytes too, which bounds the seed form.
  const std::string caption = ToNfc(utf8);
  if (caption.size() > kMaxNameBytes) return refuse(NameProblem::kTooLong);
  // An empty name passes this test; only a non-empty name made only of spaces once folded is
  // refused.
  if (!utf8.empty() && SeedForm(caption).find_first_not_of(' ') == std::string::npos)
    return refuse(NameProblem::kNoLetter);
  return check;
}

std::string SeedForm(std::string_view caption) {
  std::string seed_form;
  for (std::size_t pos = 0; pos < caption.size();) {
    const char32_t c = NextCodePoint(caption, pos);
    if (c != kNotUtf8) seed_form += FoldOf(c);
  }
  return seed_form;
}

NameForms FormsOf(std::string_view utf8) {
  NameForms forms{ToNfc(utf8), {}};
  forms.seed_form = SeedForm(forms.caption);
  return forms;
}

std::uint32_t SeedOf(std::string_view seed_form) {
  const std::uint64_t n = seed_form.size();
  std::uint64_t sum = 0;
  for (const char c : seed_form) sum += static_cast<unsigned char>(c);
  // Example: for "ab", n = 2 and sum = 195, so 4396645 + 390 + 8 = 4397043. The 64-bit result is
  // truncated to 32 bits.
  return static_cast<std::uint32_t>(4396645 + n * sum + n * n * n);
}

std::size_t CountCharacters(std::string_view utf8, std::size_t stop_after) {
  std::size_t count = 0;
  GraphemeBreaks breaks;
  // The loop stops once count exceeds stop_after, so longer input returns stop_after + 1, not its
  // full count.
  for (std::size_t pos = 0; pos < utf8.size() && count <= stop_after;) {
    const char32_t c = NextCodePoint(utf8, pos);
    if (breaks.StartsCluster(c == kNotUtf8 ? 0 : c) || c == kNotUtf8) ++count;
  }
  return count;
}

}  // namespace gc
