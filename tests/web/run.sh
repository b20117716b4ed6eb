#!/usr/bin/env bash
# Runs the web page's tests in headless Chromium against build-web/site/,
# served from 127.0.0.1. The expected BMP digests are the golden table's
# (tests/golden/cards.txt), for the names in tests/web/names.txt: one per
# brush mode. The last test stops the server: the page, once visited, works
# offline.
# The dense screens' test compares the canvas with greetcard-render --scale.
#   tests/web/run.sh [--measure [--runs N]] [--screenshot FILE] [--phone-screenshot FILE]
#                    [--only REGEX]   (the tests whose titles match)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
site=$root/build-web/site
render=$root/build/bin/greetcard-render
[[ -f $site/index.html ]] || { echo "no site: run scripts/build-web.sh" >&2; exit 1; }
[[ -x $render ]] || { echo "no $render: run scripts/build.sh" >&2; exit 1; }

extra=()
while (($#)); do
  case $1 in
    --measure)
      # The native card twice: as built (the widest vectors this processor
      # has) and at WebAssembly's width, SSE2's two doubles.
      cmake -S . -B build-baseline -G Ninja -DCMAKE_BUILD_TYPE=Release -DGREETCARD_GUI=OFF \
        -DGREETCARD_BASELINE_LANES=ON >/dev/null
      cmake --build build-baseline --target card_time >/dev/null
      extra+=(--measure "$root/build/bin/card_time" --baseline "$root/build-baseline/bin/card_time"
              --info "$render") ;;
    --screenshot) extra+=(--screenshot "$(realpath -m "$2")"); shift ;;
    --phone-screenshot) extra+=(--phone-screenshot "$(realpath -m "$2")"); shift ;;
    --runs) extra+=(--runs "$2"); shift ;;
    --only) extra+=(--only "$2"); shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

work=$(mktemp -d)
server=""
cleanup() {
  # The server ends by our signal, or already did by the offline test's:
  # its status is not the tests'.
  if [[ -n $server ]]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Each name's line of the golden table, in the order of names.txt.
awk 'NR == FNR { want[$0] = ++n; next }
     /^[0-9a-f]+ "/ { name = substr($0, 67, length($0) - 67)
                          if (name in want) line[want[name]] = $0 }
     END { for (k = 1; k <= n; k++) {
             if (!(k in line)) { print "a name of tests/web/names.txt is not in the golden table" > "/dev/stderr"; exit 1 }
             print line[k] } }' \
  tests/web/names.txt tests/golden/cards.txt >"$work/expected.txt"

# A card with another year in its caption, as the desktop renderer makes it.
"$render" -q "ana novak" --year 2026 -o "$work/year.bmp"
year_digest=$(sha256sum "$work/year.bmp" | cut -d' ' -f1)

# The cards of the dense screens' test: the card drawn 2 and 3 times larger
# (the rays' thin strokes and the caption; lines; radius-1 dots), and each
# card itself.
for card in "2 ana novak" "2 c" "3 ah"; do
  scale=${card%% *} name=${card#* }
  mkdir -p "$work/scaled/$scale" "$work/scaled/1"
  "$render" -q "$name" --scale "$scale" -o "$work/scaled/$scale/$name.bmp"
  "$render" -q "$name" -o "$work/scaled/1/$name.bmp"
done

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || { cat "$work/server.log"; exit 1; }

node --experimental-websocket --no-warnings tests/web/web_test.mjs \
  --url "http://127.0.0.1:$port/" --expected "$work/expected.txt" \
  --year-name "ana novak" --year 2026 --year-digest "$year_digest" --scaled "$work/scaled" \
  --server-pid "$server" "${extra[@]}"
