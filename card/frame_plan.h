// When the card's build-up is filmed: which moments of the picture become
// frames of the animation, and when each frame is shown. The moments are
// the scan's per-row yields, the end of the scan, each ornament, and the
// caption, which is the finished card.
#pragma once

#include <vector>

namespace gc::card {

struct AnimationTiming {
  // The defaults keep every brush mode's file under 4 MB (docs/performance.md).
  double fps = 20;      // frames per second while the card builds up
  double seconds = 6;   // whole animation, the final hold included
};

// The finished card stays on screen this long at the end.
inline constexpr int kHoldMilliseconds = 2000;
// What --fps and --duration accept.
inline constexpr double kMinFps = 1, kMaxFps = 60;
inline constexpr double kMinSeconds = 3, kMaxSeconds = 60;
// The scan's share of the build-up; the ornaments have the rest.
inline constexpr double kScanShare = 0.7;

// Rows of the scan (yields) and ornaments of one picture.
inline constexpr int kScanRows = 526, kOrnaments = 100;

struct FramePlan {
  // Scan frame k is taken at the yield before row scan_rows[k]; the first
  // shows the cleared canvas.
  std::vector<int> scan_rows;
  // Ornament frame k is taken once ornament_counts[k] ornaments are drawn;
  // the first (0) shows the finished field.
  std::vector<int> ornament_counts;
  // Start of every frame in milliseconds: the scan frames, the ornament
  // frames, then the finished card; the last entry is the end of the hold.
  std::vector<int> timestamps;

  int frames() const { return static_cast<int>(timestamps.size()) - 1; }
};

// The plan for `timing`, which must lie within the limits above: steps of
// whole rows and ornaments, timestamps on the frame clock without drift. The
// build-up has at least one scan frame and one ornament frame, so below two
// frames' worth it lasts longer than asked.
FramePlan PlanFrames(const AnimationTiming& timing);

}  // namespace gc::card
