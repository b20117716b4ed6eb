#!/usr/bin/env python3
"""Two builds' render_bench in one run, alternating, best of each picture.

    bench/side_by_side.py OLD/render_bench NEW/render_bench [--rounds N] [--no-figures]

Runs `render_bench 3` (or `--no-figures 3`) of each build in turn, N rounds
(default 2), keeps each picture's best time, checks that both builds give
the same digests, and prints a Markdown table per brush mode and per mode-1
pattern with the ratio new / old. On a shared machine the alternation puts
both builds under the same load.
"""
import argparse
import subprocess
import sys


def run(binary, no_figures):
    args = [binary] + (["--no-figures"] if no_figures else []) + ["3"]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    rows = []
    section = None
    for line in out.splitlines():
        if line.startswith("One name per brush mode"):
            section = "mode"
        elif line.startswith("Brush mode 1, one name per pattern"):
            section = "pattern"
        parts = line.split()
        if section and len(parts) >= 8 and parts[0].isdigit():
            rows.append((section, parts[1], int(parts[0]), int(float(parts[2])), float(parts[5]), parts[7]))
    return rows


def main():
    p = argparse.ArgumentParser()
    p.add_argument("old")
    p.add_argument("new")
    p.add_argument("--rounds", type=int, default=2)
    p.add_argument("--no-figures", action="store_true")
    a = p.parse_args()
    best = {}
    digests = {}
    for _ in range(a.rounds):
        for which, binary in (("old", a.old), ("new", a.new)):
            for section, name, mode, pattern, ms, digest in run(binary, a.no_figures):
                key = (section, name, mode, pattern)
                best[(which, key)] = min(best.get((which, key), 1e30), ms)
                digests.setdefault(key, {})[which] = digest
    differ = [k for k, d in digests.items() if d.get("old") != d.get("new")]
    keys = list(digests)
    for section, label in (("mode", "brush mode"), ("pattern", "pattern (brush mode 1)")):
        ks = [k for k in keys if k[0] == section]
        col = (lambda k: k[2]) if section == "mode" else (lambda k: k[3])
        print(f"| {label} | " + " | ".join(str(col(k)) for k in ks) + " |")
        print("|---|" + "---|" * len(ks))
        for which, title in (("old", "old, ms"), ("new", "new, ms")):
            print(f"| {title} | " + " | ".join(f"{best[(which, k)]:.0f}" for k in ks) + " |")
        print("| new / old | " + " | ".join(f"{best[('new', k)] / best[('old', k)]:.2f}" for k in ks) + " |")
        print()
    if differ:
        print("digests differ:", ", ".join(k[1] for k in differ), file=sys.stderr)
        return 1
    print("every digest equal")
    return 0


if __name__ == "__main__":
    sys.exit(main())
