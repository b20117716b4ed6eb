// Correctly rounded arctangent: the double nearest the exact value, the
// same bits on every platform (only IEEE + - * / in a fixed order).
#pragma once

#include "core/base/math/double_double.h"
#include "core/base/math/triple_double.h"

namespace gc::cr {

double atan(double x);
// The angle of the point (x, y), in (-pi, pi], with the C library's
// special cases (signed zeros, infinities).
double atan2(double y, double x);

namespace detail {
// atan(z) for a double-double 0 <= z <= 1; the quick variant is within
// 2^-64 relative, the accurate one within 2^-95 (see atan.cpp).
dd::DD AtanOfReduced(dd::DD z, bool accurate);
// The same in triple-double, within 2^-140 relative.
td::TD AtanOfReduced3(td::TD z);
}  // namespace detail

}  // namespace gc::cr
