// Constants of the trigonometric functions, generated once with MPFR by
// tests/math/trig_tables_gen.cpp (and checked by tests/math/trig_check.cpp).
#pragma once

#include <cstdint>

namespace gc::cr::trig_tables {

#include "core/base/math/trig_tables.inc"

}  // namespace gc::cr::trig_tables
