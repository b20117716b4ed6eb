// exp of a double-double, for pow: the result as a double-double mantissa
// and a power of two.
#pragma once

#include "core/base/math/double_double.h"
#include "core/base/math/triple_double.h"

namespace gc::cr::detail {

struct Scaled {
  dd::DD m;  // about [1, 2)
  int e;     // the value is m * 2^e
};

// exp(z) for |z.hi| <= 750. The quick variant is within 2^-77 relative plus
// what z's own error brings, the accurate one within 2^-99 (see exp_dd.cpp).
Scaled ExpOf(dd::DD z, bool accurate);

struct Scaled3 {
  td::TD m;
  int e;
};
// The same in triple-double, within 2^-140.
Scaled3 ExpOf3(td::TD z);

}  // namespace gc::cr::detail
