// A window's picture on a dense screen: the scale for a screen's ratio, and
// the picture drawn at it.
#include "core/flow/screen_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/flow/first_picture.h"
#include "core/flow/flow.h"

namespace gc {
namespace {

TEST(ScreenPicture, ScaleForTheScreensRatio) {
  const struct {
    double ratio;
    int scale;
  } cases[] = {{1, 1},   {1.005, 1}, {1.25, 2}, {1.5, 2}, {2, 2}, {2.000001, 2}, {2.25, 3},
               {3, 3},   {3.5, 4},   {4, 4},    {6, 4},   {0, 1}, {-2, 1},       {NAN, 1}};
  for (const auto& c : cases) EXPECT_EQ(WindowScaleFor(c.ratio), c.scale) << c.ratio;
}

bool SamePixels(const Canvas& a, const Canvas& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.pixels(), a.pixels() + static_cast<std::size_t>(a.width()) * a.height(), b.pixels());
}

TEST(ScreenPicture, ShowsTheCardDrawnLargerAndKeepsPicture1TheCard) {
  auto w = std::make_unique<HeadlessWindow>("ana novak");
  ScreenPicture shown(w->form);
  shown.SetScale(2);
  ASSERT_NE(w->form.big, nullptr);
  Form_Load(w->form);
  EXPECT_TRUE(SamePixels(shown.Shown(), FirstPictureScaled("ana novak", 2)));
  EXPECT_TRUE(SamePixels(w->form.Picture1, FirstPicture("ana novak")));

  // Another scale for the next picture: until then the picture shown is
  // Picture1 in blocks of that many pixels a side.
  shown.SetScale(3);
  ASSERT_EQ(shown.scale(), 3);
  const Canvas& big = shown.Shown();
  const Canvas& card = w->form.Picture1;
  ASSERT_EQ(big.width(), 3 * card.width());
  for (const auto& [x, y] : {std::pair{0, 0}, {2, 2}, {3, 0}, {2099, 1574}, {1000, 777}})
    EXPECT_EQ(big.pixels()[y * big.width() + x], card.pixels()[(y / 3) * card.width() + x / 3]) << x << "," << y;
  EXPECT_EQ(w->form.big->scale(), 3);

  shown.SetScale(1);
  EXPECT_EQ(w->form.big, nullptr);
  EXPECT_EQ(&shown.Shown(), &w->form.Picture1);
}

}  // namespace
}  // namespace gc
