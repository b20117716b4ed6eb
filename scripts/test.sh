#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the
# Release tests, the processor's other code paths under qemu, the golden
# cards from two more compilers, the web page in
# headless Chromium, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (the golden cards aside: the gcc -O0 tree covers
# an unoptimised build), the scan's two threads under ThreadSanitizer, the
# Windows programs under wine, and the fuzzers for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

echo "== Release build and tests"
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== scripts/install-missing.sh while another program holds the dpkg lock"
tests/scripts/install_missing_lock.sh

echo "== Many machines: deploy/cards-array.sbatch on a one-node Slurm cluster, the parallel recipe over ssh"
# Each starts its own daemons from a temporary folder and stops them; each
# says SKIPPED, and why, where this machine cannot run it.
tests/cluster/slurm.sh build/bin/greetcard-render
tests/cluster/ssh.sh build/bin/greetcard-render

echo "== The x86-64 paths this processor does not take, under qemu"
# Code picked at run time takes AVX-512 here; qemu's Haswell model has AVX2
# and no AVX-512, its Nehalem model neither: the other two paths, the canvas
# and array-math tests and the whole golden table on each, both at once.
other_cpu() {  # model, program and arguments: its output marked with the model,
  # without qemu's notes on the features its emulator lacks
  qemu-x86_64 -cpu "$1" "${@:2}" 2>&1 | sed "/TCG doesn't support/d; s/^/[$1] /"
}
other_cpu_tests() {
  other_cpu "$1" build/bin/test_canvas --gtest_brief=1 &&
    other_cpu "$1" build/bin/test_platform --gtest_brief=1 &&
    other_cpu "$1" build/bin/golden_check tests/golden/cards.txt
}
other_cpu_tests Haswell-v4 &
avx2_check=$!
sse2_status=0
other_cpu_tests Nehalem || sse2_status=$?
wait "$avx2_check"
((sse2_status == 0))

echo "== Golden cards from two more compilers: clang -O2 and gcc -O0"
# Only the core and the checker are built; both must give the table's digests.
golden_tree() {  # folder, build type, compiler
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" -DCMAKE_CXX_COMPILER="$3" \
    -DGREETCARD_GUI=OFF -DGREETCARD_BENCH=OFF >/dev/null
  cmake --build "$1" --target golden_check
}
golden_tree build-golden-clang Release clang++
golden_tree build-golden-gcc-O0 Debug g++
build-golden-clang/bin/golden_check tests/golden/cards.txt &
clang_check=$!
gcc_status=0
build-golden-gcc-O0/bin/golden_check tests/golden/cards.txt || gcc_status=$?
wait "$clang_check"
((gcc_status == 0))

echo "== The web page in headless Chromium"
scripts/build-web.sh
node build-web/cmake/bin/golden_check.js tests/golden/cards.txt  # the whole table, WebAssembly
tests/text_libs/check.sh node build-web/cmake/bin/text_libs_smoke.js  # the text libraries, WebAssembly
tests/web/run.sh
tests/serve/page_served.sh  # the page served by greetcard-serve offers /c/NAME links
echo "== The web page audited by Lighthouse, mobile and desktop: accessibility, best practices, SEO 100"
tests/web/lighthouse.sh

echo "== The Debian package of the Release build and the page: lintian, installed, its programs run, purged"
tests/package/installed_deb.sh build build-web/site

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGREETCARD_SANITIZE=ON \
  -DGREETCARD_BENCH=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE "e2e|golden"

echo "== ThreadSanitizer: the scan with its colours computed ahead on a second thread, the big figures on two"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGREETCARD_TSAN=ON \
  -DGREETCARD_GUI=OFF -DGREETCARD_BENCH=OFF >/dev/null
cmake --build build-tsan --target test_render test_canvas
TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/test_render --gtest_filter='Scan.RowsAtOnce*:Scan.Colours*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/test_canvas --gtest_filter='ScaledCanvas.Threads*'

echo "== Windows: cross-built with mingw-w64, run under wine"
scripts/build-windows.sh
tests/windows/version_wine.sh build-windows
tests/text_libs/check.sh wine build-windows/bin/text_libs_smoke.exe
tests/windows/render_wine.sh build-windows build/bin/greetcard-render
tests/golden/check_render_tool.sh tests/windows/wine_render.sh tests/golden/cards.txt
tests/golden/check_render_tool.sh tests/windows/wine_render.sh tests/golden/scripts.txt
xvfb-run -a -s "-screen 0 1024x768x24" tests/windows/e2e_window_wine.sh build-windows
# A 192-DPI monitor (wine's LogPixels): the layout twice as large, Picture1
# greetcard-render --scale 2; and the layout redone for each DPI Windows
# announces (WM_DPICHANGED, which wine never sends itself).
xvfb-run -a -s "-screen 0 1800x1600x24" tests/windows/e2e_window_wine.sh build-windows 2
xvfb-run -a -s "-screen 0 1800x1600x24" tests/windows/window_dpi_wine.sh build-windows

echo "== The packing steps give the same bytes twice (.deb, Windows zip, site archive)"
tests/package/same_bytes.sh

if [[ -f fuzz/run.sh ]]; then
  echo "== Fuzzers"
  fuzz/run.sh
fi
