#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64, statically linked:
#   build-windows/bin/greetcard.exe          the window
#   build-windows/bin/greetcard-render.exe   cards from the command line
#   build-windows/greetcard-windows.zip      both, a README and the font licence
# Installs the Debian packages it needs if they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libcli11-dev zip wine

out=build-windows
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$out" ${JOBS:+-j "$JOBS"}
x86_64-w64-mingw32-strip "$out/bin/greetcard.exe" "$out/bin/greetcard-render.exe"

# The package: Windows line ends for the text files (zip -l).
pack=$out/package
rm -rf "$pack" "$out/greetcard-windows.zip"
mkdir -p "$pack/greetcard"
cp "$out/bin/greetcard.exe" "$out/bin/greetcard-render.exe" "$pack/greetcard/"
cp win32/README.txt "$pack/greetcard/README.txt"
cp assets/DejaVuSans-LICENSE.txt "$pack/greetcard/FONT-LICENSE.txt"
(cd "$pack" && zip -q -X ../greetcard-windows.zip greetcard/*.exe && zip -q -X -l ../greetcard-windows.zip greetcard/*.txt)
echo "Built $out/bin/greetcard.exe, $out/bin/greetcard-render.exe and $out/greetcard-windows.zip"
