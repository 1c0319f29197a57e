#!/usr/bin/env python3
"""A refused FILE READ leaves the model file as it was, its length included.

    refused.py LISKAVOR

At a terminal (a pseudo-terminal), on a model that holds nothing yet:
  1. a WAMIT run whose field pressures cannot fit in a body's directory
     (360 headings x 1 period x 70 points: every point's four transfer
     functions at every heading) is refused before its values are
     converted, in a few seconds;
  2. a formatted results file of two bodies whose second body holds more
     second-order direction pairs than a body may is refused after the
     first body and the second's first-order results are stored;
after each refusal the model file is byte for byte what it was before the
command, its length included, and the session goes on: a good WAMIT read
is then accepted, and the model it gives has the size of, and prints as,
the model that the good read alone gives.
  3. a WAMIT run that the model takes (360 headings x 1 period x 20
     points), whose first write of held pages to the model file fails
     once (tests/support/failwrite.cpp), is refused at that write: the
     transfer does not go on to its end with every later page held in
     memory, and the read takes well under half the time that it takes
     once the disk has room, when it is accepted.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

import harness
from harness import FATAL, FIXTURE, Checks, masked

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import uif_cards  # noqa: E402

LISKAVOR, FAILWRITE = sys.argv[1:3]
GOOD = "FILE READ WAMIT-RESULTS 'run/' ship"
FULL = "FILE READ WAMIT-RESULTS 'full/' box"
LARGE = "FILE READ WAMIT-RESULTS 'large/' box"
COMPLETED = "Transfer of body data completed"
LATE = "FILE READ UIF-FORMATTED '' LATE"
PRINTS = ["PRINT OVERVIEW ALL", "PRINT DATA-SET"]

CHECKS = Checks("refused")
fail = CHECKS.fail


def full_run(folder):
    """The WAMIT run of step 1, in the files' column layout: forces at 360
    headings of one period, field pressures at 70 points below the surface,
    and a geometry file whose gravity the model does not have."""
    os.makedirs(folder)
    base = os.path.join(folder, "box")
    line = "%14.6E %10.4f %5d %14.6E %10.4f %14.6E %14.6E\n"
    with open(base + ".GDF", "w") as f:
        f.write("box\n   50.0000   9.70000     ULEN GRAV\n   0   0     ISX ISY\n   1\n 0 0 -1  1 0 -1  1 1 -1  0 1 -1\n")
    with open(base + ".3", "w") as f:
        for beta in range(360):
            for mode in range(1, 7):
                f.write(line % (8.0, beta, mode, 1.0, 0.0, 1.0, 0.0))
    with open(base + ".6", "w") as f:
        for beta in range(360):
            for point in range(1, 71):
                f.write(line % (8.0, beta, point, 2.0, 0.0, 2.0, 0.0))
    with open(base + ".fpt", "w") as f:
        f.write("   70\n")
        for point in range(1, 71):
            f.write("%5d %12.4f %12.4f %12.4f\n" % (point, point, 0.0, -5.0))


def late_file(path):
    """The results file of step 2: bodies 1 and 2 (conditions 1 and 2), each
    with motions, forces and drift at 0 degrees and 0.5, 1.0 and 1.5 rad/s
    and its matrices; 361 second-order direction pairs of body 2's
    difference-frequency forces."""
    records = []

    def rec(name, *words):
        uif_cards.record(records, name, *words)

    rec("WGLOBDEF", 9.5, 1000.0, 1, 50.0)
    number = 1
    for body, first in ((1, 1), (2, 4)):
        rec("WBODCON", body, body, 1, 1, 1, 0.0)
        rec("WBODY", body, 40.0 + 10 * body, 5.0e6, *range(3, 31))
        for k, omega in enumerate((0.5, 1.0, 1.5)):
            r = first + k
            rec("WDRESREF", r, 1, 2, 1, 1, 0.0, 2, k + 1, omega)
            values = [v for c in range(1, 7) for v in (c + 0.1 * r, -0.01 * r)]
            rec("W1MOTION", body, r, 1, *values)
            rec("W1EXFORC", body, r, 1, *[2 * v for v in values])
            rec("W2HDRIFT", body, r, 1.0 * r, 2.0 * r, 3.0 * r)
        for kind, r in ((11, 0), (12, first), (21, first), (22, 0), (31, 0)):
            rec("W1MATRIX", number, body, body, r, kind, *[kind + 0.01 * t for t in range(36)])
            number += 1
    for k in range(361):
        r = 100 + k
        rec("WDRESREF", r, 2, 2, 1, 1, math.radians(k), 2, 0.0, 2, 1, 0.5, 2, 0.5)
        rec("W2EXFDIF", 2, r, 0, *([1.0] * 12))
    uif_cards.write(path, records)


def run(folder, commands, status="OLD"):
    return harness.Sessions(LISKAVOR, None, os.path.dirname(folder)).run(folder, commands, status)


def prints(folder):
    """The model's prints, to a list file in a copy of FOLDER (dates and
    times masked)."""
    probe = tempfile.mkdtemp(dir=os.path.dirname(folder), prefix="prints")
    for name in ("M.MOD", "M.JNL"):
        shutil.copy(os.path.join(folder, name), probe)
    code, out = run(probe, ["SET PRINT FILE '' pr", "SET PRINT DESTINATION FILE"] + PRINTS)
    path = os.path.join(probe, "pr.LIS")
    text = open(path, errors="replace").read() if os.path.exists(path) else ""
    text = masked(text)
    lines = [l for l in text.split("\n") if "Model file" not in l]
    return ("\n".join(lines) if code == 0 and text else None), out


def model_bytes(folder):
    return open(os.path.join(folder, "M.MOD"), "rb").read()


def main(work):
    subprocess.run([sys.executable, FIXTURE, os.path.join(work, "run"), "ship"], check=True,
                   stdout=subprocess.DEVNULL)
    full_run(os.path.join(work, "full"))
    late_file(os.path.join(work, "LATE.UIF"))
    folder = os.path.join(work, "session")
    os.makedirs(folder)
    for name in ("run", "full", "LATE.UIF"):
        os.symlink(os.path.join(work, name), os.path.join(folder, name))
    code, out = run(folder, [], status="NEW")
    assert code == 0, out
    alone = os.path.join(work, "alone")
    os.makedirs(alone)
    for name in ("M.MOD", "M.JNL"):
        shutil.copy(os.path.join(folder, name), alone)
    os.symlink(os.path.join(work, "run"), os.path.join(alone, "run"))

    session = harness.Terminal(LISKAVOR, folder)
    if session.read_until(harness.PROMPT) is None:
        fail("the terminal session does not start:\n" + session.seen[-2000:])
        return
    before = model_bytes(folder)
    steps = [(FULL, "need at least", 60), (LATE, "exceeds the limit of", 120)]
    for line, reason, limit in steps:
        start = time.time()
        answer = session.command(line, timeout=limit)
        took = time.time() - start
        if answer is None:
            fail("%s is not answered within %d s" % (line, limit))
            session.kill()
            return
        print("%s: answered in %.1f s" % (line, took), flush=True)
        if reason not in answer or FATAL.search(answer):
            fail("%s is not refused as expected:\n%s" % (line, answer[-2000:]))
        after = model_bytes(folder)
        if after != before:
            fail("after %s the model file is not as it was: %d bytes, before %d%s" %
                 (line, len(after), len(before), "" if len(after) != len(before) else ", others differ"))
        if os.path.exists(os.path.join(folder, "M.MOD-rollback")):
            fail("after %s a rollback file is left" % line)
    answer = session.command(GOOD)
    if answer is None or "Transfer of body data completed" not in answer or FATAL.search(answer):
        fail("the good read after the refusals is not accepted:\n" + (answer or session.seen)[-2000:])
    code = session.exit()
    if code != 0:
        fail("the session ends with %d, not 0" % code)

    code, out = run(alone, [GOOD])
    assert code == 0, out
    size, expected = os.path.getsize(os.path.join(folder, "M.MOD")), os.path.getsize(os.path.join(alone, "M.MOD"))
    if size != expected:
        fail("the model is %d bytes after the refusals and the good read, %d after the good read alone" %
             (size, expected))
    shown, out = prints(folder)
    reference, _ = prints(alone)
    if shown is None or shown != reference:
        fail("the model does not print as the one of the good read alone:\n" + out[-2000:])

    stops_at_failure(work)


def stops_at_failure(work):
    """Step 3: the first batch of held pages fails once."""
    folder = os.path.join(work, "large")
    os.makedirs(folder)
    subprocess.run([sys.executable, FIXTURE, os.path.join(folder, "large"), "box", "--nperiods", "1",
                    "--nheadings", "360", "--points", "20", "--files", "GDF,3,6,fpt"], check=True,
                   stdout=subprocess.DEVNULL)
    code, out = run(folder, [], status="NEW")
    assert code == 0, out
    flag = os.path.join(folder, "full.flag")
    session = harness.Terminal(LISKAVOR, folder, {"LD_PRELOAD": FAILWRITE, "FAILWRITE_NAME": "M.MOD",
                                                  "FAILWRITE_WHEN": flag, "FAILWRITE_ONCE": "1"})
    if session.read_until(harness.PROMPT) is None:
        fail("3: the terminal session does not start:\n" + session.seen[-2000:])
        return
    before = model_bytes(folder)
    took = {}
    for full in (True, False):
        if full:
            open(flag, "w").close()
        start = time.time()
        answer = session.command(LARGE, timeout=300) or session.seen
        took[full] = time.time() - start
        print("%s%s: answered in %.1f s" % (LARGE, " on a full disk" if full else "", took[full]), flush=True)
        if FATAL.search(answer):
            fail("3: %s ends in an internal error:\n%s" % (LARGE, answer[-2000:]))
        if full and ("The write to ./M.MOD failed: No space left on device." not in answer or COMPLETED in answer):
            fail("3: the read whose first write fails is not refused at it:\n" + answer[-2000:])
        if full and model_bytes(folder) != before:
            fail("3: after the refused read the model file is not as it was")
        if not full and COMPLETED not in answer:
            fail("3: the read is not accepted once the disk has room:\n" + answer[-2000:])
    if took[True] > took[False] / 2:
        fail("3: the refused read takes %.1f s, the accepted one %.1f s" % (took[True], took[False]))
    code = session.exit()
    if code != 0:
        fail("3: the session ends with %d, not 0" % code)


work = tempfile.mkdtemp(prefix="liskavor-refused-", dir=os.environ.get("TMPDIR"))
with CHECKS.ending(work):
    main(work)
