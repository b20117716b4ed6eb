#!/usr/bin/env bash
# Card time of the Windows renderer under wine against the native Linux
# renderer, for the same names in one run.
#
#   bench/wine_bench.sh [build] [build-windows] [runs]
#
# Renders the same 12 names with -j 1 on each side (best of `runs` wall
# times, default 3), checks the cards are byte-identical, and prints a
# Markdown table. Wine's start-up is in the figure: one batch, one start.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
native=$(readlink -f "${1:-$here/../build}")/bin/greetcard-render
windows=${2:-$here/../build-windows}
runs=${3:-3}
source "$here/../tests/windows/wine_env.sh" "$windows"
exe=$(readlink -f "$windows")/bin/greetcard-render.exe
work=$(mktemp -d /tmp/greetcard-wine-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

names=(ana "b c" "zala novak" mojca "peter klep" tine "maja pavlin" "luka" "eva kos" "jan" "nina zupan" "rok")
printf '%s\n' "${names[@]}" > "$work/names.txt"
n=${#names[@]}

best() {  # best wall seconds of `runs` runs of the command
  local b="" t
  for ((r = 0; r < runs; ++r)); do
    rm -rf "$work/out"
    local s=$(date +%s.%N)
    "$@" >/dev/null
    t=$(echo "$(date +%s.%N) - $s" | bc -l)
    if [[ -z $b ]] || (($(echo "$t < $b" | bc -l))); then b=$t; fi
  done
  echo "$b"
}
t_native=$(best "$native" --names "$work/names.txt" -d "$work/out" -j 1 -q)
cp -r "$work/out" "$work/native"
t_wine=$(best wine "$exe" --names "$(winpath "$work/names.txt")" -d "$(winpath "$work/out")" -j 1 -q)
diff -r "$work/native" "$work/out" >/dev/null || { echo "cards differ between wine and native" >&2; exit 1; }

printf '| build | %d cards, -j 1 (s) | per card (s) |\n|---|---|---|\n' "$n"
printf '| native Linux | %.2f | %.3f |\n' "$t_native" "$(echo "$t_native / $n" | bc -l)"
printf '| Windows .exe under wine | %.2f | %.3f |\n' "$t_wine" "$(echo "$t_wine / $n" | bc -l)"
printf '\nwine / native: %.2f (load average %s)\n' "$(echo "$t_wine / $t_native" | bc -l)" "$(cut -d' ' -f1-3 /proc/loadavg)"
