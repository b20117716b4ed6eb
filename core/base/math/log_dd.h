// The natural logarithm of a double as a double-double, for pow.
#pragma once

#include "core/base/math/double_double.h"
#include "core/base/math/triple_double.h"

namespace gc::cr::detail {

// log(x) for a finite x > 0. The quick variant is within 2^-69 of |log x|
// (relative), the accurate one within 2^-99 (see log_dd.cpp).
dd::DD LogOf(double x, bool accurate);
// The same in triple-double, within 2^-140.
td::TD LogOf3(double x);

}  // namespace gc::cr::detail
