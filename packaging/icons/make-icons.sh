#!/usr/bin/env bash
# Makes the program's icons from a card of its own: the card for the name
# "greetcard", its tree of spheres cropped square, with rounded corners.
#   packaging/icons/make-icons.sh [path/to/greetcard-render]
# Writes greetcard-SIZE.png (the hicolor sizes) and greetcard.ico (the
# Windows programs' icon) beside this script. The results are committed; run
# this again only to change the icon. Needs ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
render=${1:-$here/../../build/bin/greetcard-render}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$render" "greetcard" -o "$work/card.png"
# The tree and the sky around it, above the caption.
convert "$work/card.png" -crop 330x330+75+130 +repage "$work/square.png"
convert -size 330x330 xc:none -fill white -draw "roundrectangle 0,0 329,329 40,40" "$work/mask.png"
convert "$work/square.png" "$work/mask.png" -alpha off -compose CopyOpacity -composite "$work/rounded.png"

# No dates or other metadata in the files: the same bytes on every run.
sizes=(16 22 24 32 48 64 128 256)
for s in "${sizes[@]}"; do
  convert "$work/rounded.png" -filter Lanczos -resize "${s}x$s" -strip \
    -define png:exclude-chunks=date,time "$here/greetcard-$s.png"
done
convert "$here"/greetcard-{16,24,32,48,64,256}.png "$here/greetcard.ico"
echo "Icons in $here: ${sizes[*]} and greetcard.ico"
