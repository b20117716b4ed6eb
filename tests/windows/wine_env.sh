# Sourced by the Windows tests: one quiet wine prefix under the build folder,
# made once (about 10 s on a quiet machine).
# Usage: source wine_env.sh BUILD_WINDOWS_DIR
export WINEPREFIX=${WINEPREFIX:-$(readlink -f "$1")/wine-prefix}
export WINEDEBUG=-all
# No downloads of .NET or HTML engines into the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
# A Windows path for a Linux one (wine maps / to drive Z:).
winpath() { local p; p=$(readlink -m "$1"); echo "Z:${p//\//\\}"; }
