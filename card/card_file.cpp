/*
 * Turns one request into one file by choosing a path by format. WebP goes to RenderAnimation, PDF
 * to PrintPdf, and every other format to a rendered canvas that EncodeCard encodes.
 */
#include "card/card_file.h"

#include <stdexcept>

#include "card/animation.h"
#include "card/card.h"
#include "card/print_card.h"

namespace gc::card {

std::vector<std::uint8_t> CardFile(const std::string& name, Format format, const CardSettings& settings) {
  if (format == Format::Webp) {
#if GREETCARD_ANIMATION
    // An animation is only made at scale 1. A build without GREETCARD_ANIMATION rejects WebP
    // outright.
    if (settings.scale != 1) throw std::invalid_argument("an animation is made at the card's own size");
    return RenderAnimation(name, settings);
#else
    throw std::invalid_argument("this build makes no animations (it was built without libwebp)");
#endif
  }
  if (format == Format::Pdf) return PrintPdf(name, settings.paper, settings.year, settings.fonts);
  // Scale 1 takes RenderCard rather than RenderScaledCard.
  if (settings.scale != 1)
    return EncodeCard(RenderScaledCard(name, settings.scale, settings.year, settings.fonts), format);
  return EncodeCard(RenderCard(name, settings.year, settings.fonts), format);
}

}  // namespace gc::card
