// The random walk of brush modes 9 to 11: whole-pixel steps from an anchor.
#pragma once

#include <cstdint>

#include "core/base/rng.h"

namespace gc {

inline constexpr int kWalkSteps = 20;

// The points a walk visits, in single precision, as the figures take them.
struct WalkPoints {
  float x[kWalkSteps], y[kWalkSteps];
};

// kWalkSteps steps from (ax, ay), each floor(Rnd * span - half) on x, then
// on y (two draws a step), the position summed in double as it goes.
// span and half are whole, span at most 256.
void TakeWalk(Rng& rnd, double ax, double ay, std::uint32_t span, int half, WalkPoints& w);

}  // namespace gc
