/*
 * Serves the font chain compiled in from font_chain.inc, refusing at compile time a table whose
 * fonts lack ranges, checksum or size, or whose ranges overlap or run out of order, and answers
 * whether a font covers a code point.
 */
#include "core/base/font_chain.h"

#include <algorithm>

namespace gc {
namespace {

#include "core/base/font_chain.inc"

constexpr bool WellFormed() {
  for (const ChainFont& f : kFontChain) {
    if (f.covers.empty() || f.sha256.size() != 64 || f.bytes == 0) return false;
    for (std::size_t k = 0; k < f.covers.size(); ++k)
      if (f.covers[k].first > f.covers[k].last || (k > 0 && f.covers[k - 1].last >= f.covers[k].first))
        return false;
  }
  return std::size(kFontChain) > 0 && kFontChain[kMainFont].file == "DejaVuSans.ttf";
}
static_assert(WellFormed(), "font_chain.inc does not have the expected shape");

}  // namespace

std::span<const ChainFont> FontChain() { return kFontChain; }

// With ranges [0x20, 0x7E] and [0xA0, 0xFF], code point 0x80 finds the second range first past it;
// the one before ends at 0x7E, so 0x80 is not covered.
bool Covers(const ChainFont& font, char32_t cp) {
  const auto it = std::upper_bound(font.covers.begin(), font.covers.end(), cp,
                                   [](char32_t c, const CodeRange& r) { return c < r.first; });
  return it != font.covers.begin() && cp <= std::prev(it)->last;
}

}  // namespace gc
