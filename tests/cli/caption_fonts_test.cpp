#include "cli/caption_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/overlays/overlays.h"

namespace gc::cli {
namespace {

// What the renderer warns of: the code points of a name that no font has.
TEST(CaptionFonts, WarnsOfCharactersNoFontHas) {
  struct Case {
    std::string name;
    std::optional<std::string> note;
  };
  for (const Case& k : std::vector<Case>{
           {"ana novak", std::nullopt},
           {"\u738B\u5C0F\u660E", std::nullopt},
           {"a\U00010330", "no font has U+10330: drawn as a box"},
           {"\U00010330\U00010331 \u0416", "no font has U+10330 U+10331: drawn as boxes"},
       })
    EXPECT_EQ(MissingGlyphsNote(k.name, kDefaultYear), k.note) << k.name;
}

// Before any card: the fonts the names need are read, and a file that
// cannot be had stops the run; printable-ASCII names need none.
TEST(CaptionFonts, RequiresTheFontsTheNamesNeed) {
  FontShelf nowhere{std::filesystem::path("/nonexistent/fonts")};
  RequireCaptionFonts(nowhere, {"ana", "zoran novak"}, 2025);
  EXPECT_EQ(nowhere.FilesRead(), 0u);
  EXPECT_THROW(RequireCaptionFonts(nowhere, {"ana", "\u0E2A\u0E21"}, 2025), FontError);
  FontShelf fonts{std::filesystem::path(GC_TEST_FONT_DIR)};
  RequireCaptionFonts(fonts, {"ana", "\u0E2A\u0E21", "\u738B"}, 2025);
  EXPECT_EQ(fonts.FilesRead(), 3u);  // DejaVu Sans, Thai, Han
}

}  // namespace
}  // namespace gc::cli
