#include "card/frame_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gc::card {

FramePlan PlanFrames(const AnimationTiming& timing) {
  const double build_seconds = timing.seconds - kHoldMilliseconds / 1000.0;
  const int build = std::max(2, static_cast<int>(std::lround(build_seconds * timing.fps)));
  const int scan = std::clamp(static_cast<int>(std::lround(build * kScanShare)), 1, build - 1);
  const int ornaments = build - scan;

  FramePlan plan;
  // More frames than rows or ornaments would repeat a picture: the encoder
  // folds a repeated frame into the one before it.
  for (int k = 0; k < scan; ++k) plan.scan_rows.push_back(static_cast<int>(std::int64_t{k} * kScanRows / scan));
  for (int k = 0; k < ornaments; ++k)
    plan.ornament_counts.push_back(static_cast<int>(std::int64_t{k} * kOrnaments / ornaments));
  // Frame k starts at k / fps, rounded to the millisecond from the start, so
  // rounding never accumulates.
  for (int k = 0; k <= build; ++k) plan.timestamps.push_back(static_cast<int>(std::lround(k * 1000.0 / timing.fps)));
  plan.timestamps.push_back(plan.timestamps.back() + kHoldMilliseconds);
  return plan;
}

}  // namespace gc::card
