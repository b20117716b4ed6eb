#!/usr/bin/env bash
# greetcard-render.exe under wine, called like the native tool (Linux
# absolute paths work: wine resolves them on drive Z:), so the golden
# checker can run it. The build is build-windows/ beside tests/, or
# $GREETCARD_WINDOWS_BUILD.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
dir=${GREETCARD_WINDOWS_BUILD:-$here/../../build-windows}
source "$here/wine_env.sh" "$dir"
run_wine "$(readlink -f "$dir")/bin/greetcard-render.exe" "$@"
