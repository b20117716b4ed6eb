#!/usr/bin/env bash
# The figures for sizing a batch over many machines, measured on this one,
# and the sizing table they give (docs/batch.md).
#
#   bench/sizing.sh [path/to/greetcard-render] [runs] [cores per node] [hours]
#
# Per core: cards a second for PNG and BMP over 60 names with -j 1, best of
# `runs` (default 3): by the wall clock, and by the CPU time per card (user +
# system), which is what a node with every core at work gets from each core
# and what other load on this machine disturbs least; bytes per card; and
# what reading the list
# costs each task (a shard of a 1,000,000-line list: every task reads the
# whole list and remembers each distinct name once). Then, for 10^4, 10^6
# and 10^8 names: core-hours, storage, the nodes of `cores per node`
# (default 32) that finish in `hours` (default 8), and the list's memory and
# reading time in each task (the 1,000,000-name figures scaled).
set -euo pipefail
bin=${1:-"$(dirname "$0")/../build/bin/greetcard-render"}
runs=${2:-3}
node_cores=${3:-32}
hours=${4:-8}
work=$(mktemp -d /tmp/greetcard-sizing.XXXXXX)
trap 'rm -rf "$work"' EXIT

# "guest a", "guest b", ..., "guest z", "guest aa", ...: count names.
names() {
  awk -v count="$1" 'BEGIN { for (i = 1; i <= count; i++) { n = i; s = ""
    while (n > 0) { s = sprintf("%c", 97 + (n - 1) % 26) s; n = int((n - 1) / 26) }
    print "guest " s } }'
}
names 60 >"$work/names60.txt"
names 1000000 >"$work/names1e6.txt"

# Best wall time and least CPU time (user + system) in seconds of `runs`
# runs of a batch with -j 1: list format.
best_times() {
  local best_wall="" best_cpu="" wall cpu
  for ((r = 0; r < runs; r++)); do
    rm -rf "$work/out"
    /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "$bin" --names "$1" -d "$work/out" -j 1 --format "$2" -q
    read -r wall cpu < <(awk '{ print $1, $2 + $3 }' "$work/time.txt")
    if [[ -z $best_wall ]] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then best_wall=$wall; fi
    if [[ -z $best_cpu ]] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then best_cpu=$cpu; fi
  done
  echo "$best_wall $best_cpu"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| format | cards/s, -j 1, wall clock | CPU s per card | cards/s per busy core | bytes per card (mean) | largest card |"
echo "|---|---:|---:|---:|---:|---:|"
declare -A per_core bytes
for format in png bmp; do
  read -r wall cpu < <(best_times "$work/names60.txt" "$format")
  read -r mean largest < <(stat -c %s "$work/out"/* | awk '{ t += $1; if ($1 > m) m = $1 } END { printf "%d %d\n", t / NR, m }')
  per_core[$format]=$(awk -v c="$cpu" 'BEGIN { printf "%.3f", 60 / c }')
  bytes[$format]=$mean
  awk -v f="$format" -v w="$wall" -v c="$cpu" -v m="$mean" -v l="$largest" \
    'BEGIN { printf "| %s | %.2f | %.3f | %.2f | %d | %d |\n", toupper(f), 60 / w, c / 60, 60 / c, m, l }'
done

/usr/bin/time -f "%e %M" -o "$work/list.txt" "$bin" --names "$work/names1e6.txt" -d "$work/one" \
  --shard 0/1000000 -j 1 -q
read -r list_s list_kib <"$work/list.txt"
echo
awk -v s="$list_s" -v k="$list_kib" 'BEGIN {
  printf "reading the list, per task: %.1f s and %.0f MB peak memory for 1,000,000 names (one card made)\n", s, k / 1024 }'

echo
echo "| names | format | core-hours | storage | nodes of $node_cores cores for $hours h | each task reads the list: memory, seconds |"
echo "|---:|---|---:|---:|---:|---:|"
for n in 10000 1000000 100000000; do
  for format in png bmp; do
    awk -v n="$n" -v f="$format" -v r="${per_core[$format]}" -v b="${bytes[$format]}" -v c="$node_cores" -v h="$hours" \
      -v ls="$list_s" -v lk="$list_kib" 'BEGIN {
      core_h = n / r / 3600
      gb = n * b / 1e9
      storage = gb < 1 ? sprintf("%.0f MB", gb * 1000) : gb < 1000 ? sprintf("%.0f GB", gb) : sprintf("%.1f TB", gb / 1000)
      nodes = core_h / (c * h); nodes = nodes == int(nodes) ? nodes : int(nodes) + 1
      mb = lk / 1024 * n / 1e6
      memory = mb < 1000 ? sprintf("%.0f MB", mb < 1 ? 1 : mb) : sprintf("%.1f GB", mb / 1000)
      printf "| %d | %s | %.1f | %s | %d | %s, %.0f s |\n", n, toupper(f), core_h, storage, nodes, memory, ls * n / 1e6 }'
  done
done
echo
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
