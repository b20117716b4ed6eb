// When the build-up is filmed: frame moments and the frame clock.
#include <gtest/gtest.h>

#include <cmath>

#include "card/frame_plan.h"

namespace gc::card {
namespace {

TEST(PlanFrames, MomentsCoverTheBuildInOrderAndTheClockEndsWithTheHold) {
  const AnimationTiming timings[] = {{20, 6}, {25, 7}, {30, 8}, {24, 6.5}, {2, 3}, {1, 4}, {60, 60}, {7, 3.3}, {13, 11}};
  for (const auto& t : timings) {
    SCOPED_TRACE(testing::Message() << t.fps << " fps, " << t.seconds << " s");
    const FramePlan p = PlanFrames(t);
    const int build = static_cast<int>(p.scan_rows.size() + p.ornament_counts.size());
    ASSERT_GE(p.scan_rows.size(), 1u);
    ASSERT_GE(p.ornament_counts.size(), 1u);
    EXPECT_EQ(p.frames(), build + 1);  // and the card
    EXPECT_NEAR(build, (t.seconds - 2) * t.fps, 0.5 + 1e-9);
    EXPECT_NEAR(static_cast<double>(p.scan_rows.size()) / build, kScanShare, 1.0 / build + 1e-9);
    // The first scan frame is the cleared canvas, the first ornament frame
    // the finished field; steps never go back and stay in range.
    EXPECT_EQ(p.scan_rows.front(), 0);
    EXPECT_EQ(p.ornament_counts.front(), 0);
    for (size_t k = 1; k < p.scan_rows.size(); ++k) EXPECT_LE(p.scan_rows[k - 1], p.scan_rows[k]);
    for (size_t k = 1; k < p.ornament_counts.size(); ++k) EXPECT_LE(p.ornament_counts[k - 1], p.ornament_counts[k]);
    EXPECT_LT(p.scan_rows.back(), kScanRows);
    EXPECT_LT(p.ornament_counts.back(), kOrnaments);
    // While there are fewer frames than rows (or ornaments), no two frames
    // repeat a moment.
    if (p.scan_rows.size() <= kScanRows) {
      for (size_t k = 1; k < p.scan_rows.size(); ++k) EXPECT_LT(p.scan_rows[k - 1], p.scan_rows[k]);
    }
    // Frame k starts at k / fps to the millisecond, so the clock never
    // drifts; the card is held 2 s; the whole lasts the time asked for
    // (to within half a frame of the build).
    ASSERT_EQ(p.timestamps.size(), static_cast<size_t>(build) + 2);
    for (int k = 0; k <= build; ++k) EXPECT_EQ(p.timestamps[k], std::lround(k * 1000.0 / t.fps)) << k;
    EXPECT_EQ(p.timestamps.back() - p.timestamps[build], kHoldMilliseconds);
    EXPECT_NEAR(p.timestamps.back(), t.seconds * 1000, 500 / t.fps + 1);
  }
}

TEST(PlanFrames, DefaultsFilmAFewRowsAndAFewOrnamentsAtATime) {
  const FramePlan p = PlanFrames({});
  EXPECT_EQ(p.timestamps.back(), 6000);
  for (size_t k = 1; k < p.scan_rows.size(); ++k) {
    EXPECT_GE(p.scan_rows[k] - p.scan_rows[k - 1], 5);
    EXPECT_LE(p.scan_rows[k] - p.scan_rows[k - 1], 12);
  }
  for (size_t k = 1; k < p.ornament_counts.size(); ++k) {
    EXPECT_GE(p.ornament_counts[k] - p.ornament_counts[k - 1], 2);
    EXPECT_LE(p.ornament_counts[k] - p.ornament_counts[k - 1], 6);
  }
}

}  // namespace
}  // namespace gc::card
