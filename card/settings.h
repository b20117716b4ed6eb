// What a card is made as beyond its name and its file format.
#pragma once

#include "card/frame_plan.h"
#include "core/picture/picture.h"

namespace gc::card {

struct CardSettings {
  int year = kDefaultYear;  // the caption wishes a happy `year`
  AnimationTiming timing;   // the animation's (WebP only)
};

}  // namespace gc::card
