// The greeting caption and the window's mark.
#include <optional>
#include <string>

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

// Every step stands on its own: one that fails is skipped and the next runs.
void PrintGreeting(Picture& f) {
  Canvas& p = f.Picture1;
  const std::string line = f.st.t + GreetingText(f.caption_year);
  p.font_size = 12;
  p.fore_color = kPaletteBlack;
  p.current_x = 10;
  p.current_y = 490;
  if (f.big && f.big_caption) f.big->Print(p, line);
  SkipFailure([&] { p.Print(line); });
  // The white copy one pixel right and down edges the letters in black.
  p.fore_color = kPaletteBrightWhite;
  p.current_x = 11;
  p.current_y = 491;
  if (f.big && f.big_caption) f.big->Print(p, line);
  SkipFailure([&] { p.Print(line); });
  f.events.OnPainted(Painted::Caption);
  f.surface.current_x = 1;
  f.surface.current_y = 1;
  SkipFailure([&] { f.surface.Print("*"); });
}

}  // namespace gc
