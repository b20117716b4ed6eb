#!/usr/bin/env bash
# The card at the screen's density against the card, on the page and in the
# Qt window, one name per brush mode:
#   bench/density_bench.sh [runs] [NAME...]
# The page: headless Chromium at deviceScaleFactor 1 and 2 in turn
# (bench/density_page.mjs, against build-web/site served on 127.0.0.1). The
# window: build/bin/window_card_time under Xvfb with QT_SCALE_FACTOR 1 and
# 2 in turn, a process each, per name. Both print the medians of `runs`
# (default 3) and the ratio 2x / 1x (the page's run by run).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
shift || true
# The first name of each brush mode 1 to 18 (bench/scale_bench.cpp's).
names=("$@")
((${#names[@]})) || names=(e ah c l u au an b ac h x k d a i t f y)
[[ -f build-web/site/index.html ]] || { echo "no site: run scripts/build-web.sh" >&2; exit 1; }
[[ -x build/bin/window_card_time ]] || { echo "no build/bin/window_card_time: run scripts/build.sh" >&2; exit 1; }

work=$(mktemp -d)
server=""
cleanup() {
  if [[ -n $server ]]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
python3 -u -m http.server 0 --bind 127.0.0.1 --directory build-web/site >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || { cat "$work/server.log"; exit 1; }

echo "The page (Chromium, deviceScaleFactor 1 and 2 in turn, $runs runs, medians):"
node --experimental-websocket --no-warnings bench/density_page.mjs --url "http://127.0.0.1:$port/" \
  --runs "$runs" "${names[@]}"

echo
echo "The Qt window (Xvfb, QT_SCALE_FACTOR 1 and 2 in turn, $runs runs, medians):"
echo "| name | 1x ms | 2x ms | 2x / 1x |"
echo "|---|---:|---:|---:|"
window_ms() {  # scale name
  QT_SCALE_FACTOR=$1 xvfb-run -a -s "-screen 0 1600x1400x24" build/bin/window_card_time --runs 1 "$2" 2>/dev/null |
    cut -f1
}
for name in "${names[@]}"; do
  one=() two=()
  for ((r = 0; r < runs; ++r)); do
    one+=("$(window_ms 1 "$name")")
    two+=("$(window_ms 2 "$name")")
  done
  python3 - "$name" "${one[*]}" "${two[*]}" <<'PY'
import statistics, sys
name, one, two = sys.argv[1], [float(v) for v in sys.argv[2].split()], [float(v) for v in sys.argv[3].split()]
a, b = statistics.median(one), statistics.median(two)
print(f"| {name} | {a:.0f} | {b:.0f} | {b / a:.2f} |")
PY
done
