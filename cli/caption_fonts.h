// The caption's fonts as the renderer reports them: which fonts the cards
// of a run need (read and checked before any card is made, so a missing
// or wrong font file stops the run at once) and the characters of a name
// that no font has (drawn as boxes; worth a warning).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/font_shelf.h"

namespace gc::cli {

// Reads and checks every font the captions of `names` need for `year`; none
// for printable ASCII. Throws FontError naming a file that cannot be had.
void RequireCaptionFonts(FontShelf& fonts, const std::vector<std::string>& names, int year);

// "no font has U+10330 U+10331: drawn as boxes", or nothing when every
// character of the caption has a font.
std::optional<std::string> MissingGlyphsNote(const std::string& name, int year);

}  // namespace gc::cli
