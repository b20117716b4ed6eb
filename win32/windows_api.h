// The Windows API for this front-end. <windows.h> defines RGB as a macro,
// which would rewrite the canvas's RGB(); nothing here uses the macro.
#pragma once

#include <windows.h>

#undef RGB
