#!/usr/bin/env bash
# The Windows programs' version: --version under wine prints the release's,
# and each .exe carries an icon and a version resource with the same number.
# Usage: version_wine.sh BUILD_WINDOWS_DIR
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
bin=$(readlink -f "$1")/bin
version=$(sed -n 's/^#define GREETCARD_VERSION "\(.*\)"$/\1/p' "$1/generated/greetcard_version.h")
[[ -n $version ]] || { echo "FAIL: no version in $1/generated/greetcard_version.h" >&2; exit 1; }
source "$here/wine_env.sh" "$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

for program in greetcard greetcard-render; do
  exe=$bin/$program.exe
  said=$(run_wine "$exe" --version | tr -d '\r') || fail "$program.exe --version failed"
  [[ $said == "$program $version" ]] || fail "$program.exe --version said '$said'"
  # The resource section holds the icon and the VERSIONINFO, whose strings
  # are UTF-16.
  x86_64-w64-mingw32-objdump -h "$exe" | grep -q ' \.rsrc ' || fail "$program.exe has no resources"
  strings -el "$exe" >"$bin/$program.strings"
  for value in "FileVersion" "$version" "ProductName" "$program.exe"; do
    grep -qxF -- "$value" "$bin/$program.strings" || fail "$program.exe: no '$value' in its version resource"
  done
  rm -f "$bin/$program.strings"
  # The icon's images are stored as they are in the .ico: its last image's
  # last bytes (the 256-pixel PNG's end) must be in the program.
  hex() { od -An -v -tx1 | tr -d ' \n'; }
  hex <"$exe" | grep -qF "$(tail -c 64 "$here/../../packaging/icons/greetcard.ico" | hex)" ||
    fail "$program.exe does not hold the icon"
done
echo "Windows versions: ok ($version)"
