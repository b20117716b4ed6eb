// Correctly rounded power x^y: the double nearest the exact value, the same
// bits on every platform, with the C library's table of special cases.
#pragma once

namespace gc::cr {

double pow(double x, double y);

// out[k] = pow(x[k], y[k]) for k < n, two at a time where the quick pass
// settles both; out may be x or y.
void pow_n(const double* x, const double* y, double* out, int n);

}  // namespace gc::cr
