#!/usr/bin/env bash
# The text libraries' smoke program (smoke.cpp) on one target must print the
# line of expected.txt, which every target prints. Natively it also runs
# where the environment asks the libraries to behave otherwise (FreeType's
# interpreter version 35, HarfBuzz's Uniscribe-compatible mode, a Turkish
# locale), which must change nothing.
#   check.sh native PROGRAM       (ctest)
#   check.sh wine PROGRAM.exe     (scripts/test.sh, after scripts/build-windows.sh)
#   check.sh node PROGRAM.js      (scripts/test.sh, after scripts/build-web.sh)
# FONTS (default build-deps/fonts) is the folder of scripts/text-libs.sh's fonts.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
root=$(readlink -f "$here/../..")
kind=${1:-} program=$(readlink -f "${2:-}")
fonts=${FONTS:-$root/build-deps/fonts}
latin=$root/assets/DejaVuSans.ttf
devanagari=$fonts/NotoSansDevanagari-Regular.ttf
expected=$(<"$here/expected.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -f $devanagari ]] || fail "no $devanagari: run scripts/text-libs.sh first"

case $kind in
  native) run() { "$program" "$latin" "$devanagari"; } ;;
  wine)
    # The wine prefix of the Windows build tree the program is in.
    source "$root/tests/windows/wine_env.sh" "$(dirname "$(dirname "$program")")"
    run() { run_wine "$program" "$(winpath "$latin")" "$(winpath "$devanagari")" | tr -d '\r'; } ;;
  node) run() { node "$program" "$latin" "$devanagari"; } ;;
  *) echo "usage: check.sh native|wine|node PROGRAM" >&2; exit 2 ;;
esac

got=$(run 2>"$work/err") || fail "$kind: the program failed: $(cat "$work/err")"
[[ $got == "$expected" ]] ||
  fail "$kind: the text libraries gave"$'\n'"  $got"$'\n'"instead of"$'\n'"  $expected"
echo "$kind: $got"
[[ $kind == native ]] || exit 0

# A Turkish locale of our own (the machine may have none installed).
locales=$work/locales
mkdir -p "$locales"
localedef -i tr_TR -f UTF-8 "$locales/tr_TR.UTF-8" 2>"$work/localedef" ||
  fail "could not make a Turkish locale: $(cat "$work/localedef")"
got=$(LOCPATH=$locales LC_ALL=tr_TR.UTF-8 LANG=tr_TR.UTF-8 \
      FREETYPE_PROPERTIES="truetype:interpreter-version=35 autofitter:no-stem-darkening=0" \
      HB_OPTIONS=uniscribe-bug-compatible HB_SHAPER_LIST=fallback \
      "$program" "$latin" "$devanagari" 2>"$work/err") || fail "the program failed: $(cat "$work/err")"
grep -qx 'locale: tr_TR.UTF-8' "$work/err" || fail "the Turkish locale was not in effect: $(cat "$work/err")"
[[ $got == "$expected" ]] ||
  fail "the environment changed what the text libraries gave:"$'\n'"  $got"$'\n'"instead of"$'\n'"  $expected"
echo "native, Turkish locale, FREETYPE_PROPERTIES and HB_OPTIONS set: the same"
