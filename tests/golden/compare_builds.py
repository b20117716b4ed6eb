#!/usr/bin/env python3
"""Renders every name of a names file with two greetcard-render binaries and
lists each card that differs, with its count of changed pixels.

  compare_builds.py OLD_RENDER NEW_RENDER NAMES [-j N] [--keep DIR]

Every line of NAMES is one name (an empty line is the empty name); repeated
names are rendered once. Cards go through --names, blank names (which a
names file skips) through NAME -o. Output: one line per differing card,
`<changed pixels> "<name>"`, most changed first, then a summary. Exit status
0 when every card is identical, 1 when some differ, 2 on a failure.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

WIDTH, HEIGHT, HEADER = 700, 525, 54


def file_of(name):
    return name.replace(" ", "_") + ".bmp"


def render(tool, names, folder, jobs):
    os.makedirs(folder)
    listed = [n for n in names if n.strip(" ")]
    list_path = folder + ".names"
    with open(list_path, "w", encoding="ascii", newline="\n") as f:
        f.writelines(n + "\n" for n in listed)
    if listed:
        subprocess.run([tool, "--names", list_path, "-d", folder, "-j", str(jobs), "-q"], check=True)
    for n in names:
        if not n.strip(" "):
            subprocess.run([tool, n, "-o", os.path.join(folder, file_of(n))], check=True)


def pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != HEADER + WIDTH * HEIGHT * 3 or data[:2] != b"BM":
        raise ValueError(f"{path}: not a {WIDTH} x {HEIGHT} 24-bit BMP card")
    return data


def changed_pixels(a, b):
    if a == b:
        return 0
    row = WIDTH * 3  # 2100 bytes: no row padding
    count = 0
    for start in range(HEADER, len(a), row):
        ra, rb = a[start:start + row], b[start:start + row]
        if ra != rb:
            count += sum(ra[k:k + 3] != rb[k:k + 3] for k in range(0, row, 3))
    return count


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("old")
    p.add_argument("new")
    p.add_argument("names")
    p.add_argument("-j", "--jobs", type=int, default=2)
    p.add_argument("--keep", help="render into this folder (old/, new/) and keep the cards")
    a = p.parse_args()

    with open(a.names, encoding="ascii") as f:
        names = list(dict.fromkeys(line.rstrip("\r\n") for line in f))
    work = a.keep or tempfile.mkdtemp(prefix="compare-builds-")
    try:
        render(a.old, names, os.path.join(work, "old"), a.jobs)
        render(a.new, names, os.path.join(work, "new"), a.jobs)
        diffs = []
        for n in names:
            f = file_of(n)
            count = changed_pixels(pixels(os.path.join(work, "old", f)), pixels(os.path.join(work, "new", f)))
            if count:
                diffs.append((count, n))
    except (subprocess.CalledProcessError, OSError, ValueError) as e:
        print(f"compare_builds: {e}", file=sys.stderr)
        return 2
    finally:
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)

    diffs.sort(key=lambda d: -d[0])
    for count, n in diffs:
        print(f'{count:6d} "{n}"')
    summary = f"{len(names)} cards, {len(diffs)} differ"
    if diffs:
        counts = sorted(c for c, _ in diffs)
        summary += (f"; changed pixels per differing card: min {counts[0]}, median {counts[len(counts) // 2]},"
                    f" max {counts[-1]} of {WIDTH * HEIGHT}")
    print(summary)
    return 1 if diffs else 0


if __name__ == "__main__":
    sys.exit(main())
