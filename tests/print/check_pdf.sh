#!/usr/bin/env bash
# The printed pages as other programs read them: qpdf finds the file sound,
# pdfinfo the paper's boxes, pdffonts the embedded DejaVu Sans subset with
# its Unicode map, pdftotext the caption as text.
#   check_pdf.sh GREETCARD_RENDER
set -euo pipefail
tool=$1
for program in qpdf pdfinfo pdffonts pdftotext; do
  command -v "$program" >/dev/null || { echo "$program is missing: scripts/setup.sh installs it" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# size, then trim width and height in points (rounded to 0.01)
while read -r size trim_w trim_h; do
  pdf="$work/$size.pdf"
  "$tool" "zoe lind" --print "$size" -o "$pdf"
  qpdf --check "$pdf" >"$work/qpdf.txt" 2>&1 || fail "$size: qpdf --check: $(cat "$work/qpdf.txt")"
  grep -q "No syntax or stream encoding errors" "$work/qpdf.txt" || fail "$size: qpdf found problems"
  pdfinfo -box "$pdf" >"$work/info.txt"
  grep -q "^Title: *zoe lind, I wish you a happy new year 2011" "$work/info.txt" || fail "$size: title"
  grep -qi "date" "$work/info.txt" && fail "$size: a date in the metadata"
  read -r _ x0 y0 x1 y1 < <(grep "^TrimBox:" "$work/info.txt")
  got=$(awk -v a="$x0" -v b="$y0" -v c="$x1" -v d="$y1" 'BEGIN { printf "%.2f %.2f", c - a, d - b }')
  [[ $got == "$trim_w $trim_h" ]] || fail "$size: trim box $got, expected $trim_w $trim_h"
  media=$(grep "^MediaBox:" "$work/info.txt" | cut -d: -f2 | xargs)
  bleed=$(grep "^BleedBox:" "$work/info.txt" | cut -d: -f2 | xargs)
  [[ $media == "$bleed" ]] || fail "$size: bleed box $bleed differs from media box $media"
  pdffonts "$pdf" | awk 'NR > 2' >"$work/fonts.txt"
  [[ $(wc -l <"$work/fonts.txt") -eq 1 ]] || fail "$size: expected one font: $(cat "$work/fonts.txt")"
  # name, type (2 words), encoding, emb sub uni
  read -r name _ _ _ emb sub uni _ <"$work/fonts.txt"
  [[ $name == [A-Z][A-Z][A-Z][A-Z][A-Z][A-Z]+DejaVuSans && $emb == yes && $sub == yes && $uni == yes ]] ||
    fail "$size: font $(cat "$work/fonts.txt")"
  text=$(pdftotext "$pdf" - | tr -s ' \n' ' ')
  [[ $text == *"zoe lind, I wish you a happy new year 2011 www.example.org"* ]] || fail "$size: text '$text'"
done <<'SIZES'
a6 419.53 297.64
a5 595.28 419.53
5x7 504.00 360.00
4x6 432.00 288.00
SIZES

# Names beyond a to z: one DejaVu Sans sets letter by letter is visible
# text; one it cannot (Arabic to be joined, Han it has no glyphs for) is
# painted on the picture as on the card, its text invisible over it.
"$tool" "$(printf 'Zo\xC3\xAB \xD0\x94\xD0\xB8\xD0\xBC\xD0\xB0')" --print a6 -o "$work/latin.pdf"
"$tool" "$(printf '\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF \xE6\x9D\x8E')" --print a6 -o "$work/arabic.pdf"
for f in latin arabic; do
  qpdf --check "$work/$f.pdf" >"$work/qpdf.txt" 2>&1 || fail "$f: qpdf --check: $(cat "$work/qpdf.txt")"
  qpdf --qdf --object-streams=disable "$work/$f.pdf" "$work/$f.qdf.pdf"
done
[[ $(pdftotext "$work/latin.pdf" - | tr -s ' \n' ' ') == *"$(printf '\xD0\x94\xD0\xB8\xD0\xBC\xD0\xB0'), I wish you"* ]] ||
  fail "a Cyrillic caption is not text: $(pdftotext "$work/latin.pdf" -)"
grep -aq " 3 Tr " "$work/latin.qdf.pdf" && fail "a Latin caption set invisibly"
grep -aq " 3 Tr " "$work/arabic.qdf.pdf" || fail "an Arabic and Han caption not set invisibly over its picture"

((failures == 0)) && echo "printed pages: 4 sizes and 2 scripts checked"
((failures == 0))
