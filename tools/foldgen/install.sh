#!/usr/bin/env bash
# Installs foldgen's one dependency, the npm package any-ascii at the version
# package-lock.json pins, into tools/foldgen/node_modules (git-ignored),
# unless that version is there already. Needs node and npm; the first time,
# the npm registry. The ctest fold_table_regenerates runs it first.
set -euo pipefail
cd "$(dirname "$0")"
command -v npm >/dev/null || { echo "npm is missing (scripts/setup.sh installs it)" >&2; exit 1; }
want=$(node -p "require('./package-lock.json').packages['node_modules/any-ascii'].version")
have=$(node -p "try { require('./node_modules/any-ascii/package.json').version } catch { '' }")
if [[ $have != "$want" ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
