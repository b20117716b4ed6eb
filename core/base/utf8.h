// UTF-8 to code points and back, strictly: an overlong form, a surrogate, a
// value past U+10FFFF, a stray continuation byte or a cut-off sequence is
// not UTF-8. The one decoder every reader of text uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gc {

inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The code point of `s` at `pos`, moving `pos` past it; kNotUtf8 for a
// sequence that is not UTF-8, past which `pos` moves by one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& pos);

void AppendUtf8(std::string& out, char32_t c);

}  // namespace gc
