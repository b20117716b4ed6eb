#!/usr/bin/env bash
# The built web page (build-web/site) served by greetcard-serve, in headless
# Chromium (tests/serve/page_served.mjs).
#   tests/serve/page_served.sh [build/bin/greetcard-serve]
set -euo pipefail
cd "$(dirname "$0")/../.."
serve=${1:-build/bin/greetcard-serve}
[[ -f build-web/site/index.html ]] || { echo "no site: run scripts/build-web.sh" >&2; exit 1; }
work=$(mktemp -d)
"$serve" --port 0 --site build-web/site >"$work/out" 2>"$work/log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do grep -q '^listening' "$work/out" && break; sleep 0.1; done
url=$(sed -n 's#^listening on \(.*\)/$#\1#p' "$work/out")
[[ -n $url ]] || { cat "$work/log"; exit 1; }
timeout 300 node --experimental-websocket --no-warnings tests/serve/page_served.mjs "$url"
