#!/usr/bin/env python3
"""Writes a results file whose response-variable listing is long: one body
in deep water, headings 0 and 90 degrees at 100 wave frequencies from 0.2
to 1.19 rad/s, the six rigid-body motions. Motion c (1 surge .. 6 yaw) at
heading h and frequency w: re = c / (1 + w^2) (1 + cos h) / 2 + 0.1 c,
im = -0.2 c w, so that no two rows of the listing are alike.
Usage: long_uif.py PATH"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import uif_cards  # noqa: E402

FREQUENCIES = [0.2 + 0.01 * k for k in range(100)]
HEADINGS = (0.0, math.pi / 2)
records = []
uif_cards.record(records, "WGLOBDEF", 9.81, 1025.0, 0, 0)
uif_cards.record(records, "WBODCON", 1, 1, 1, 1, 1, 0.0)
uif_cards.record(records, "WBODY", 1, 100.0, *([0.0] * 29))
r = 0
for h, heading in enumerate(HEADINGS):
    for f, omega in enumerate(FREQUENCIES):
        r += 1
        uif_cards.record(records, "WDRESREF", r, 1, 2, 1, h + 1, heading, 2, f + 1, omega)
        values = []
        for c in range(1, 7):
            values += [c / (1 + omega * omega) * (1 + math.cos(heading)) / 2 + 0.1 * c, -0.2 * c * omega]
        uif_cards.record(records, "W1MOTION", 1, r, 1, *values)
uif_cards.write(sys.argv[1], records)
