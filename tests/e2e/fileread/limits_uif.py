#!/usr/bin/env python3
"""Writes results interface files at and past what FILE READ reads, on the
body of G1.UIF (g1_uif.py), each as KIND.UIF (formatted) and KIND.UIU
(unformatted) into the folder given:

  condition2    only a WBODCON record, of condition 2 (body 1): 146 bytes
  conditions13  G1's body as condition 1, and body 3 as condition 3
  bodcon10000   G1 whose WBODCON record has 3332 entries: 10000 words
  bodcon10003   the same with 3333 entries: 10003 words
  scatter625    G1 with a diagram of 625 cells in one record
  scatter3340   G1 with a diagram of 3340 cells in one record (10028 words)
  scatter5of1   G1 with a diagram that gives 5 cells and holds 1

usage: limits_uif.py FOLDER"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "support"))
import g1_uif  # noqa: E402
import uif_cards  # noqa: E402


def conditions(entries):
    """G1 with a WBODCON record of ENTRIES entries, the last one giving the
    forward speed 0."""
    out = g1_uif.records(scatter=False)
    words = [1, 1, entries] + [3, 1, 0.0] * (entries - 1) + [1, 1, 0.0]
    return [("WBODCON", [len(words) + 1.0] + words) if name == "WBODCON" else (name, w) for name, w in out]


def diagram(declared, cells):
    out = g1_uif.records(scatter=False)
    values = []
    for c in range(cells):
        values += [1.0 + c % 25, 2.0 + c // 25, 1.0 / cells]
    uif_cards.record(out, "WSCATTER", 1, 1, 0, 1, declared, 3, 0, *values)
    return out


def records(kind):
    if kind == "condition2":
        out = []
        uif_cards.record(out, "WBODCON", 2, 1, 0)
        return out
    if kind == "conditions13":
        out = g1_uif.records(scatter=False)
        uif_cards.record(out, "WBODCON", 3, 3, 1, 1, 1, 0.0)
        return out
    if kind.startswith("bodcon"):
        return conditions({"bodcon10000": 3332, "bodcon10003": 3333}[kind])
    return {"scatter625": lambda: diagram(625, 625), "scatter3340": lambda: diagram(3340, 3340),
            "scatter5of1": lambda: diagram(5, 1)}[kind]()


for kind in ("condition2", "conditions13", "bodcon10000", "bodcon10003", "scatter625", "scatter3340", "scatter5of1"):
    for ext in (".UIF", ".UIU"):
        uif_cards.write(os.path.join(sys.argv[1], kind + ext), records(kind))
