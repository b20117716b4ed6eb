// The Unicode facts of ASCII alone, for a build without the tables (the web
// page's small module): anything past ASCII is for the full module.
#include "core/base/fold.h"
#include "core/base/shaped_text.h"
#include "core/base/unicode.h"

namespace gc {

CodePointKind KindOf(char32_t c) {
  if (c < 0x20 || c == 0x7F) return CodePointKind::kControl;
  return c < 0x80 ? CodePointKind::kAllowed : CodePointKind::kUnknown;
}

bool HasUnicodeTables() { return false; }

std::string_view UnicodeVersion() { return ""; }

std::string ToNfc(std::string_view utf8) { return std::string(utf8); }

// Every ASCII character other than the controls (refused first) is a
// cluster of its own.
bool GraphemeBreaks::StartsCluster(char32_t c) {
  first_ = false;
  previous_ = c;
  state_ = 0;
  return true;
}

// Never asked: names past ASCII are refused first (kUnknown).
std::string_view FoldFromTable(char32_t) { return {}; }

// Captions past printable ASCII are the full module's: names past ASCII are
// refused before a picture is made, so these are never reached.
ShapedLine ShapeLine(FontShelf&, std::string_view, double) {
  throw FontError("this module draws captions of printable ASCII alone");
}
void DrawShaped(const Painter&, std::int64_t, std::int64_t, const ShapedLine&, std::uint32_t) {}
void DrawShapedScaled(const Painter&, std::int64_t, std::int64_t, const ShapedLine&, std::uint32_t, int) {}

}  // namespace gc
