// The one way every front-end makes a card's file: a still picture (BMP,
// PNG, at any scale), the animation (WebP) or the print-ready page (PDF),
// byte for byte the same whoever asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "card/format.h"
#include "card/settings.h"

namespace gc::card {

// The file of the card for `name`, which must pass CheckName (throws
// std::invalid_argument otherwise). Throws std::invalid_argument for WebP in
// a build without animations or an animation at a scale other than 1,
// std::runtime_error if encoding fails.
std::vector<std::uint8_t> CardFile(const std::string& name, Format format, const CardSettings& settings = {});

}  // namespace gc::card
