#!/usr/bin/env bash
# Captions in several scripts come out the same whatever the environment
# asks of the text libraries: shaped_caption_digest run as it is, and again
# in a fresh process that sets FREETYPE_PROPERTIES, HB_OPTIONS,
# HB_SHAPER_LIST, LANG and LC_ALL to odd values before it draws.
#   shaping_environment.sh PROGRAM FONT_FOLDER
set -euo pipefail
program=$1 fonts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

normal=$("$program" "$fonts") || fail "the program failed"
[[ $normal =~ ^[0-9a-f]{64}$ ]] || fail "no digest: $normal"

# A Turkish locale of our own (the machine may have none installed).
locales=$work/locales
mkdir -p "$locales"
localedef -i tr_TR -f UTF-8 "$locales/tr_TR.UTF-8" 2>"$work/localedef" ||
  fail "could not make a Turkish locale: $(cat "$work/localedef")"
odd=$(env -u FREETYPE_PROPERTIES -u HB_OPTIONS LOCPATH="$locales" "$program" "$fonts" --odd-environment 2>"$work/err") ||
  fail "the program failed: $(cat "$work/err")"
grep -qx 'locale: tr_TR.UTF-8' "$work/err" || fail "the Turkish locale was not in effect: $(cat "$work/err")"
[[ $odd == "$normal" ]] || fail "the environment changed the captions: $odd instead of $normal"
echo "the same captions ($normal) with FREETYPE_PROPERTIES, HB_OPTIONS, HB_SHAPER_LIST and a Turkish locale"
