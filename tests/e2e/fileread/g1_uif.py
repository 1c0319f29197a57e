#!/usr/bin/env python3
"""Writes G1.UIF: one body (characteristic length 100), headings 0 and 90
degrees at 0.5, 1.0 and 1.5 rad/s, rigid-body motions, potential and
viscous damping, and a scatter diagram of occurrences 3, 1.9 and 5.

An optional second argument makes the scatter diagram belong to the global
wave direction of that result reference (4: the second heading); without
it the diagram is omnidirectional. An optional third one gives the second
heading in degrees instead of 90. records(scatter, direction, heading)
gives its records, with or without the diagram."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import uif_cards  # noqa: E402


def records(scatter=True, direction=0, heading=90.0):
    out = []

    def rec(name, *words):
        uif_cards.record(out, name, *words)

    rec("WGLOBDEF", 9.81, 1025.0, 0, 0)
    rec("WBODCON", 1, 1, 1, 1, 1, 0.0)
    rec("WBODY", 1, 100.0, *([0.0] * 29))
    r = 0
    for h, radians in enumerate((0.0, math.radians(heading))):
        for f, omega in enumerate((0.5, 1.0, 1.5)):
            r += 1
            rec("WDRESREF", r, 1, 2, 1, h + 1, radians, 2, f + 1, omega)
            motion = []
            for c in range(1, 7):
                motion += [c + 0.1 * r, -0.01 * r]
            rec("W1MOTION", 1, r, 1, *motion)
    for n, r in enumerate((1, 2, 3)):
        rec("W1MATRIX", n + 1, 1, 1, r, 21, *([float(r)] * 36))
    rec("W1MATRIX", 4, 1, 1, 0, 22, *([10.0] * 36))
    if scatter:
        rec("WSCATTER", 1, 1, direction, 2, 3, 3, 0, 1, 4, 3, 2, 5, 1.9, 3, 6, 5)
    return out


if __name__ == "__main__":
    uif_cards.write(sys.argv[1], records(direction=int(sys.argv[2]) if len(sys.argv) > 2 else 0,
                                         heading=float(sys.argv[3]) if len(sys.argv) > 3 else 90.0))
