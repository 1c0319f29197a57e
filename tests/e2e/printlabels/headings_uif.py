#!/usr/bin/env python3
"""Writes H1.UIF: the body and scatter diagram of l1_uif.py at headings
0, 10, 90 and 150 to 210 by 10 degrees, where sway, roll and pitch differ
from heading to heading as a ship's do (the other motions are 1).

Every motion is constant over the frequencies, so a heading's response is
its wave spectrum times the square of its amplitude: ROLL has the amplitude
0.1 + 0.9 sin^2(beta), PITCH 0.1 + 0.9 cos^2(beta), ten times smaller at
head seas than at beam seas for roll and the other way round for pitch;
SWAY is 0 at head and following seas (0 and 180 degrees) and 1 elsewhere.
Each heading's long-term distribution is then that of l1_uif.py's model
with its levels times the amplitude."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import l1_uif  # noqa: E402
import uif_cards  # noqa: E402

HEADINGS = (0, 10, 90, 150, 160, 170, 180, 190, 200, 210)


def amplitude(mode, heading):
    """The motion of MODE (1 to 6) at HEADING in degrees."""
    s = math.sin(math.radians(heading)) ** 2
    if mode == 2:
        return 0.0 if heading % 180 == 0 else 1.0
    if mode == 4:
        return 0.1 + 0.9 * s
    if mode == 5:
        return 0.1 + 0.9 * (1 - s)
    return 1.0


def records():
    out = []

    def rec(name, *words):
        uif_cards.record(out, name, *words)

    rec("WGLOBDEF", 9.81, 1025.0, 0, 0)
    rec("WBODCON", 1, 1, 1, 1, 1, 0.0)
    rec("WBODY", 1, 100.0, *([0.0] * 29))
    r = 0
    for h, heading in enumerate(HEADINGS):
        for f, omega in enumerate(l1_uif.FREQUENCIES):
            r += 1
            rec("WDRESREF", r, 1, 2, 1, h + 1, math.radians(heading), 2, f + 1, omega)
            rec("W1MOTION", 1, r, 1, *[v for m in range(1, 7) for v in (amplitude(m, heading), 0.0)])
    rec("WSCATTER", 1, 1, 0, 2, len(l1_uif.CELLS), 3, 0, *[v for cell in l1_uif.CELLS for v in cell])
    return out


if __name__ == "__main__":
    uif_cards.write(sys.argv[1], records())
