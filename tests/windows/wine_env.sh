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
# wine PROGRAM ARGS..., once more if wine gives a status that is none of the
# programs' own (0 done, 1 bad input, 2 usage, 130 interrupted): wine failed
# to start the program or lost its server. Says so on stderr either way, so a
# run that needed it shows in the log.
run_wine() {
  local s=0
  wine "$@" || s=$?
  case $s in
    0 | 1 | 2 | 130) return "$s" ;;
  esac
  echo "note: wine $(basename "$1") gave status $s, not one of the program's; running it again" >&2
  s=0
  wine "$@" || s=$?
  ((s == 0)) || echo "note: wine $(basename "$1"), run again: status $s" >&2
  return "$s"
}
