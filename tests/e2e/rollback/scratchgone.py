#!/usr/bin/env python3
"""A FILE READ after the folder of the scratch files was removed.

    scratchgone.py LISKAVOR

A session on a model that holds a wave spectrum, with TMPDIR a folder of
its own (in /tmp): it creates an S-N curve, removes TMPDIR (a shell line), then reads
a WAMIT run, whose scratch file cannot be made, and would then print. The
read names the scratch file, the system's reason, the folder and the way
out (TMPDIR), and ends the input as a failed write, not as a fault of the
input; the print is not run and the exit code is 1. The curve stays done
and journalled, the read and the print are not journalled, the next open
finds the model closed, and the model prints as its journal replayed into
a fresh model.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import harness
from harness import CURVE, FATAL, READ, SPECTRUM, Checks, journal_lines

LISKAVOR = sys.argv[1]
PRINT = "PRINT OVERVIEW ALL"
CHECKS = Checks("scratchgone")
fail = CHECKS.fail


def expected_lines(scratch):
    """What the refused read says, in this order."""
    return [re.compile(r"File %s/\S+ could not be made:$" % re.escape(scratch)),
            re.compile(r"No such file or directory$"),
            re.compile(r"Scratch files are written in %s:$" % re.escape(scratch)),
            re.compile(r"it must be a folder that may be written, or set TMPDIR to another one\.$"),
            re.compile(r"The rest of the input is not run because a write of a scratch file failed\.$"),
            re.compile(r"WRITE FAILURE")]


def said_in_order(out, patterns):
    """The first of PATTERNS that is not said, after those before it, in a
    line of OUT; None when all are."""
    lines = iter(line.strip() for line in out.split("\n"))
    for pattern in patterns:
        if not any(pattern.search(line) for line in lines):
            return pattern.pattern
    return None


def main(work):
    sessions = harness.Sessions(LISKAVOR, None, work)
    folder = os.path.join(work, "M")
    sessions.copy(work, folder, names=())
    subprocess.run([sys.executable, harness.FIXTURE, os.path.join(work, "run"), "ship"], check=True,
                           stdout=subprocess.DEVNULL)
    code, out = sessions.run(folder, [SPECTRUM], status="NEW")
    assert code == 0, out
    # The scratch files' names must fit their field (some 80 characters),
    # else the program takes /tmp instead: a short folder of /tmp.
    scratch = tempfile.mkdtemp(prefix="lsk", dir="/tmp")
    try:
        code, out = sessions.run(folder, [CURVE, '! rm -rf "$TMPDIR"', READ, PRINT], environ={"TMPDIR": scratch})
        if os.path.exists(scratch):
            fail("the shell line did not remove the scratch folder %s" % scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if code != 1 or FATAL.search(out):
        fail("the session ends with %d:\n%s" % (code, out[-3000:]))
    missing = said_in_order(out, expected_lines(scratch))
    if missing:
        fail("the refused read does not say /%s/ in its place:\n%s" % (missing, out[-3000:]))
    # Nothing blames the WAMIT run or the input, or asks to call for help.
    for blame in ("INPUT FILE ERROR", "Input file error", "Interface File", "Error locating", "contact your"):
        if blame in out:
            fail("the refused read says '%s':\n%s" % (blame, out[-3000:]))
    if "Wave Spectra Created" in out:
        fail("the print after the refused read was run:\n" + out[-3000:])
    counts = {line: journal_lines(folder, line) for line in (CURVE, "FILE READ", "PRINT")}
    if counts != {CURVE: 1, "FILE READ": 0, "PRINT": 0}:
        fail("the journal holds the commands %s times" % counts)
    code, out = sessions.run(folder, [])
    if code != 0 or FATAL.search(out) or "NOT BEEN CLOSED" in out or "undone" in out:
        fail("the next open (%d) says:\n%s" % (code, out[-3000:]))
    if os.path.exists(os.path.join(folder, "M.MOD-rollback")):
        fail("a rollback file is left")
    shown = sessions.prints(folder)
    if shown is None or sessions.replayed(folder) != shown:
        fail("the model does not print as its journal replayed")


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="liskavor-scratchgone-", dir=os.environ.get("TMPDIR"))
    with CHECKS.ending(WORK):
        main(WORK)
