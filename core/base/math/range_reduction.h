// Exact range reduction for the trigonometric functions: x = k pi/2 + r with
// |r| <= pi/4, for every finite double. Multiplies by a long table of the
// bits of 2/pi in integer arithmetic (Payne-Hanek), so even the largest
// doubles reduce with the full 288-bit precision of the fixed-point format.
#pragma once

#include "core/base/math/fixed_point.h"

namespace gc::cr {

struct ReducedArgument {
  unsigned quadrant = 0;  // k mod 4
  bool negative = false;  // sign of r
  fixed::Fixed r;         // |r|, off by less than 8 units of its last word
};

// For 2^-27 <= ax < 2^1024 (ax >= 0). Arguments below 1/2 are taken as they
// are (k = 0).
ReducedArgument ReduceExact(double ax);

}  // namespace gc::cr
