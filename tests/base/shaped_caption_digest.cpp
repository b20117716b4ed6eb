// Prints the SHA-256 of captions in several scripts laid out, shaped and
// drawn, on the card and three times larger, with the fonts of FOLDER.
//   shaped_caption_digest FOLDER [--odd-environment]
// With --odd-environment it first asks the text libraries, through the
// environment, to behave otherwise (FreeType's old interpreter and stem
// darkening, HarfBuzz's Uniscribe-compatible mode and fallback shaper, a
// Turkish locale, adopted as a GUI toolkit would): the digest must not
// change (shaping_environment.sh). The locale in effect goes to standard
// error.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/canvas.h"
#include "core/base/font_shelf.h"
#include "core/base/scaled_canvas.h"
#include "core/base/sha256.h"
#include "core/base/shaped_text.h"
#include "core/overlays/overlays.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--odd-environment") != 0)) {
    std::fprintf(stderr, "usage: shaped_caption_digest FOLDER [--odd-environment]\n");
    return 2;
  }
  if (argc == 3) {
    setenv("FREETYPE_PROPERTIES",
           "truetype:interpreter-version=35 autofitter:no-stem-darkening=0 autofitter:darkening-parameters=500,300,1000,200,1500,100,2000,0",
           1);
    setenv("HB_OPTIONS", "uniscribe-bug-compatible:aat", 1);
    setenv("HB_SHAPER_LIST", "fallback", 1);
    setenv("LANG", "tr_TR.UTF-8", 1);
    setenv("LC_ALL", "tr_TR.UTF-8", 1);
    const char* locale = std::setlocale(LC_ALL, "");
    std::fprintf(stderr, "locale: %s\n", locale ? locale : "(none)");
  }
  try {
    gc::FontShelf fonts{std::filesystem::path(argv[1])};
    const std::vector<std::string> names = {
        "\u0645\u062D\u0645\u062F \u0639\u0644\u064A",                       // Arabic
        "\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u093F\u0930\u0923",     // Devanagari
        "\u738B\u5C0F\u660E \uAE40\uBBFC\uC218",                             // Han, Hangul
        "\u0E2A\u0E21\u0E0A\u0E32\u0E22 \u0E17\u0E35\u0E48",                 // Thai
        "\u0130stanbul i\u0307 \u0131 fi \U00010330",                         // Turkish letters, a box
    };
    constexpr int kScale = 3;
    gc::Canvas card(700, 30 * static_cast<int>(names.size()));
    gc::ScaledCanvas big(card.width(), card.height(), kScale);
    for (std::size_t k = 0; k < names.size(); ++k) {
      const gc::ShapedLine line = gc::ShapeLine(fonts, gc::CaptionLayoutText(names[k], gc::kDefaultYear), 12);
      card.current_x = 10;
      card.current_y = 30.0f * static_cast<float>(k);
      big.Print(card, line);
      card.Print(line);
    }
    std::vector<std::uint8_t> bytes;
    for (const gc::Canvas* c : {&card, &big.canvas()})
      for (int i = 0; i < c->width() * c->height(); ++i)
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(c->pixels()[i] >> (8 * b)));
    std::printf("%s\n", gc::Sha256Hex(bytes.data(), bytes.size()).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shaped_caption_digest: %s\n", e.what());
    return 1;
  }
  return 0;
}
