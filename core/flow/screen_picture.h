// A window's picture on a dense screen: Picture1 drawn again at the
// screen's scale by the card's scaled drawing (core/base/scaled_canvas.h),
// every decision still Picture1's, so that each device pixel shows the
// picture's own. The Qt and Win32 windows show theirs so.
#pragma once

#include <memory>

#include "core/base/canvas.h"
#include "core/base/scaled_canvas.h"
#include "core/picture/picture.h"

namespace gc {

// Above this the window's toolkit enlarges the picture drawn at 4: a
// 2800 x 2100 picture is 23.5 MB, held about three times (the picture, the
// window's copy as shown, the image it paints), and screens set denser than
// 400 % are rare.
inline constexpr int kMaxWindowScale = 4;

// The whole scale for a screen of `ratio` device pixels a layout pixel: the
// ratio rounded up (a ratio a hair above a whole number, rounding noise in
// the toolkit, is that number), 1 to kMaxWindowScale. A toolkit reduces a
// picture drawn larger than a fractional ratio to the screen.
int WindowScaleFor(double ratio);

class ScreenPicture {
 public:
  explicit ScreenPicture(Picture& picture) : picture_(picture) {}
  ScreenPicture(const ScreenPicture&) = delete;
  ScreenPicture& operator=(const ScreenPicture&) = delete;
  ~ScreenPicture() { picture_.big = nullptr; }

  // Draws the pictures from now on at `scale` (1: Picture1 alone). Call
  // when a picture begins (start-up, "repeat"), never during one; until the
  // scan clears it, a new big canvas shows Picture1 enlarged, each pixel a
  // block.
  void SetScale(int scale);
  int scale() const { return big_ ? big_->scale() : 1; }
  // The canvas to show, every figure so far drawn: the big one, or Picture1.
  const Canvas& Shown();

 private:
  Picture& picture_;
  std::unique_ptr<ScaledCanvas> big_;
};

}  // namespace gc
