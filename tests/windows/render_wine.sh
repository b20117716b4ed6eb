#!/usr/bin/env bash
# greetcard-render.exe under wine, against the native Linux renderer: the
# same bytes for the same names (cards, pages, animations), the same options
# and exit codes, Windows paths and names files, Ctrl+C, atomic writes.
# Usage: render_wine.sh BUILD_WINDOWS_DIR NATIVE_GREETCARD_RENDER
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
bin=$(readlink -f "$1")/bin
native=$(readlink -f "$2")
source "$here/wine_env.sh" "$1"
exe=$bin/greetcard-render.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# status COMMAND...: the exit status, whatever it is.
status() { local s=0; "$@" >/dev/null 2>"$work/err" || s=$?; echo "$s"; }

# Names whose pictures take different brushes, the empty-looking edge
# cases and the longest name.
names=("ana" "b c" "zala novak" "a" "  lead and trail  " "mojca" "peter klep" "x" "tine" "maja pavlin"
       "$(printf 'z%.0s' {1..100})")
printf '%s\n' "${names[@]}" > "$work/names.txt"

# 1. The same bytes as the native build, BMP and PNG, with threads.
for format in bmp png; do
  "$native" --names "$work/names.txt" -d "$work/native-$format" --format "$format" -q
  run_wine "$exe" --names "$(winpath "$work/names.txt")" -d "$(winpath "$work/wine-$format")" -j 2 \
    --format "$format" -q || fail "wine batch ($format) failed"
  diff -r "$work/native-$format" "$work/wine-$format" >/dev/null ||
    fail "$format cards differ from the native ones: $(diff -rq "$work/native-$format" "$work/wine-$format" | head -3)"
  [[ $(ls "$work/wine-$format" | wc -l) -eq ${#names[@]} ]] || fail "not every $format card was written"
done
# One card with -o and a forward-slash path.
run_wine "$exe" "ana" -o "$(winpath "$work")/one.bmp" || fail "-o failed"
cmp -s "$work/one.bmp" "$work/native-bmp/ana.bmp" || fail "-o card differs"
run_wine "$exe" "ana" -o "Z:${work}/slash.png" || fail "-o with forward slashes failed"
cmp -s "$work/slash.png" "$work/native-png/ana.png" || fail "forward-slash card differs"

# The card drawn larger and the printed page: the same bytes too.
"$native" "ana" --scale 2 -o "$work/native-big.png"
run_wine "$exe" "ana" --scale 2 -o "$(winpath "$work")/big.png" || fail "--scale failed"
cmp -s "$work/big.png" "$work/native-big.png" || fail "--scale 2 card differs"
"$native" "ana" --print a6 -o "$work/native.pdf"
run_wine "$exe" "ana" --print a6 -o "$(winpath "$work")/page.pdf" || fail "--print failed"
cmp -s "$work/page.pdf" "$work/native.pdf" || fail "--print a6 page differs"

# The animation (libwebp built from its pinned source): the same bytes too.
"$native" "ana" --animate --duration 3 --fps 10 -o "$work/native.webp"
run_wine "$exe" "ana" --animate --duration 3 --fps 10 -o "$(winpath "$work")/anim.webp" || fail "--animate failed"
cmp -s "$work/anim.webp" "$work/native.webp" || fail "--animate animation differs"

# 2. --info prints the same parameters.
[[ $(run_wine "$exe" --info "zala novak" | tr -d '\r') == $("$native" --info "zala novak") ]] || fail "--info differs"

# 3. Exit codes as on Linux.
# @OUT@ stands for a card path in the program's own form.
for row in "2026 -o @OUT@|1" "--names|2" "|2" "ana|2" "ana -o x.gif|2" "--version|0"; do
  IFS='|' read -r a want <<<"$row"
  # shellcheck disable=SC2086
  got=$(status run_wine "$exe" ${a//@OUT@/$(winpath "$work/x.bmp")})
  [[ $got == "$want" ]] || fail "greetcard-render.exe $a: status $got, expected $want"
  # shellcheck disable=SC2086
  got=$(status "$native" ${a//@OUT@/$work/x.bmp})
  [[ $got == "$want" ]] || fail "native greetcard-render $a: status $got, expected $want"
done

# 4. A names file from Windows (UTF-8 byte-order mark, CRLF, a bad line)
#    into a folder with a non-ASCII name, backslashes in both paths.
printf '\xef\xbb\xbfana\r\nb c\r\n2026\r\n\r\n' > "$work/windows names.txt"
folder="$work/čestitke šž"
s=$(status run_wine "$exe" --names "$(winpath "$work/windows names.txt")" -d "$(winpath "$folder")" -q)
[[ $s == 1 ]] || fail "a names file with an invalid line gave status $s, expected 1"
grep -q 'line 3' "$work/err" || fail "the invalid line was not reported: $(cat "$work/err")"
[[ $(ls "$folder" | tr '\n' ' ') == "ana.bmp b_c.bmp " ]] || fail "unexpected cards: $(ls "$folder")"
cmp -s "$folder/b_c.bmp" "$work/native-bmp/b_c.bmp" || fail "card from a CRLF file differs"

# 5. Writing where it cannot: status 1, the system's reason, no file left.
s=$(status run_wine "$exe" "ana" -o "$(winpath "$work/missing/folder/ana.bmp")")
[[ $s == 1 ]] || fail "write into a missing folder gave status $s"
grep -qi 'cannot write' "$work/err" || fail "no reason given: $(cat "$work/err")"
[[ ! -e $work/missing ]] || fail "something was created"

# 6. Ctrl+C (wine turns SIGINT into the console's Ctrl+C) finishes the
#    cards in hand: status 130, only whole cards, no temporary files.
for a in {a..z}; do echo "$a a"; echo "$a b"; done > "$work/many.txt"
cards=$work/interrupted
wine "$exe" --names "$(winpath "$work/many.txt")" -d "$(winpath "$cards")" -j 2 >/dev/null 2>"$work/int-err" &
pid=$!
for ((k = 0; k < 1200; ++k)); do
  compgen -G "$cards/*.bmp" >/dev/null && break
  sleep 0.1
done
compgen -G "$cards/*.bmp" >/dev/null || fail "no card appeared before the interrupt"
kill -INT "$pid"
s=0; wait "$pid" || s=$?
[[ $s == 130 ]] || fail "interrupted batch: status $s, expected 130 ($(cat "$work/int-err"))"
grep -q interrupted "$work/int-err" || fail "the interrupt was not reported"
n=0
card_size=$(stat -c %s "$work/native-bmp/ana.bmp")
for f in "$cards"/*; do
  # No temporary file remains, and every card is whole.
  [[ $(basename "$f") =~ ^[a-z]_[ab]\.bmp$ ]] || fail "not a card: $f"
  [[ $(stat -c %s "$f") == "$card_size" ]] || fail "incomplete card $f"
  n=$((n + 1))
done
((n < 52)) || fail "the interrupt stopped nothing"
echo "render under wine: ok ($n of 52 cards before Ctrl+C)"
