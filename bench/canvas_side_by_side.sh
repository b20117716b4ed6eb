#!/bin/bash
# Filled figures against the bare fill of their pixels, for two (or more)
# builds taken in turn, so that both meet the same load on a shared machine.
#
#   bench/canvas_side_by_side.sh ROUNDS OLD/bench_canvas NEW/bench_canvas
#
# Each run is the median of 5 on core 1; prints, per build and round, the
# single-pixel figures' time, the discs and ellipses, their bare fills and
# the ratios (docs/performance.md, the "filled discs against a bare fill" rows).
set -euo pipefail
rounds=$1
shift
for ((i = 0; i < rounds; ++i)); do
  for b in "$@"; do
    taskset -c 1 "$b" --benchmark_filter='Ours/(dots|discs|ellipses)|Bare/fill_(discs|ellipses)' \
      --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
      awk -v b="$b" '/_median/ { t[$1] = $2 }
        END {
          d = t["Ours/discs_3_25_median"]; fd = t["Bare/fill_discs_3_25_median"]
          e = t["Ours/ellipses_50_median"]; fe = t["Bare/fill_ellipses_50_median"]
          printf "%s  dots %d us  discs %d / %d us = %.2f  ellipses %d / %d us = %.2f\n",
                 b, t["Ours/dots_median"], d, fd, d / fd, e, fe, e / fe
        }'
  done
done
