// Dots per inch of the monitor a window is on, and the layout's lengths
// there: the window's layout is in pixels at 96 DPI (100 %), and on a
// denser monitor every length is scaled by its DPI over 96.
#pragma once

#include "win32/windows_api.h"

namespace gc {

// The DPI of the monitor `hwnd` is on (null: the system's); where Windows
// has no per-monitor DPI, the system's.
inline UINT WindowDpi(HWND hwnd) {
  using GetDpi = UINT(WINAPI*)(HWND);
  const auto get_dpi = reinterpret_cast<GetDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (hwnd && get_dpi) {
    if (const UINT dpi = get_dpi(hwnd)) return dpi;
  }
  HDC dc = GetDC(nullptr);
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// A length of the layout (pixels at 96 DPI) on a monitor of `dpi`.
inline int ScaledLength(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

}  // namespace gc
