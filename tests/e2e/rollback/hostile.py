#!/usr/bin/env python3
"""The rollback file met where it does not belong, damaged, or left by a
full disk; a damaged model.

    hostile.py LISKAVOR TEARWRITE

A model M holding a WAMIT run is made in folder A (/PREFIX=./), and a
session in A is killed as it writes the journal line of CREATE
WAVE-SPECTRUM, once the commit record is on disk (tests/support/tearwrite.cpp).
The rollback file it leaves is then met:
1. from folder B, which holds an unrelated M.JNL, with /PREFIX=<A>/: B's
   journal is not touched, A's gets the command's line once, the model
   holds the spectrum;
2. beside another model: the open is refused with a message naming both
   files and exit 1, and neither model, journal nor rollback file changes;
   copied together with its own model to another folder, the two still go
   together;
3. with one byte of it flipped before its last record (damage, not the
   tail of a crash): the open is refused with a message naming it, and
   nothing changes.
4. A full disk at the close (from each of the last writes of a session to
   the model, its rollback file and the journal on) that the session
   reports ends it with exit 1, and the next open says that a command was
   undone only when the model does not hold it. A full disk at the
   command's own journal line, or at its commit record in the rollback
   file (which the message names), refuses and undoes the command: the
   next open finds neither the spectrum nor its line.
5. A model holding a WAMIT run with one byte flipped in its directory's
   control area is refused as a file that is not a database file, not as
   a missing file, and the refused file is left byte for byte as it was,
   without a rollback file or a dump.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

from harness import FATAL, FIXTURE, READ, SPECTRUM, SPECTRUM_LINE, Checks, Sessions, files, journal_lines

LISKAVOR, TEARWRITE = sys.argv[1:3]
UNDONE_COMMAND = "The last command on model file ./M.MOD was not completed: it has been undone."
NOT_JOURNALLED = "The command is not journalled."
FULL = re.compile(r"no space left on device", re.IGNORECASE)

CHECKS = Checks("hostile")
fail = CHECKS.fail


def setup():
    """Folder A with the model after FILE READ, and a killed session's
    files in folder "killed"."""
    subprocess.run([sys.executable, FIXTURE, os.path.join(WORK, "run"), "ship"], check=True,
                   stdout=subprocess.DEVNULL)
    base = os.path.join(WORK, "A")
    copy(WORK, base, names=())
    code, out = run(base, [], status="NEW")
    assert code == 0, out
    code, out = run(base, [READ])
    assert code == 0, out
    killed = os.path.join(WORK, "killed")
    copy(base, killed)
    kill_in_commit(killed)
    return base, killed


def from_another_folder(base):
    """1. The model of a session killed in its folder A1 opened from B, with
    B's own M.JNL beside."""
    a = os.path.join(WORK, "A1")
    copy(base, a)
    kill_in_commit(a)
    b = os.path.join(WORK, "B")
    os.makedirs(b)
    unrelated = b"%% another model's journal\n" + b"PRINT OVERVIEW ALL\n" * 800
    with open(os.path.join(b, "M.JNL"), "wb") as f:
        f.write(unrelated)
    # A prefix holds 80 characters: A1 is reached through a short name.
    os.symlink(a, os.path.join(SHORT, "A1"))
    code, out = run(b, [], prefix=os.path.join(SHORT, "A1") + "/")
    if code != 0 or FATAL.search(out):
        fail("1: the model opened from another folder does not open cleanly (%d):\n%s" % (code, out[-2000:]))
    if open(os.path.join(b, "M.JNL"), "rb").read() != unrelated:
        fail("1: the recovery changed the journal of the folder it was run from")
    if journal_lines(a, SPECTRUM_LINE) != 1:
        fail("1: the model's own journal holds the command %d times" % journal_lines(a, SPECTRUM_LINE))
    if "was completed" not in out:
        fail("1: the open does not say that the last command was completed:\n" + out[-2000:])
    holds, out = holds_spectrum(a)
    if holds is not True:
        fail("1: the completed model does not hold the spectrum:\n" + out[-2000:])


def beside_another_model(base, killed):
    """2. The rollback file beside another model, and with its own model in
    another folder."""
    other = os.path.join(WORK, "C")
    copy(WORK, other, names=())
    code, out = run(other, [], status="NEW")
    assert code == 0, out
    code, out = run(other, [READ, READ])
    assert code == 0, out
    shutil.copy(os.path.join(killed, "M.MOD-rollback"), os.path.join(other, "M.MOD-rollback"))
    before = files(other)
    code, out = run(other, [])
    if code != 1:
        fail("2: the open with another model's rollback file ends with %d, not 1" % code)
    if not re.search(r"rollback file \./M\.MOD-rollback was not written for the model file \./M\.MOD", out):
        fail("2: the refusal does not name both files:\n" + out[-2000:])
    if files(other) != before:
        fail("2: the refused open changed the other model, its journal or the rollback file")
    # Moved together, the two still go together.
    moved = os.path.join(WORK, "moved")
    copy(killed, moved, names=("M.MOD", "M.MOD-rollback"))
    with open(os.path.join(moved, "M.JNL"), "w") as f:
        f.write("%% the journal of the moved model\n")
    code, out = run(moved, [])
    if code != 0 or FATAL.search(out) or "was completed" not in out:
        fail("2: the model moved with its rollback file is not completed:\n" + out[-2000:])
    holds, out = holds_spectrum(moved)
    if holds is not True:
        fail("2: the moved model does not hold the spectrum:\n" + out[-2000:])


def damaged(killed):
    """3. One byte of the rollback file flipped, before its last record."""
    folder = os.path.join(WORK, "damaged")
    copy(killed, folder, names=("M.MOD", "M.JNL", "M.MOD-rollback"))
    path = os.path.join(folder, "M.MOD-rollback")
    data = bytearray(open(path, "rb").read())
    data[len(data) // 2] ^= 0x20
    with open(path, "wb") as f:
        f.write(data)
    before = files(folder)
    code, out = run(folder, [])
    if code != 1:
        fail("3: the open with a damaged rollback file ends with %d, not 1" % code)
    if "rollback file ./M.MOD-rollback is damaged" not in out:
        fail("3: the refusal does not name the damaged rollback file:\n" + out[-2000:])
    if files(folder) != before:
        fail("3: the refused open changed the model, its journal or the rollback file")


def full_disk(base):
    """4. A full disk at the close and at the command's journal line."""
    # Every write to the model, its rollback file and the journal.
    total = count_writes(base, [SPECTRUM], "M.*")
    print("%s: %d writes to the model's files" % (SPECTRUM, total), flush=True)
    points = [("M.*", n) for n in range(max(1, total - 4), total + 1)]
    # The journal's writes: its header, the command's line, the trailer.
    points.append(("M.JNL", 2))
    # The rollback file's writes about the command's commit record (the
    # close appends four more after it).
    logs = count_writes(base, [SPECTRUM], "M.MOD-rollback")
    points += [("M.MOD-rollback", n) for n in range(max(1, logs - 6), logs - 3)]
    commit_refused = False
    for target, n in points:
        where = "4: a full disk from write %d of %s on" % (n, target)
        folder = tempfile.mkdtemp(dir=WORK, prefix="full")
        copy(base, folder)
        counter = os.path.join(folder, "count.txt")
        code, out = run(folder, [SPECTRUM], fault={"TEARWRITE_NAME": target, "TEARWRITE_MODE": "enospc",
                                                   "TEARWRITE_AT": str(n), "TEARWRITE_COUNT": counter})
        # The time stamps of a session may make it write a record less.
        if int(open(counter).read()) < n:
            continue
        if FATAL.search(out):
            fail(where + " ends in an internal error:\n" + out[-2000:])
            continue
        # A failure the session reports ends it with exit 1 (a mark of the
        # rollback file that cannot be written loses nothing and is not one).
        if FULL.search(out) and code != 1:
            fail(where + ": the session reports a full disk and ends with %d, not 1:\n%s" % (code, out[-2000:]))
        refused = "The command was undone" in out
        reopen, reopened = run(folder, [])
        holds, probe = holds_spectrum(folder)
        if reopen != 0 or FATAL.search(reopened) or holds is None:
            fail(where + ": the model does not reopen cleanly:\n" + reopened[-2000:] + probe[-2000:])
            continue
        if holds and UNDONE_COMMAND in reopened:
            fail(where + ": the next open says the last command was undone, yet the model holds it:\n" +
                 reopened[-2000:])
        if holds == refused:
            fail(where + ": the session %s the command, yet the next open finds it %s" %
                 ("undid" if refused else "kept", "there" if holds else "gone"))
        if journal_lines(folder, SPECTRUM_LINE) != (1 if holds else 0):
            fail(where + ": the journal holds the command %d times, the model %s it" %
                 (journal_lines(folder, SPECTRUM_LINE), "holds" if holds else "lacks"))
        if target == "M.JNL" and not refused:
            fail(where + ": the command whose journal line failed is not undone:\n" + out[-2000:])
        at_commit = target == "M.MOD-rollback" and refused and NOT_JOURNALLED in out
        # The commit record goes to the rollback file: its failure names it.
        if at_commit and "Cannot write the rollback file ./M.MOD-rollback: No space left on device" not in out:
            fail(where + ": the failed commit record is not told as the rollback file's:\n" + out[-2000:])
        commit_refused = commit_refused or at_commit
        shutil.rmtree(folder, ignore_errors=True)
    if not commit_refused:
        fail("4: no full disk at the rollback file's commit record refused and undid the command")


def damaged_model(base):
    """5. One byte flipped in the model: the second byte of the first entry
    of the body directory's page index, which then names a record past the
    end of the file. The directory table in record 1 (from word 29, 23
    words an entry) gives the control area's first record and the words
    before its page index."""
    folder = os.path.join(WORK, "badmodel")
    copy(base, folder)
    path = os.path.join(folder, "M.MOD")
    data = bytearray(open(path, "rb").read())
    entry = (28 + 23) * 4  # directory 2
    first_record, control_words = struct.unpack_from("<2i", data, entry)
    data[(first_record - 1) * 16384 + control_words * 4 + 1] ^= 0x01
    with open(path, "wb") as f:
        f.write(data)
    before = files(folder, names=("M.MOD",))
    code, out = run(folder, [])
    if code != 1:
        fail("5: the open of a damaged model ends with %d, not 1" % code)
    if not re.search(r"Failed to OPEN DATABASE file\s+\./M\.MOD\s+File is not a DATABASE file created by RK", out):
        fail("5: the damaged model is not reported as no database file:\n" + out[-2000:])
    if "FILE NOT FOUND" in out:
        fail("5: the damaged model is reported as a missing file:\n" + out[-2000:])
    if files(folder, names=("M.MOD",)) != before:
        fail("5: the refused open wrote into the damaged model")
    for left in ("M.MOD-rollback", "rkdump.dmp"):
        if os.path.exists(os.path.join(folder, left)):
            fail("5: the refused open left %s" % left)


WORK = tempfile.mkdtemp(prefix="liskavor-hostile-", dir=os.environ.get("TMPDIR"))
SESSIONS = Sessions(LISKAVOR, TEARWRITE, WORK)
run, copy, holds_spectrum = SESSIONS.run, SESSIONS.copy, SESSIONS.holds_spectrum
count_writes, kill_in_commit = SESSIONS.count_writes, SESSIONS.kill_in_commit
SHORT = tempfile.mkdtemp(prefix="lsk", dir="/tmp")
with CHECKS.ending(WORK):
    try:
        base, killed = setup()
        from_another_folder(base)
        beside_another_model(base, killed)
        damaged(killed)
        full_disk(base)
        damaged_model(base)
    finally:
        shutil.rmtree(SHORT, ignore_errors=True)
