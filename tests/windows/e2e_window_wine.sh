#!/usr/bin/env bash
# End to end: greetcard.exe under wine in an X server, driven like a person
# would with xdotool. Usage: e2e_window_wine.sh BUILD_WINDOWS_DIR [SCALE]
# (needs DISPLAY; test.sh runs it under xvfb-run). Waits on conditions with
# timeouts, never on bare sleeps. With SCALE (2, ...) the monitor has
# 96 x SCALE DPI (wine's LogPixels, in a prefix of its own): the layout is
# SCALE times larger, Picture1 shows greetcard-render NAME --scale SCALE
# (the native one, given as NATIVE_RENDER or build/bin/greetcard-render),
# and the save is still the card itself.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
bin=$(readlink -f "$1")/bin
ratio=${2:-1}
if ((ratio > 1)); then
  export WINEPREFIX=$(readlink -f "$1")/wine-prefix-$((96 * ratio))dpi
  render=${NATIVE_RENDER:-$here/../../build/bin/greetcard-render}
  [[ -x $render ]] || { echo "no $render to draw the card larger" >&2; exit 1; }
fi
source "$here/wine_env.sh" "$1"
if ((ratio > 1)); then
  # The DPI wine gives every monitor: the user's LogPixels (what winecfg's
  # screen resolution sets), and where older wine versions read it.
  for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    wine reg add "$key" /v LogPixels /t REG_DWORD /d $((96 * ratio)) /f >/dev/null 2>&1
  done
  wineserver -w
fi
work=$(mktemp -d)
saves=$WINEPREFIX/drive_c/wimgx
pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$work" "$saves"
}
trap cleanup EXIT
rm -rf "$saves"

fail() { echo "FAIL: $*" >&2; exit 1; }
wait_until() {
  local limit=$(( $1 * 10 )); shift
  for ((k = 0; k < limit; ++k)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The prompt and the message boxes carry the application's title.
dialog_id() { xdotool search --onlyvisible --name '^greetcard$' 2>/dev/null | head -n1; }
dialog_open() { [[ -n $(dialog_id) ]]; }
dialog_other_than() { local p; p=$(dialog_id); [[ -n $p && $p != "$1" ]]; }
dialog_closed() { ! dialog_open; }

shot() { import -window root "$1"; }
# crop SRC W H X Y DST, in the layout's pixels (at 96 DPI).
crop() { convert "$1" -crop "$((ratio * $2))x$((ratio * $3))+$((wx + ratio * $4))+$((wy + ratio * $5))" +repage "$6"; }
differ() { compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true; }
click() { xdotool mousemove $((wx + ratio * $1)) $((wy + ratio * $2)) click 1 mousemove $((wx + ratio * 750)) $((wy + ratio * 655)); }
type_name() {
  xdotool windowfocus --sync "$(dialog_id)" 2>/dev/null || true
  xdotool type --delay 20 -- "$1"
  xdotool key Return
}
running() { kill -0 "$pid" 2>/dev/null; }

# Done: the "*" mark is printed at the top left of the window's own
# surface as the last step of a picture, and "save" is enabled again.
star_shown() {
  shot "$work/now.png"
  crop "$work/now.png" 12 18 0 0 "$work/star.png"
  [[ $(convert "$work/star.png" -fill black +opaque white -format '%[fx:mean>0]' info:) == 1 ]]
}
save_enabled() {
  shot "$work/now.png"
  crop "$work/now.png" 113 17 616 600 "$work/save_now.png"
  [[ $(differ "$work/save_now.png" "$work/save_disabled.png") != 0 ]]
}
finished() { star_shown && save_enabled; }

# A wine server still up from a program run without a display (the
# renderer's tests just before) would take this one in too, onto a desktop
# with no display: its windows never appear. Wait for it to end.
wineserver -w
(cd "$work" && exec wine "$bin/greetcard.exe") & pid=$!

wait_until 60 dialog_open || fail "the name prompt did not open"
main=$(xdotool search --sync --onlyvisible --name '^Form1$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$main")"
# The X window holds the frame wine draws: the client area is the 764 x 665
# (times the scale) at its bottom, centred across.
cw=$((ratio * 764)) ch=$((ratio * 665))
(( WIDTH >= cw && HEIGHT >= ch )) || fail "window ${WIDTH}x$HEIGHT too small for ${cw}x$ch"
border=$(( (WIDTH - cw) / 2 ))
wx=$((X + border)) wy=$((Y + HEIGHT - ch - border))
shot "$work/start.png"
crop "$work/start.png" 700 525 32 24 "$work/black.png"
[[ $(convert "$work/black.png" -format '%[fx:maxima]' info:) == 0 ]] || fail "the window is not black behind the prompt"
crop "$work/start.png" 113 17 616 600 "$work/save_disabled.png"

# A rejected name: the prompt opens again.
first=$(dialog_id)
type_name "2026"
wait_until 10 dialog_other_than "$first" || fail "no new prompt after a rejected name"

# A valid name: the picture is built, then the "*" shows and the buttons
# come back.
type_name "ana novak"
wait_until 10 dialog_closed || fail "prompt stayed open after a valid name"
wait_until 180 finished || fail "the picture never finished"

# Save: a BMP in C:\wimgx, the golden card of the name byte for byte
# (tests/golden/cards.txt).
shot "$work/first.png"
crop "$work/first.png" 700 525 32 24 "$work/picture_first.png"
click 672 608
saved() { compgen -G "$saves/T*.bmp" >/dev/null; }
wait_until 30 saved || fail "no file saved"
wait_until 30 save_enabled || fail "save did not finish"
mapfile -t files < <(find "$saves" -mindepth 1)
[[ ${#files[@]} -eq 1 && $(basename "${files[0]}") =~ ^T[0-9]{14}\.bmp$ ]] || fail "unexpected files: ${files[*]}"
golden=$(sed -n 's/^\([0-9a-f]\{64\}\) "ana novak"\r\{0,1\}$/\1/p' "$here/../golden/cards.txt")
[[ -n $golden ]] || fail "no golden card for the name"
[[ $(sha256sum < "${files[0]}" | cut -d' ' -f1) == "$golden" ]] || fail "the saved file is not the golden card of the name"
if ((ratio == 1)); then
  [[ $(differ "${files[0]}" "$work/picture_first.png") == 0 ]] || fail "the window does not show the saved picture"
else
  "$render" -q "ana novak" --scale "$ratio" -o "$work/scaled.png"
  [[ $(differ "$work/scaled.png" "$work/picture_first.png") == 0 ]] ||
    fail "the window does not show greetcard-render --scale $ratio"
fi

# A save that cannot be written: the error is shown, the window lives on.
rm -rf "$saves"
echo "not a folder" > "$saves"
before=$(dialog_id || true)
click 672 608
wait_until 30 dialog_open || fail "no message for a failed save"
xdotool key --window "$(dialog_id)" Return 2>/dev/null || xdotool key Return
wait_until 10 dialog_closed || fail "the message did not close"
running || fail "the program ended after a failed save"
wait_until 10 save_enabled || fail "the window does not respond after a failed save"
rm -f "$saves"

# Repeat with the same name: the same picture.
click 692 584
wait_until 10 dialog_open || fail "repeat did not ask for a name"
type_name "ana novak"
wait_until 10 dialog_closed || fail "prompt stayed open"
wait_until 180 finished || fail "the repeated picture never finished"
shot "$work/second.png"
crop "$work/second.png" 700 525 32 24 "$work/picture_second.png"
[[ $(differ "$work/picture_first.png" "$work/picture_second.png") == 0 ]] || fail "repeat gave another picture"

# Exit while a picture is being built: the program ends at once, status 0.
click 692 584
wait_until 10 dialog_open || fail "repeat did not ask for a name"
type_name "exit during the picture"
wait_until 10 dialog_closed || fail "prompt stayed open"
click 712 632
wait_until 10 eval '! running' || fail "exit did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[[ $status -eq 0 ]] || fail "exit status $status"
echo "e2e window under wine: ok"
