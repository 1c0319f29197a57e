#!/usr/bin/env python3
"""Writes P1.UIF, the model every PRINT of the program is shown on: one body
(characteristic length 100) in deep water, headings 0 and 90 degrees at five
wave frequencies, rigid-body motions, every kind of matrix, second-order sum-
and difference-frequency motions for the heading pair (0, 0), and one
scatter diagram of six cells.

Motion c (1 surge .. 6 yaw) at heading h (radians) and frequency w:
    re = c / (1 + w^2) * (1 + cos h) / 2 + 0.1 c
    im = -0.2 c w
so every value is known in closed form to the tests that read the prints.
Second-order motion c at the frequency pair (w1, w2): sum re = 0.01 c (w1 + w2),
im = 0.005 c; difference re = 0.02 c, im = 0.01 c (w1 - w2)."""
import math
import os
import sys

FREQUENCIES = (0.4, 0.6, 0.8, 1.0, 1.2)
HEADINGS = (0.0, math.pi / 2)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import uif_cards  # noqa: E402

records = []


def rec(name, *words):
    uif_cards.record(records, name, *words)


def motion(c, h, w):
    return c / (1 + w * w) * (1 + math.cos(h)) / 2 + 0.1 * c, -0.2 * c * w


rec("WGLOBDEF", 9.81, 1025.0, 0, 0)
rec("WBODCON", 1, 1, 1, 1, 1, 0.0)
rec("WBODY", 1, 100.0, *([0.0] * 29))
r = 0
first = {}
for h, heading in enumerate(HEADINGS):
    for f, omega in enumerate(FREQUENCIES):
        r += 1
        first[(h, f)] = r
        rec("WDRESREF", r, 1, 2, 1, h + 1, heading, 2, f + 1, omega)
        values = []
        for c in range(1, 7):
            values += motion(c, heading, omega)
        rec("W1MOTION", 1, r, 1, *values)

# Matrices: body mass 11 and restoring 31 once, added mass 12 and potential
# damping 21 per frequency of heading 0, viscous damping 22 once. Term (i, j)
# of kind k at frequency number f: k + 10 i + j + f / 10.
n = 0
for kind in (11, 31, 22):
    n += 1
    rec("W1MATRIX", n, 1, 1, 0, kind, *[kind + 10 * i + j for j in range(1, 7) for i in range(1, 7)])
for kind in (12, 21):
    for f in range(len(FREQUENCIES)):
        n += 1
        rec("W1MATRIX", n, 1, 1, first[(0, f)], kind,
            *[kind + 10 * i + j + (f + 1) / 10 for j in range(1, 7) for i in range(1, 7)])

# Second order, heading pair (0, 0), every pair of the frequencies.
for a in range(len(FREQUENCIES)):
    for b in range(len(FREQUENCIES)):
        r += 1
        w1, w2 = FREQUENCIES[a], FREQUENCIES[b]
        rec("WDRESREF", r, 2, 2, 1, 1, 0.0, 1, 0.0, 2, a + 1, w1, b + 1, w2)
        rec("W2MOTSUM", 1, r, 1, *[v for c in range(1, 7) for v in (0.01 * c * (w1 + w2), 0.005 * c)])
        rec("W2MOTDIF", 1, r, 1, *[v for c in range(1, 7) for v in (0.02 * c, 0.01 * c * (w1 - w2))])

# Scatter diagram 1, omnidirectional, occurrences: Hs 1, 2, 3 m against
# Tz 5 and 7 s.
cells = [(1, 5, 300), (1, 7, 100), (2, 5, 200), (2, 7, 250), (3, 5, 50), (3, 7, 100)]
rec("WSCATTER", 1, 1, 0, 2, len(cells), 3, 0, *[v for cell in cells for v in cell])

uif_cards.write(sys.argv[1], records)
