#!/usr/bin/env bash
# The Win32 window laid out again on WM_DPICHANGED (test_win32_dpi.exe),
# under wine. Usage: window_dpi_wine.sh BUILD_WINDOWS_DIR (needs DISPLAY;
# test.sh runs it under xvfb-run).
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
bin=$(readlink -f "$1")/bin
source "$here/wine_env.sh" "$1"
wineserver -w
run_wine "$bin/test_win32_dpi.exe"
