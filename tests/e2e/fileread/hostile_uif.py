#!/usr/bin/env python3
"""Writes small results interface files whose reference numbers make large
pointer tables, formatted (.UIF) or unformatted (.UIU, cards as records of
a name and four 4-byte reals framed by their byte count):

  chain   WDRESREF references 1, 2, 4, ..., 2^25 and then 67102663: each
          extends the table past the one before it.
  nine    nine bodies (one condition each) at headings 0 and 90 degrees,
          three frequencies: rigid-body motions at five of the six pairs,
          and the result reference of the sixth renumbered to HIGH
          (default 67000000).
  one     one body as `nine`.

usage: hostile_uif.py chain|nine|one FILE [HIGH]; FILE ending in .UIU (any
case) is written unformatted."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import uif_cards  # noqa: E402


def records(kind, high):
    out = []

    def rec(name, *words):
        uif_cards.record(out, name, *words)

    if kind == "chain":
        refs = [2 ** k for k in range(26)] + [67102663]
        for r in refs:
            rec("WDRESREF", r, 1, 2, 1, 1, 0.0, 2, 1, 0.5)
        return out
    bodies = 9 if kind == "nine" else 1
    rec("WGLOBDEF", 9.81, 1025.0, 0, 0)
    headings = (0.0, math.pi / 2)
    freqs = (0.5, 1.0, 1.5)
    refs = []
    r = 0
    for h, heading in enumerate(headings):
        for f, omega in enumerate(freqs):
            r += 1
            refs.append((r, h + 1, heading, f + 1, omega))
    last = refs[-1]
    refs[-1] = (high,) + last[1:]
    for ref, hid, heading, fid, omega in refs:
        rec("WDRESREF", ref, 1, 2, 1, hid, heading, 2, fid, omega)
    for c in range(1, bodies + 1):
        rec("WBODCON", c, c, 1, 1, 1, 0.0)
        rec("WBODY", c, 100.0, *([0.0] * 29))
        for ref, *_ in refs[:-1]:
            motion = []
            for m in range(1, 7):
                motion += [m + 0.1 * c, -0.01 * m]
            rec("W1MOTION", c, ref, 1, *motion)
    return out


def main():
    kind, path = sys.argv[1], sys.argv[2]
    high = int(sys.argv[3]) if len(sys.argv) > 3 else 67000000
    uif_cards.write(path, records(kind, high))


main()
