#!/usr/bin/env bash
# Lighthouse (pinned by tests/web/lighthouse/package-lock.json) against the
# built site served on 127.0.0.1, with the mobile and the desktop presets,
# in the system Chromium. Accessibility, best practices and SEO must be 100
# in both: these do not depend on the machine's speed. The performance
# score and its metrics are printed as measured (a quiet CPU for those).
#   tests/web/lighthouse.sh [--runs N] [--preset mobile|desktop] [--query '?name=...']
#                           [--site DIR] [--keep DIR]
# --runs: each preset N times (default 1); --preset: that one alone;
# --query: the page opened with it (a card's link); --site: another build of
# the site (to compare two in turn); --keep: the JSON reports are kept.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
site=$root/build-web/site

runs=1 query="" keep="" presets=(mobile desktop)
while (($#)); do
  case $1 in
    --runs) runs=$2; shift ;;
    --preset) presets=("$2"); shift ;;
    --site) site=$(realpath -m "$2"); shift ;;
    --query) query=$2; shift ;;
    --keep) keep=$(realpath -m "$2"); shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[[ -f $site/index.html ]] || { echo "no site in $site: run scripts/build-web.sh" >&2; exit 1; }

scripts/install-missing.sh nodejs chromium
# The node here brings its npm; Debian's own node has it as a package.
command -v npm >/dev/null || scripts/install-missing.sh npm
lh=tests/web/lighthouse
want=$(node -p "require('./$lh/package.json').dependencies.lighthouse")
have=$(node -p "try { require('./$lh/node_modules/lighthouse/package.json').version } catch { '' }")
if [[ $have != "$want" ]]; then
  (cd "$lh" && npm ci --no-audit --no-fund --loglevel=error)
fi

work=$(mktemp -d)
server=""
cleanup() {
  if [[ -n $server ]]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || { cat "$work/server.log"; exit 1; }
url="http://127.0.0.1:$port/index.html$query"

# Lighthouse starts the system Chromium itself (CHROME_PATH), with a fresh
# profile each run, and never downloads a browser.
export CHROME_PATH=/usr/bin/chromium
reports=()
for ((r = 1; r <= runs; ++r)); do
  for preset in "${presets[@]}"; do
    out="$work/$preset-$r.json"
    args=()
    [[ $preset == desktop ]] && args+=(--preset=desktop)
    timeout 300 "$lh/node_modules/.bin/lighthouse" "$url" "${args[@]}" --quiet \
      --only-categories=performance,accessibility,best-practices,seo \
      --chrome-flags="--headless=new --no-sandbox --disable-gpu --no-first-run --disable-background-networking --disable-component-update --disable-sync --disable-default-apps --disable-extensions" \
      --output=json --output-path="$out"
    reports+=("$preset:$out")
  done
done
[[ -n $keep ]] && { mkdir -p "$keep"; cp "$work"/*.json "$keep/"; }
echo "Lighthouse $want, $url"
node tests/web/lighthouse_report.mjs "${reports[@]}"
