// Correctly rounded arctangent: the double nearest the exact value, the
// same bits on every platform (only IEEE + - * / in a fixed order).
#pragma once

#include "core/base/math/double_double.h"
#include "core/base/math/lanes.h"
#include "core/base/math/triple_double.h"

namespace gc::cr {

double atan(double x);
// out[k] = atan(x[k]) for 0 <= k < n, the same bits, two at a time (four
// with AVX2) where the quick pass settles them. out must not overlap x
// unless it is x.
void atan_n(const double* x, double* out, int n, lanes::Width width = lanes::Width::kWidest);
// The angle of the point (x, y), in (-pi, pi], with the C library's
// special cases (signed zeros, infinities).
double atan2(double y, double x);

namespace detail {
// atan(y / x) for doubles 0 <= y <= x, x > 0 (y/x >= 2^-58 or y = 0); the
// quick variant is within 2^-64 relative, the accurate one within 2^-95
// (see atan.cpp).
dd::DD AtanOfRatio(double y, double x, bool accurate);
// The quick pass of atan(a) itself, 2^-27 <= a < 2^53, within 2^-64
// relative.
dd::DD AtanQuick(double a);
// The same in triple-double, within 2^-140 relative.
td::TD AtanOfRatio3(double y, double x);
}  // namespace detail

}  // namespace gc::cr
