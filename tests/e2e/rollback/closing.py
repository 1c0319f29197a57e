#!/usr/bin/env python3
"""What a session says after a write that failed, or a rollback file that it
could not remove, and how it closes.

    closing.py LISKAVOR TEARWRITE

A model M holding a WAMIT run; sessions of CREATE WAVE-SPECTRUM (then PRINT
OVERVIEW ALL) from a pipe, with the injector (tests/support/tearwrite.cpp):
1. Only the removal of the rollback file fails, once the command is
   complete (the unlink, or the folder's sync after it; once, or at every
   later removal, the close's too): the command is done and journalled,
   and the session says so and goes on (its PRINT runs, exit 0). The next
   open changes nothing and says nothing of it: the model holds the
   spectrum, the journal its line once. At a terminal, a session killed
   once it has told leaves the command's own rollback file, which the
   next open takes the same way.
2. A write that fails once under the command (its journal line, its commit
   record, a write of the model; or the journal line, and then the removal
   of the rollback file after the undo): the command is undone, and the
   session ends with exit 1, saying so once. Its close does not write the
   undone command's pages into the sealed file ("Failed to WRITE ... ERROR
   DURING WRITE"), and closes the model and the journal, so that the next
   open finds both closed properly, without the spectrum.
3. The journal's opening lines that cannot be written: the session's start
   is said to be not journalled (not a command), and the journal is left
   as it was, without closing lines.
4. The journal's closing lines that cannot be written at EXIT: the session
   says so once, before it says it is terminated (the last words a user
   reads are not contradicted by a later line), and ends with exit 1; the
   command stays done and journalled, and the next open takes the model
   as closed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import harness
from harness import FATAL, SPECTRUM, SPECTRUM_LINE, Checks, files, journal_lines

LISKAVOR, TEARWRITE = sys.argv[1:3]
ROLLBACK = "./M.MOD-rollback"
NOT_REMOVED = "The rollback file %s could not be removed: Input/output error." % ROLLBACK
NOT_SYNCED = "The removal of the rollback file %s could not be forced to disk: Input/output error." % ROLLBACK
DONE = "The command is done and journalled."
HARMLESS = "The rollback file left over changes nothing:"
UNDONE = "The command was undone: the model file is as it was before it."
# What no session whose command is complete, or undone, may say.
UNTRUE = re.compile(r"not journalled|could not be undone|refused|close could not be journalled")
# The close of a session that wrote into its sealed model file.
SEALED_WRITE = re.compile(r"ERROR DURING WRITE")
# What an open says of a rollback file it applied, or of a model left open.
OPEN_TOLD = re.compile(r"was completed|been undone|left as it is|NOT BEEN CLOSED")
OVERVIEW = "Wave Spectra Created"
CLOSE_NOT_JOURNALLED = "The session's close could not be journalled."
TERMINATED = "Your LISKAVOR session is terminated"

CHECKS = Checks("closing")
fail = CHECKS.fail


WRITE_FAILURE = "The rest of the input is not run because a write of the model file or the journal failed."


def removing(mode, at):
    return {"TEARWRITE_REMOVE_NAME": "M.MOD-rollback", "TEARWRITE_REMOVE_MODE": mode, "TEARWRITE_REMOVE_AT": str(at)}


def closed(folder):
    """Whether the journal in FOLDER ends with a session's closing lines."""
    lines = open(os.path.join(folder, "M.JNL"), errors="replace").read().rstrip().split("\n")
    return len(lines) >= 2 and lines[-2].startswith("%% Closed")


def next_open(folder, where, holds):
    """The next open in FOLDER changes nothing and says nothing of the
    rollback file or of the close; the model holds the spectrum (HOLDS)
    or not, the journal its line as often."""
    before = files(folder, names=("M.MOD", "M.JNL"))
    code, out = run(folder, [])
    if code != 0 or FATAL.search(out) or OPEN_TOLD.search(out):
        fail(where + ": the next open (%d) says:\n%s" % (code, out[-2000:]))
    if os.path.exists(os.path.join(folder, "M.MOD-rollback")):
        fail(where + ": the next open leaves the rollback file")
    after = files(folder, names=("M.JNL",))["M.JNL"]
    if not after.startswith(before["M.JNL"]):
        fail(where + ": the next open changed the journal's lines")
    if journal_lines(folder, SPECTRUM_LINE) != (1 if holds else 0):
        fail(where + ": the journal holds the command %d times" % journal_lines(folder, SPECTRUM_LINE))
    found, out = holds_spectrum(folder)
    if found is not holds:
        fail(where + ": the model %s the spectrum:\n%s" % ("lacks" if holds else "holds", out[-2000:]))


def removal_fails(base):
    """1. The removal of the command's rollback file fails (the start's is
    the first removal, the command's the second)."""
    for mode, said, left in (("once", NOT_REMOVED, False), ("sync", NOT_SYNCED, False), ("on", NOT_REMOVED, True)):
        where = "1 (removal %s)" % mode
        folder = tempfile.mkdtemp(dir=WORK, prefix="removal")
        copy(base, folder)
        code, out = run(folder, [SPECTRUM, "PRINT OVERVIEW ALL"], fault=removing(mode, 2))
        told = out.count(said)
        if code != 0 or FATAL.search(out) or UNTRUE.search(out) or UNDONE in out:
            fail(where + ": the complete command is not taken as done (%d):\n%s" % (code, out[-2000:]))
        if told == 0 or DONE not in out or HARMLESS not in out:
            fail(where + ": the session does not say what is true of the command:\n" + out[-2000:])
        if OVERVIEW not in out:
            fail(where + ": the session does not go on after the command:\n" + out[-2000:])
        # At every later removal the close's fails too, and is told as such.
        if left and (told < 2 or "The model file is closed." not in out):
            fail(where + ": the close whose rollback file stays is not told:\n" + out[-2000:])
        if not closed(folder):
            fail(where + ": the journal does not end with the session's closing lines")
        if os.path.exists(os.path.join(folder, "M.MOD-rollback")) != left:
            fail(where + ": the rollback file is %s after the session" % ("gone" if left else "left"))
        next_open(folder, where, holds=True)

    # A session killed once it has told leaves the command's own rollback
    # file, with the command's line at the end of the journal.
    where = "1 (killed after the removal failed)"
    folder = tempfile.mkdtemp(dir=WORK, prefix="killed")
    copy(base, folder)
    session = harness.Terminal(LISKAVOR, folder, dict(removing("once", 2), LD_PRELOAD=TEARWRITE))
    session.read_until(harness.PROMPT)
    answer = session.command(SPECTRUM) or session.seen
    session.kill()
    if NOT_REMOVED not in answer or DONE not in answer or UNTRUE.search(answer):
        fail(where + ": the terminal session does not say what is true of the command:\n" + answer[-2000:])
    if not os.path.exists(os.path.join(folder, "M.MOD-rollback")):
        fail(where + ": no rollback file is left")
    before = files(folder, names=("M.JNL",))["M.JNL"]
    code, out = run(folder, [])
    if code != 0 or FATAL.search(out) or re.search(r"was completed|been undone|left as it is", out):
        fail(where + ": the next open (%d) says:\n%s" % (code, out[-2000:]))
    if not files(folder, names=("M.JNL",))["M.JNL"].startswith(before):
        fail(where + ": the next open changed the journal's lines")
    if journal_lines(folder, SPECTRUM_LINE) != 1 or holds_spectrum(folder)[0] is not True:
        fail(where + ": the next open did not keep the command once")


def write_numbers(base):
    """The numbers among the writes to the model's files (M.*) of the
    command's journal line, its commit record (the rollback file's write
    two before the line: the sync mark comes between) and the last write
    of the model before it."""
    probe = tempfile.mkdtemp(dir=WORK, prefix="count")
    copy(base, probe)
    trace = os.path.join(probe, "trace.txt")
    run(probe, [SPECTRUM], fault={"TEARWRITE_NAME": "M.*", "TEARWRITE_MODE": "count", "TEARWRITE_TRACE": trace})
    names = [line.split()[1] for line in open(trace)]
    line = [n for n, name in enumerate(names, 1) if name == "M.JNL"][1]
    model = max(n for n, name in enumerate(names[:line - 2], 1) if name == "M.MOD")
    assert names[line - 3] == "M.MOD-rollback", names
    return {"its journal line": line, "its commit record": line - 2, "a write of the model": model}


def undone_from_a_pipe(base):
    """2. A write that fails once under the command, from a pipe."""
    faults = {what: {"TEARWRITE_NAME": "M.*", "TEARWRITE_MODE": "once", "TEARWRITE_AT": str(n)}
              for what, n in write_numbers(base).items()}
    cases = [(what, fault, False) for what, fault in faults.items()]
    cases.append(("its journal line, and the removal after the undo",
                  dict(faults["its journal line"], **removing("once", 2)), True))
    for what, fault, stays in cases:
        where = "2 (%s)" % what
        folder = tempfile.mkdtemp(dir=WORK, prefix="undone")
        copy(base, folder)
        code, out = run(folder, [SPECTRUM, "PRINT OVERVIEW ALL"], fault=fault)
        if code != 1 or FATAL.search(out) or out.count(UNDONE) != 1 or OVERVIEW in out:
            fail(where + ": the command is not undone once, with the session ended (%d):\n%s" % (code, out[-2000:]))
        if SEALED_WRITE.search(out) or re.search(r"could not be undone|Failed to CLOSE|close could not", out):
            fail(where + ": the session's close says more than the undone command:\n" + out[-2000:])
        # Nothing was wrong with the input: the end says what failed.
        if "Input file error" in out or "INPUT FILE ERROR" in out or WRITE_FAILURE not in out:
            fail(where + ": the session's end blames the input, not the failed write:\n" + out[-2000:])
        if stays and (NOT_REMOVED not in out or HARMLESS not in out):
            fail(where + ": the rollback file that could not be removed is not told of:\n" + out[-2000:])
        if not closed(folder):
            fail(where + ": the journal does not end with the session's closing lines")
        next_open(folder, where, holds=False)


def opening_lines(base):
    """3. The journal's opening lines fail: its first write."""
    where = "3"
    folder = tempfile.mkdtemp(dir=WORK, prefix="opening")
    copy(base, folder)
    before = files(folder)
    code, out = run(folder, [SPECTRUM], fault={"TEARWRITE_NAME": "M.JNL", "TEARWRITE_MODE": "once", "TEARWRITE_AT": "1"})
    if code != 1 or "The session's start could not be journalled." not in out or "The command is" in out:
        fail(where + ": the journal's opening lines are not told as the session's start (%d):\n%s" % (code, out[-2000:]))
    if files(folder) != before:
        fail(where + ": the start that could not be journalled changed the model or the journal")


def closing_lines(base):
    """4. The journal's closing lines fail: its third write, after its
    opening lines and the command's line."""
    where = "4"
    folder = tempfile.mkdtemp(dir=WORK, prefix="closing")
    copy(base, folder)
    code, out = run(folder, [SPECTRUM], fault={"TEARWRITE_NAME": "M.JNL", "TEARWRITE_MODE": "once", "TEARWRITE_AT": "3"})
    told = out.find(CLOSE_NOT_JOURNALLED)
    if code != 1 or FATAL.search(out) or out.count(CLOSE_NOT_JOURNALLED) != 1 or "The command is" in out:
        fail(where + ": the journal's closing lines are not told once as the session's close (%d):\n%s"
             % (code, out[-2000:]))
    elif told > out.find(TERMINATED):
        fail(where + ": the failed close is told after the session is terminated:\n" + out[-2000:])
    if closed(folder):
        fail(where + ": the journal ends with closing lines that could not be written")
    next_open(folder, where, holds=True)


WORK = tempfile.mkdtemp(prefix="liskavor-closing-", dir=os.environ.get("TMPDIR"))
SESSIONS = harness.Sessions(LISKAVOR, TEARWRITE, WORK)
run, copy, holds_spectrum = SESSIONS.run, SESSIONS.copy, SESSIONS.holds_spectrum
with CHECKS.ending(WORK):
    BASE = SESSIONS.make_base()
    removal_fails(BASE)
    undone_from_a_pipe(BASE)
    opening_lines(BASE)
    closing_lines(BASE)
