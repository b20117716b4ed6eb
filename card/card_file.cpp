#include "card/card_file.h"

#include <stdexcept>

#include "card/animation.h"
#include "card/card.h"

namespace gc::card {

std::vector<std::uint8_t> CardFile(const std::string& name, Format format, const CardSettings& settings) {
  if (format == Format::Webp) {
#if GREETCARD_ANIMATION
    return RenderAnimation(name, settings);
#else
    throw std::invalid_argument("this build makes no animations (it was built without libwebp)");
#endif
  }
  return EncodeCard(RenderCard(name, settings.year), format);
}

}  // namespace gc::card
