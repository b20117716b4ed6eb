#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the
# Release tests, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows programs under wine, and the
# fuzzers for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

echo "== Release build and tests"
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGREETCARD_SANITIZE=ON \
  -DGREETCARD_BENCH=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e

echo "== Windows: cross-built with mingw-w64, run under wine"
scripts/build-windows.sh
tests/windows/render_wine.sh build-windows build/bin/greetcard-render
xvfb-run -a -s "-screen 0 1024x768x24" tests/windows/e2e_window_wine.sh build-windows

if [[ -f fuzz/run.sh ]]; then
  echo "== Fuzzers"
  fuzz/run.sh
fi
