/*
 * Turns a name that the name check refused into words for a message. DescribeProblem explains the
 * refusal from the NameCheck's character and position, and Quote prints the name itself with
 * anything unprintable or invalid escaped. Both rely on a local UTF-8 decoder and encoder.
 * Printable decides whether a character may appear as itself or must be written as a code point.
 */
#include "card/name_words.h"

#include <cstdio>

namespace gc::card {
namespace {

// Beyond Unicode's range, so no decoded character can equal it; DecodeUtf8 returns it for every
// bad sequence.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The next character of `s` at `pos`, by the rules of the name check: an
// invalid, overlong, surrogate or out-of-range sequence is kInvalid and
// takes one byte.
char32_t DecodeUtf8(const std::string& s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  // The lead byte gives the length: 0xxxxxxx is 1 byte, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A
  // continuation byte or 0xF8 and above gives 0, which is invalid.
  const int n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  bool valid = n > 0 && pos + n <= s.size();
  // Every following byte must be 10xxxxxx. A sequence cut off by the end of the string fails the
  // size check before any byte past it is read.
  for (int k = 1; valid && k < n; ++k) valid = (static_cast<unsigned char>(s[pos + k]) & 0xC0) == 0x80;
  char32_t c = 0;
  if (valid) {
    // Keeps the lead byte's payload bits: 0x7F >> 2 is 0x1F for a two-byte lead, 0x0F for three,
    // 0x07 for four.
    c = n == 1 ? b0 : b0 & (0x7F >> n);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3F);
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // An overlong form such as C0 80 decodes below kSmallest[2] = 0x80 and is refused, as are
    // surrogates and values past U+10FFFF.
    valid = c >= kSmallest[n] && !(c >= 0xD800 && c < 0xE000) && c <= 0x10FFFF;
  }
  if (!valid) {
    // Only one byte is consumed, so the next call starts again at the following byte.
    ++pos;
    return kInvalid;
  }
  pos += n;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string CodePoint(char32_t c) {
  char buf[16];
  // At least four hex digits: 'A' gives U+0041, and U+1F600 keeps all five.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Printable: not a C0/C1 control, not DEL, not a surrogate or beyond Unicode,
// not a line or paragraph separator, and no bidirectional control, which
// would reorder the rest of the message on the screen.
bool Printable(char32_t c) {
  const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                    (c >= 0x2066 && c <= 0x2069);
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c < 0xE000) &&
         c <= 0x10FFFF && c != 0xFFFD && c != 0x2028 && c != 0x2029 && !bidi;
}

}  // namespace

std::string DescribeProblem(const NameCheck& check) {
  if (check.ok) return "valid";
  if (check.too_long) return "more than 100 characters (at most 100 are allowed)";
  std::string what;
  // A check whose character is 0xFFFD is reported as an invalid byte, not as that character.
  if (check.character == 0xFFFD) {
    what = "a byte that is not valid UTF-8";
  } else {
    what = "character ";
    // Only a printable character is shown as itself in quotes, so a control or bidirectional
    // character cannot disturb the message.
    if (Printable(check.character)) {
      what += '\'';
      AppendUtf8(what, check.character);
      what += "' (" + CodePoint(check.character) + ")";
    } else {
      what += CodePoint(check.character);
    }
  }
  return what + " at position " + std::to_string(check.position) +
         " is not allowed: only small letters a to z and spaces";
}

std::string Quote(const std::string& text, bool cut) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  std::size_t pos = 0, shown = 0;
  // The limit counts characters, not bytes; an invalid byte counts as one and is shown as \xNN.
  while (pos < text.size() && shown < kShown) {
    const std::size_t before = pos;
    const char32_t c = DecodeUtf8(text, pos);
    ++shown;
    if (c == kInvalid) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[before]));
      out += buf;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (Printable(c)) {
      AppendUtf8(out, c);
    } else {
      out += "\\u{" + CodePoint(c).substr(2) + "}";
    }
  }
  out += '"';
  // The ellipsis marks text left past 40 characters, or a name the caller says was already cut.
  if (pos < text.size() || cut) out += "...";
  return out;
}

}  // namespace gc::card
