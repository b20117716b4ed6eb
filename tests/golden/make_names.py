#!/usr/bin/env python3
"""Writes a varied list of 1,000 distinct names, one a line, always the same:
first name and surname, one word, several words, doubled, leading and
trailing spaces, every length from 1 to 100, one letter repeated, and names
that share a length and code sum (so share a picture).
  make_names.py > names-1000.txt
"""
import sys

LETTERS = "abcdefghijklmnopqrstuvwxyz"


class Draws:
    def __init__(self, seed):
        self.state = seed

    def __call__(self, n):
        self.state = (self.state * 1103515245 + 12345) % 2**31
        return (self.state >> 8) % n


def word(draw, n):
    return "".join(LETTERS[draw(26)] for _ in range(n))


def names():
    draw = Draws(1225)
    yield from ("a", "z", " ", "ana novak", "naa novak", " ana", "ana ", "a b")
    for n in range(1, 101):  # every length
        yield word(draw, n)
    for c in LETTERS:  # one letter, a few lengths
        yield c * (draw(100) + 1)
    while True:
        shape = draw(20)
        if shape < 10:
            name = word(draw, draw(7) + 2) + " " + word(draw, draw(9) + 3)
        elif shape < 13:
            name = word(draw, draw(12) + 1)
        elif shape < 15:
            name = " ".join(word(draw, draw(6) + 1) for _ in range(draw(4) + 3))
        elif shape < 16:
            name = "  ".join(word(draw, draw(5) + 1) for _ in range(draw(3) + 2))
        elif shape < 17:
            name = " " * (draw(3) + 1) + word(draw, draw(8) + 2) + " " * draw(3)
        else:
            name = " ".join(word(draw, draw(15) + 1) for _ in range(draw(10) + 2))
        if len(name) <= 100:
            yield name


def main():
    seen, out = set(), []
    for name in names():
        if name not in seen:
            seen.add(name)
            out.append(name)
        if len(out) == 1000:
            break
    sys.stdout.write("".join(n + "\n" for n in out))


if __name__ == "__main__":
    main()
