/*
 * Both functions build the caption as the name followed by the year's greeting, skip printable
 * ASCII and ask PlanFonts which fonts cover the rest.
 */
#include "cli/caption_fonts.h"

#include <algorithm>
#include <cstdio>

#include "core/base/shaped_text.h"
#include "core/overlays/overlays.h"

namespace gc::cli {

void RequireCaptionFonts(FontShelf& fonts, const std::vector<std::string>& names, int year) {
  // Font indices from all names are gathered without repeats and sorted, so Require gets one
  // ascending list for the run.
  std::vector<std::size_t> needed;
  for (const std::string& name : names) {
    const std::string line = name + GreetingText(year);
    if (IsPrintableAscii(line)) continue;
    for (const std::size_t f : PlanFonts(line).fonts)
      if (std::find(needed.begin(), needed.end(), f) == needed.end()) needed.push_back(f);
  }
  std::sort(needed.begin(), needed.end());
  fonts.Require(needed);
}

std::optional<std::string> MissingGlyphsNote(const std::string& name, int year) {
  const std::string line = name + GreetingText(year);
  if (IsPrintableAscii(line)) return std::nullopt;
  const std::vector<char32_t> missing = PlanFonts(line).missing;
  if (missing.empty()) return std::nullopt;
  std::string note = "no font has";
  for (const char32_t c : missing) {
    char code[16];
    // Each code point is printed with at least four hex digits: 0x10330 gives U+10330, 0xE9 gives
    // U+00E9.
    std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(c));
    note += code;
  }
  return note + (missing.size() == 1 ? ": drawn as a box" : ": drawn as boxes");
}

}  // namespace gc::cli
