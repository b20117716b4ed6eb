// Correctly rounded power x^y: the double nearest the exact value, the same
// bits on every platform, with the C library's table of special cases.
#pragma once

namespace gc::cr {

double pow(double x, double y);

}  // namespace gc::cr
