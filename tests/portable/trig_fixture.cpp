// Imports four of the functions the check forbids, so the check can show it
// sees them.
#include <cmath>

volatile double g_x = 0.5, g_y = 2.0;
volatile float g_f = 0.25f;

double UsesLibraryTrig() {
  return std::sin(g_x) + std::cos(g_f) + std::atan2(g_x, g_y) + std::pow(g_x, g_y);
}
