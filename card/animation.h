// The card painting itself: the picture for a name filmed while the flow
// builds it, as an animated WebP whose last frame is the card, lossless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "card/settings.h"

namespace gc::card {

// Whether this build has libwebp, and so makes animations at all.
#ifndef GREETCARD_ANIMATION
#define GREETCARD_ANIMATION 1
#endif
inline constexpr bool kMakesAnimations = GREETCARD_ANIMATION;

// The animated WebP of the card for `name` (which must pass CheckName; throws
// std::invalid_argument otherwise, std::runtime_error if encoding fails).
// Frames are encoded as they are taken; no picture but the one being made
// and the encoder's own is kept.
std::vector<std::uint8_t> RenderAnimation(const std::string& name, const CardSettings& settings);

}  // namespace gc::card
