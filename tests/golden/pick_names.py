#!/usr/bin/env python3
"""Chooses the names of the golden-card table: the empty name, names of 1 and
100 characters, and enough other names that every brush mode (nac 1-18) and
every field pattern (tip1 1-15) has at least three cards, and every shaping
mode (tip2) and index mode (tip3) at least eight. Candidates come from a
fixed generator, so the choice is the same every time; the parameters come
from `greetcard-render --info`.

  pick_names.py GREETCARD_RENDER > names.txt
then  golden_check --update  on a table made from them.
"""
import json
import subprocess
import sys

TARGET = {"nac": (range(1, 19), 3), "tip1": (range(1, 16), 3), "tip2": (range(1, 4), 8), "tip3": (range(1, 5), 8)}
TOTAL = 64


def candidates():
    state = 20101116
    def draw(n):
        nonlocal state
        state = (state * 1103515245 + 12345) % 2**31
        return (state >> 8) % n
    letters = "abcdefghijklmnopqrstuvwxyz"
    while True:
        shape = draw(10)
        if shape < 6:  # first name and surname
            words = [draw(7) + 2, draw(9) + 3]
        elif shape < 8:  # one word
            words = [draw(12) + 1]
        elif shape < 9:  # several words, doubled spaces
            words = [draw(6) + 1 for _ in range(draw(5) + 2)]
        else:  # long
            words = [draw(15) + 1 for _ in range(draw(8) + 3)]
        sep = "  " if shape == 8 else " "
        name = sep.join("".join(letters[draw(26)] for _ in range(n)) for n in words)
        if len(name) <= 100:
            yield name


def info(tool, name):
    out = subprocess.run([tool, "--info", name], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def seed_key(name):
    # The picture depends on the length and the code sum only.
    return (len(name), sum(map(ord, name)))


def main():
    tool = sys.argv[1]
    fixed = ["", "a", "ana novak", "z" * 100]
    chosen, seeds = [], set()
    counts = {k: {v: 0 for v in vals} for k, (vals, _) in TARGET.items()}

    def take(name, params):
        chosen.append(name)
        seeds.add(seed_key(name))
        for k in TARGET:
            counts[k][int(params[k])] = counts[k].get(int(params[k]), 0) + 1

    for name in fixed:
        take(name, info(tool, name))

    def short_of(params):
        return any(counts[k][int(params[k])] < need for k, (_, need) in TARGET.items())

    gen = candidates()
    tried = 0
    while any(c < need for k, (_, need) in TARGET.items() for c in counts[k].values()):
        name = next(gen)
        tried += 1
        if seed_key(name) in seeds:
            continue
        params = info(tool, name)
        if short_of(params):
            take(name, params)
    while len(chosen) < TOTAL:
        name = next(gen)
        if seed_key(name) not in seeds:
            take(name, info(tool, name))
    for name in chosen:
        print(name)
    print(f"{len(chosen)} names from {tried} candidates; "
          + "; ".join(f"{k} " + " ".join(f"{v}:{c}" for v, c in sorted(counts[k].items())) for k in TARGET),
          file=sys.stderr)


if __name__ == "__main__":
    main()
