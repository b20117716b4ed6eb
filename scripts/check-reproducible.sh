#!/usr/bin/env bash
# Builds the release twice from the commit checked out, in two fresh clones
# in different folders, and compares the artifacts byte for byte.
#   scripts/check-reproducible.sh [WORK_DIR]   (default: a new temporary folder)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
commit=$(git rev-parse HEAD)
work=$(readlink -m "${1:-$(mktemp -d)}")
mkdir -p "$work"
for run in first second-run-elsewhere; do
  rm -rf "${work:?}/$run"
  git clone -q --no-local "$repo" "$work/$run"
  git -C "$work/$run" checkout -q "$commit"
  (cd "$work/$run" && scripts/release.sh) >"$work/$run.log" 2>&1 ||
    { echo "scripts/release.sh failed in $work/$run; see $work/$run.log" >&2; exit 1; }
done
echo "first run:";  cat "$work/first/dist/SHA256SUMS"
echo "second run:"; cat "$work/second-run-elsewhere/dist/SHA256SUMS"
if cmp -s "$work/first/dist/SHA256SUMS" "$work/second-run-elsewhere/dist/SHA256SUMS"; then
  echo "Reproducible: every artifact has the same bytes ($commit)"
else
  echo "Not reproducible: the artifacts differ" >&2
  exit 1
fi
