/*
 * Decodes UTF-8 strictly one code point at a time and encodes code points back. NextCodePoint
 * takes the length from the lead byte, checks bounds and each continuation byte, then refuses
 * overlong forms, surrogates and values past U+10FFFF; on failure it returns kNotUtf8 and steps
 * one byte, so the caller resumes at the next byte.
 */
#include "core/base/utf8.h"

namespace gc {

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(pos);
  // Lead bits 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx give lengths 1 to 4; a continuation byte
  // or F8..FF gives 0, which is invalid.
  const int n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  bool valid = n > 0 && pos + n <= s.size();
  for (int k = 1; valid && k < n; ++k) valid = (byte(pos + k) & 0xC0) == 0x80;
  char32_t c = 0;
  if (valid) {
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    c = n == 1 ? b0 : b0 & (0x7F >> n);
    for (int k = 1; k < n; ++k) c = (c << 6) | (byte(pos + k) & 0x3F);
    // Overlong forms would let e.g. C1 A1 pass for 'a'.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // E.g. F4 90 80 80 decodes to 0x110000 and is refused, as is ED A0 80 (U+D800).
    valid = c >= kSmallest[n] && !(c >= 0xD800 && c < 0xE000) && c <= 0x10FFFF;
  }
  if (!valid) {
    ++pos;
    return kNotUtf8;
  }
  pos += static_cast<std::size_t>(n);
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

}  // namespace gc
