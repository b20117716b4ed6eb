// One card: the picture the window shows for a name as its first picture
// after start-up, made headless from a fresh window state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "card/format.h"
#include "core/base/canvas.h"
#include "core/picture/picture.h"

namespace gc::card {

// Throws std::invalid_argument, saying why, unless CheckName accepts `name`.
void RequireValid(const std::string& name);

// The complete card for `name`, which must pass CheckName (throws
// std::invalid_argument otherwise: the prompt would ask again), with the
// caption wishing a happy `year`, drawn with `fonts` when it is more than
// printable ASCII (core/base/shaped_text.h; throws FontError without them).
Canvas RenderCard(const std::string& name, int year = kDefaultYear, FontShelf* fonts = nullptr);
// The same card drawn again at `scale` (1 to 8) times the size: at 1 the
// card itself, byte for byte; above, every figure, ornament and the caption
// re-drawn S times larger from the card's real coordinates, with every
// decision that reads pixels taken on the card (see core/base/scaled_canvas.h).
// Throws std::invalid_argument for another scale, as RenderCard for a name.
Canvas RenderScaledCard(const std::string& name, int scale, int year = kDefaultYear, FontShelf* fonts = nullptr);

// The card's picture as a file of `format`: 24-bit BMP as the window saves
// it, or 24-bit PNG with the same pixels. A WebP card is an animation, made
// by RenderAnimation (card/animation.h); Format::Webp throws here.
std::vector<std::uint8_t> EncodeCard(const Canvas& card, Format format);

// The parameters that shape the card for `name`, drawn exactly as the
// picture draws them, without rendering anything; the name in its two
// forms: as the caption prints it, and the letters the seed is made from.
struct CardInfo {
  std::string name;       // the caption form
  std::string seed_form;
  double seed = 0;
  double tip1 = 0, tip2 = 0, tip3 = 0, pozic0 = 0, fi0 = 0, r0 = 0;
  double fak1 = 0, fak2 = 0, fak3 = 0, rr = 0, nac = 0;
};
CardInfo DrawCardInfo(const std::string& name);
// One JSON object; numbers round-trip.
std::string InfoJson(const CardInfo& info);

}  // namespace gc::card
