// Where Form1's controls sit, in pixels of the window's client area: every
// front-end with native controls places them here.
#pragma once

#include "core/picture/picture.h"

namespace gc {

struct ControlRect {
  int left, top, width, height;
};
inline constexpr ControlRect kPicture1Rect{kPicture1Left, kPicture1Top, kCanvasWidth, kCanvasHeight};
inline constexpr ControlRect kCommand5Rect{656, 576, 73, 17};  // "repeat"
inline constexpr ControlRect kCommand3Rect{616, 600, 113, 17};  // "save on C:\wimgx"
inline constexpr ControlRect kCommand2Rect{696, 624, 33, 17};  // "exit"

}  // namespace gc
