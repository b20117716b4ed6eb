#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64, statically linked:
#   build-windows/bin/greetcard.exe          the window
#   build-windows/bin/greetcard-render.exe   cards from the command line
#   build-windows/greetcard-VERSION-windows-x86_64.zip
#                                            both, a README, the font's and libwebp's licences
# Installs the Debian packages it needs if they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libcli11-dev zip wine
# The text libraries and libwebp for mingw, from their pinned sources (once).
scripts/text-libs.sh windows

out=build-windows
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$out" ${JOBS:+-j "$JOBS"}
# strip writes a new time into the .exe header: the commit's, not now.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
SOURCE_DATE_EPOCH=$epoch x86_64-w64-mingw32-strip "$out/bin/greetcard.exe" "$out/bin/greetcard-render.exe"

# The package: Windows line ends for the text files (zip -l), the version
# in its name and README, times from SOURCE_DATE_EPOCH (default: the
# commit's), members in a fixed order: the same build gives the same bytes.
version=$(sed -n 's/^#define GREETCARD_VERSION "\(.*\)"$/\1/p' "$out/generated/greetcard_version.h")
zip_name=greetcard-$version-windows-x86_64.zip
folder=greetcard-$version
pack=$out/package
rm -rf "$pack" "$out"/greetcard-*windows*.zip
mkdir -p "$pack/$folder"
cp "$out/bin/greetcard.exe" "$out/bin/greetcard-render.exe" "$pack/$folder/"
title="greetcard $version for Windows"
{ echo "$title"; echo "${title//?/=}"; tail -n +3 win32/README.txt; } >"$pack/$folder/README.txt"
cp assets/DejaVuSans-LICENSE.txt "$pack/$folder/FONT-LICENSE.txt"
# greetcard-render.exe holds libwebp, whose licence goes with it.
cp build-deps/windows/share/licenses/libwebp/COPYING "$pack/$folder/LIBWEBP-LICENSE.txt"
chmod 0644 "$pack/$folder"/*
chmod 0755 "$pack/$folder"
find "$pack" -exec touch -h -d "@$epoch" {} +
# zip writes local times; UTC makes them the same on every machine.
(cd "$pack" && TZ=UTC zip -q -X -D "../$zip_name" "$folder"/greetcard.exe "$folder"/greetcard-render.exe &&
  TZ=UTC zip -q -X -D -l "../$zip_name" "$folder"/FONT-LICENSE.txt "$folder"/LIBWEBP-LICENSE.txt \
    "$folder"/README.txt)
echo "Built $out/bin/greetcard.exe, $out/bin/greetcard-render.exe and $out/$zip_name"
