// The card drawn again at a larger scale: the big canvas follows the card's
// own decisions, and drawing it changes nothing of the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/base/scaled_canvas.h"
#include "core/flow/first_picture.h"
#include "core/render/render.h"
#include "tests/render/headless.h"

namespace gc {
namespace {

constexpr Colour kWhite = 0xFFFFFF;

int CountNot(const Canvas& c, Colour colour) {
  return static_cast<int>(std::count_if(c.pixels(), c.pixels() + c.width() * c.height(),
                                        [&](std::uint32_t p) { return p != static_cast<std::uint32_t>(colour); }));
}

class ScaledBrush : public ::testing::Test {
 protected:
  ScaledBrush() {
    for (int k = 0; k <= 601; ++k) s.ramp[k] = {0, 200, 100, 50};
    s.r = 0;
    s.fit = 0;
    s.fi1 = 1.5;
    s.pozic0 = 10;
    s.barva = 100;
    s.rr = 10;
    s.fr = 1;
    s.i = 350;
    s.j = 260;
    h.f.rnd.Reset(-1);
    h.f.rnd.Seed(99);
    h.f.big = &big;
  }
  Headless h;
  PictureState& s = h.s();
  ScaledCanvas big{kCanvasWidth, kCanvasHeight, 2};
};

// Modes 10 and 11 put a dot only where Picture1 reads black. The big canvas
// takes that decision from Picture1 even where it holds something else
// itself: deciding on the big canvas would give the opposite here.
TEST_F(ScaledBrush, DotsOnBlackAreDecidedOnTheCard) {
  for (const double mode : {10.0, 11.0}) {
    s.nac = mode;
    // The card is white everywhere: no dot, though the big canvas is black.
    h.f.Picture1.SetBackColor(kWhite);
    big.SetBackColor(0);
    BrushStage(h.f);
    EXPECT_EQ(CountNot(h.f.Picture1, kWhite), 0) << mode;
    EXPECT_EQ(CountNot(big.canvas(), 0), 0) << mode;
    // The card is black: dots on both, though the big canvas is white.
    h.f.Picture1.SetBackColor(0);
    big.SetBackColor(kWhite);
    BrushStage(h.f);
    EXPECT_GT(CountNot(h.f.Picture1, 0), 0) << mode;
    EXPECT_GT(CountNot(big.canvas(), kWhite), 0) << mode;
  }
}

// Figures that fill without setting the fill colour fill on the big canvas
// with Picture1's fill colour.
TEST_F(ScaledBrush, FillColourIsTheCards) {
  s.nac = 16;  // a box, filled with whatever fill colour the card has
  h.f.Picture1.fill_color = 0x123456;
  h.f.Picture1.SetBackColor(0);
  big.SetBackColor(0);
  BrushStage(h.f);
  const auto* p = big.canvas().pixels();
  EXPECT_TRUE(std::find(p, p + big.canvas().width() * big.canvas().height(), 0x123456u) !=
              p + big.canvas().width() * big.canvas().height());
}

// Drawing the big card alongside leaves the card itself, and so the
// generator's sequence, exactly as it is: one name per kind of figure
// (dots on black, rays, ellipses with a draw each, triangles of random
// size, boxes, walks of points).
TEST(ScaledCard, TheCardItselfIsUnchanged) {
  for (const std::string name : {"h", "y", "au", "i", "t", "ac"}) {
    auto window = std::make_unique<HeadlessWindow>(name);
    auto scaled = std::make_unique<ScaledCanvas>(kCanvasWidth, kCanvasHeight, 2);
    window->form.big = scaled.get();
    Form_Load(window->form);
    EXPECT_EQ(Pixels(window->form.Picture1), Pixels(FirstPicture(name))) << name;
    // And the big card is that card: as much of it painted, four times over.
    const double painted = CountNot(window->form.Picture1, 0), big_painted = CountNot(scaled->canvas(), 0);
    EXPECT_NEAR(big_painted / (4 * painted), 1, 0.1) << name;
  }
}

}  // namespace
}  // namespace gc
