/*
 * Turns a name's check into a one-line message and quotes a name for messages. DescribeProblem
 * picks a sentence by the problem, naming the refused code point in U+ form through CodePoint and
 * placing it by the check's position. Quote walks the text code point by code point with
 * NextCodePoint, keeping showable characters and escaping the rest, so a quoted name cannot break
 * the message's line or reorder the text around it.
 */
#include "core/base/name_words.h"

#include <cstdio>

#include "core/base/unicode.h"
#include "core/base/utf8.h"

namespace gc {
namespace {

std::string CodePoint(char32_t c) {
  char buf[16];
  // The code point is padded to at least four hex digits: 0x202E gives "U+202E" and 0x1F600 gives
  // "U+1F600", both well within the 16-byte buffer.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Shown as itself in a message: not a control, not a bidirectional control
// (which would reorder the message around it), not a noncharacter.
bool Showable(char32_t c) {
  if (c == kNotUtf8 || c == 0xFFFD) return false;
  const CodePointKind kind = KindOf(c);
  return kind == CodePointKind::kAllowed || kind == CodePointKind::kUnknown;
}

}  // namespace

std::string DescribeProblem(const NameCheck& check) {
  const auto at = [&](const std::string& what, const char* why) {
    return what + " at position " + std::to_string(check.position) + " is not allowed: " + why;
  };
  const std::string character = "character " + CodePoint(check.character);
  switch (check.problem) {
    case NameProblem::kNone: return "valid";
    case NameProblem::kTooLong:
      return "too long (at most 100 characters and 400 bytes of UTF-8 are allowed)";
    case NameProblem::kNotUtf8:
      return "a byte that is not valid UTF-8 (byte " + std::to_string(check.byte) + ") at position " +
             std::to_string(check.position) + " is not allowed: names are UTF-8 text";
    case NameProblem::kControl:
      return at(character + " (a control character)", "a name is one line of text");
    case NameProblem::kBidiControl:
      return at(character + " (a bidirectional control)", "a name's direction comes from its letters");
    case NameProblem::kPrivateUse:
      return at(character + " (private use)", "it has no meaning that every device shares");
    case NameProblem::kUnassigned:
      return at(character, ("it is not a character in Unicode " + std::string(UnicodeVersion())).c_str());
    case NameProblem::kNoncharacter:
      return at(character + " (a noncharacter)", "it is not meant for text");
    case NameProblem::kNoLetter:
      return "it has no letter (digits, punctuation and emoji alone do not make a name)";
    case NameProblem::kNeedsUnicode: {
      std::string what = "character ";
      // The refused character itself is written between quotes, so the message shows it next to
      // its code.
      AppendUtf8(what += '\'', check.character);
      return at(what + "' (" + CodePoint(check.character) + ")", "the web page takes names in ASCII for now");
    }
  }
  return "not allowed";
}

std::string Quote(std::string_view text, bool cut) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  std::size_t pos = 0, shown = 0;
  while (pos < text.size() && shown < kShown) {
    const std::size_t before = pos;
    const char32_t c = NextCodePoint(text, pos);
    ++shown;
    // A bad byte counts as one shown character and is written as its value in hex: a byte 0xFF
    // gives \xFF.
    if (c == kNotUtf8) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[before]));
      out += buf;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (Showable(c)) {
      AppendUtf8(out, c);
    } else {
      out += "\\u{" + CodePoint(c).substr(2) + "}";
    }
  }
  out += '"';
  // The ellipsis is added when the loop stopped at 40 characters with text left, or when the
  // caller says the text was cut already.
  if (pos < text.size() || cut) out += "...";
  return out;
}

}  // namespace gc
