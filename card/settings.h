// What a card is made as beyond its name and its file format.
#pragma once

#include "card/frame_plan.h"
#include "card/paper.h"
#include "core/picture/picture.h"

namespace gc::card {

struct CardSettings {
  int year = kDefaultYear;  // the caption wishes a happy `year`
  AnimationTiming timing;   // the animation's (WebP only)
  int scale = 1;            // still pictures (BMP, PNG) drawn this many times larger, 1 to 8
  Paper paper = Paper::A6;  // the page of a PDF
  // The fonts of a caption beyond printable ASCII (core/base/font_shelf.h),
  // shared by every card the host makes; null where it has none.
  FontShelf* fonts = nullptr;
};

}  // namespace gc::card
