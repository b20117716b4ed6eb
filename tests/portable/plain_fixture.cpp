// Square roots and absolute values only: the check lets these through.
#include <cmath>

volatile double g_x = 0.5;

double UsesOnlyAllowedMath() { return std::sqrt(g_x) + std::fabs(g_x) + std::floor(g_x); }
