// The greeting caption and the window's mark.
#include <optional>
#include <string>

#include "core/base/font_shelf.h"
#include "core/base/shaped_text.h"
#include "core/overlays/overlays.h"

namespace gc {

namespace {
constexpr Colour kPaletteBlack = 0x000000;       // palette entry 0
constexpr Colour kPaletteBrightWhite = 0xFFFFFF;  // palette entry 15
}  // namespace

std::string GreetingText(int year) {
  if (year == kDefaultYear) return std::string(kGreetingText);
  constexpr std::string_view kYearAt = "2011";
  const auto at = kGreetingText.find(kYearAt);
  return std::string(kGreetingText.substr(0, at)) + std::to_string(year) +
         std::string(kGreetingText.substr(at + kYearAt.size()));
}

std::optional<int> ParseYear(std::string_view text) {
  if (text.empty() || text.size() > 4 || text[0] == '0') return std::nullopt;
  int year = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    year = year * 10 + (c - '0');
  }
  return year;
}

std::string CaptionLayoutText(std::string_view name, int year) {
  // FSI name PDI: the name takes the direction of its own first letter.
  return "\xE2\x81\xA8" + std::string(name) + "\xE2\x81\xA9" + GreetingText(year);
}

// Every step stands on its own: one that fails is skipped and the next runs.
// A font file that cannot be had is not such a failure: it ends the picture
// (FontError), which is never drawn with other letters.
void PrintGreeting(Picture& f) {
  Canvas& p = f.Picture1;
  const std::string line = f.st.t + GreetingText(f.caption_year);
  p.font_size = 12;
  // Printable ASCII is drawn from the baked glyphs, as it always was; any
  // other line is laid out once for its copies.
  std::optional<ShapedLine> shaped;
  f.missing_glyphs.clear();
  if (!IsPrintableAscii(line)) {
    if (!f.fonts) throw FontError("this caption needs the program's fonts, and it was given none");
    shaped = ShapeLine(*f.fonts, CaptionLayoutText(f.st.t, f.caption_year), p.font_size);
    f.missing_glyphs = shaped->missing;
  }
  const auto print = [&](Colour colour, float x, float y) {
    p.fore_color = colour;
    p.current_x = x;
    p.current_y = y;
    if (f.big && f.big_caption) {
      if (shaped) f.big->Print(p, *shaped);
      else f.big->Print(p, line);
    }
    SkipFailure([&] {
      if (shaped) p.Print(*shaped);
      else p.Print(line);
    });
  };
  print(kPaletteBlack, 10, 490);
  // The white copy one pixel right and down edges the letters in black.
  print(kPaletteBrightWhite, 11, 491);
  f.events.OnPainted(Painted::Caption);
  f.surface.current_x = 1;
  f.surface.current_y = 1;
  SkipFailure([&] { f.surface.Print("*"); });
}

}  // namespace gc
