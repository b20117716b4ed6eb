// sin and cos over whole arrays: the same bits as cr::sincos on each
// element, two elements at a time (four with AVX2) where the fast step
// settles them.
#pragma once

#include "core/base/math/lanes.h"

namespace gc::cr {

using lanes::Width;

// s[k] = sin(x[k]) and c[k] = cos(x[k]) for 0 <= k < n, exactly as
// cr::sincos gives them. s or c may be x itself (not both).
void sincos_n(const double* x, double* s, double* c, int n, Width width = Width::kWidest);

// The sines alone, or the cosines alone; the output may be x itself.
void sin_n(const double* x, double* s, int n, Width width = Width::kWidest);
void cos_n(const double* x, double* c, int n, Width width = Width::kWidest);

// t[k] = tan(x[k]), exactly as cr::tan gives it; t may be x itself.
void tan_n(const double* x, double* t, int n, Width width = Width::kWidest);

}  // namespace gc::cr
