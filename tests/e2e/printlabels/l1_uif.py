#!/usr/bin/env python3
"""Writes L1.UIF, the model the print-label checks run on: one body
(characteristic length 100) in deep water, headings 0 and 90 degrees, and
one scatter diagram of two cells.

Every motion is 1 + 0i at every frequency, so a response spectrum is its
wave spectrum and each statistic has a closed form. The frequencies run
from 0.05 to 3 rad/s; the two lowest make deep-water waves of 24,655 and
12,579 m (2 pi g / w^2), longer than a print cell of F8.3 holds.

The scatter diagram SCAT1 has the cells Hs 2 m, Tz 6 s (600 occurrences)
and Hs 4 m, Tz 9 s (400)."""
import math
import os
import sys

FREQUENCIES = [0.05, 0.07] + [round(0.1 * k, 1) for k in range(1, 31)]
HEADINGS = (0.0, math.pi / 2)
CELLS = [(2, 6, 600), (4, 9, 400)]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import uif_cards  # noqa: E402

records = []


def rec(name, *words):
    uif_cards.record(records, name, *words)


rec("WGLOBDEF", 9.81, 1025.0, 0, 0)
rec("WBODCON", 1, 1, 1, 1, 1, 0.0)
rec("WBODY", 1, 100.0, *([0.0] * 29))
r = 0
for h, heading in enumerate(HEADINGS):
    for f, omega in enumerate(FREQUENCIES):
        r += 1
        rec("WDRESREF", r, 1, 2, 1, h + 1, heading, 2, f + 1, omega)
        rec("W1MOTION", 1, r, 1, *([1.0, 0.0] * 6))
rec("WSCATTER", 1, 1, 0, 2, len(CELLS), 3, 0, *[v for cell in CELLS for v in cell])

if __name__ == "__main__":
    uif_cards.write(sys.argv[1], records)
