#include "core/base/shown_rows.h"

#include <gtest/gtest.h>

namespace gc {
namespace {

void ExpectBand(const RowBand& got, RowBand want) {
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.bottom, want.bottom);
}

TEST(ShownRows, ReportsTheBandOfRowsChangedSinceTheLastLook) {
  Canvas c(40, 30);
  ShownRows shown;
  ExpectBand(shown.Update(c), {0, 30});  // nothing shown yet
  EXPECT_TRUE(shown.Update(c).empty());

  // Rows between two changed ones count too: the band is one rectangle.
  c.PSet(39, 7, 0x123456);
  c.PSet(0, 12, 0x654321);
  ExpectBand(shown.Update(c), {7, 13});
  EXPECT_TRUE(shown.Update(c).empty());

  // The first and the last row, and a change back to what was shown before.
  c.PSet(3, 0, 0x000001);
  ExpectBand(shown.Update(c), {0, 1});
  c.PSet(3, 0, 0);
  c.PSet(5, 29, 0x000002);
  ExpectBand(shown.Update(c), {0, 30});

  // Drawing the same pixels again is no change.
  c.PSet(5, 29, 0x000002);
  EXPECT_TRUE(shown.Update(c).empty());
  c.SetBackColor(0x0A0B0C);
  ExpectBand(shown.Update(c), {0, 30});
}

TEST(ShownRows, AnotherCanvasSizeIsShownWhole) {
  ShownRows shown;
  Canvas a(10, 10), b(10, 12), empty(0, 0);
  shown.Update(a);
  ExpectBand(shown.Update(b), {0, 12});
  ExpectBand(shown.Update(empty), {0, 0});
  EXPECT_TRUE(shown.Update(empty).empty());
  ExpectBand(shown.Update(a), {0, 10});
}

}  // namespace
}  // namespace gc
