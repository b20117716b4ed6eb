#!/usr/bin/env bash
# Makes a card and its animation, then has headless Chromium play the
# animation: play_card.sh GREETCARD_RENDER NODE PLAY_IN_CHROMIUM_MJS
set -euo pipefail
render=$1 node=$2 script=$3
work=$(mktemp -d /tmp/greetcard-browser-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$render" "ana novak" -o "$work/card.bmp"
"$render" "ana novak" --animate -o "$work/card.webp"
set +e
"$node" --experimental-websocket --no-warnings "$script" "$work/card.webp" "$work/card.bmp"
status=$?
set -e
exit $status
