#!/usr/bin/env bash
# Side-by-side crops of the page at deviceScaleFactor 2, before and after
# the card was drawn at the screen's density: the page of commit BEFORE
# (its index.html, page.js and style.css, on today's worker: the page of
# then asks for no density, so it gets the 700 x 525 card) against today's
# build-web/site, the card of "ana novak", each crop shown at twice its
# device pixels (each a 2 x 2 block), before on the left.
#   tools/density_crops.sh BEFORE [OUT_DIR]   (default docs/)
# Writes OUT_DIR/density-caption.png and OUT_DIR/density-strokes.png.
set -euo pipefail
cd "$(dirname "$0")/.."
before=${1:?usage: tools/density_crops.sh BEFORE [OUT_DIR]}
out=${2:-docs}
[[ -f build-web/site/index.html ]] || { echo "no site: run scripts/build-web.sh" >&2; exit 1; }
work=$(mktemp -d)
servers=()
cleanup() {
  for s in "${servers[@]}"; do kill "$s" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cp -r build-web/site "$work/after"
cp -r build-web/site "$work/before"
rm -f "$work/before/sw.js"  # no offline copy in the way
for f in index.html page.js style.css; do git show "$before:web/site/$f" >"$work/before/$f"; done
serve() {  # folder: serves it on 127.0.0.1, its port in $port
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >"$1.log" 2>&1 &
  servers+=($!)
  for _ in $(seq 100); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$1.log" | head -1)
    [[ -n $port ]] && return
    sleep 0.1
  done
  echo "no server for $1" >&2
  exit 1
}
serve "$work/before"
before_port=$port
serve "$work/after"
after_port=$port
cat >"$work/shots.mjs" <<'JS'
import {writeFileSync} from 'node:fs';
import {pathToFileURL} from 'node:url';
const [work, beforePort, afterPort, cdp] = process.argv.slice(2);
const {Browser} = await import(pathToFileURL(cdp).href);
const browser = await Browser.launch('/usr/bin/chromium');
const page = await browser.newPage();
await page.send('Page.enable');
await page.send('Emulation.setDeviceMetricsOverride', {width: 760, height: 860, deviceScaleFactor: 2, mobile: false});
for (const [name, port] of [['before', beforePort], ['after', afterPort]]) {
  await page.navigate(`http://127.0.0.1:${port}/index.html?name=ana+novak`);
  await page.waitFor(`!document.getElementById('repeat').disabled &&
    document.getElementById('card').getAttribute('aria-busy') === 'false'`, 120000, 50);
  await page.eval('document.activeElement.blur()');
  const r = await page.eval(`(() => { const b = document.getElementById('card').getBoundingClientRect();
    return [b.left, b.top]; })()`);
  const shot = await page.send('Page.captureScreenshot', {format: 'png'});
  writeFileSync(`${work}/${name}.png`, Buffer.from(shot.data, 'base64'));
  writeFileSync(`${work}/${name}.at`, `${Math.round(2 * r[0])} ${Math.round(2 * r[1])}\n`);
}
await browser.close();
JS
node --experimental-websocket --no-warnings "$work/shots.mjs" "$work" "$before_port" "$after_port" \
  "$PWD/tests/web/cdp.mjs"
# crop NAME X Y W H (in the card's pixels) -> the region's device pixels, enlarged 2 x 2.
crop() {
  read -r left top <"$work/$1.at"
  convert "$work/$1.png" -crop "$((2 * $4))x$((2 * $5))+$((left + 2 * $2))+$((top + 2 * $3))" +repage \
    -scale 200% "$work/$1-$6.png"
}
side_by_side() {  # X Y W H TAG
  crop before "$@"
  crop after "$@"
  convert "$work/before-$5.png" "$work/after-$5.png" -background '#111' -splice 8x0 +append -chop 8x0 \
    -define png:exclude-chunks=date,time "$out/density-$5.png"
}
side_by_side 6 489 176 24 caption
side_by_side 40 290 90 56 strokes
echo "Wrote $out/density-caption.png and $out/density-strokes.png"
