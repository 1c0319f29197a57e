#!/usr/bin/env python3
"""A journal line torn by a crash after the command's commit record.

    journal.py LISKAVOR TEARWRITE

A model M holding a WAMIT run is made in folder A (/PREFIX=./); sessions
on copies of it are killed halfway through writing the journal line of
CREATE WAVE-SPECTRUM, with its commit record on disk (tests/support/tearwrite.cpp).
1. A line before it edited by hand (its length kept) before the reopen:
   the open completes the command's line, and the journal replays to the
   model (replayed into a fresh model, it prints the same).
2. A line added by hand before the reopen: the journal is left as it is,
   and the next session's opening lines start on a line of their own.
3. The journal read-only for the user who opens the model: the open is
   refused with exit 1, naming the journal, and model, journal and rollback
   file are left byte for byte; once the journal can be written, the next
   open completes it, and it replays to the model. (The tests run as root
   in CI, which writes any file: the refused open is run as user nobody.)
4. Killed after the commit record and before any of the command's line
   reached the journal, with the session's opening line edited by hand:
   the journal is left as it is, and the open says what it found there
   (its text before the command changed since, the command is in the
   model and not in the journal); the model holds the spectrum.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from harness import FATAL, SPECTRUM, SPECTRUM_LINE, Checks, Sessions, files, journal_lines

LISKAVOR, TEARWRITE = sys.argv[1:3]
COMPLETED = "was completed: the model file holds it"
# The opening lines of a session written on after other text in its line.
GLUED = re.compile(r"[^\n]+%% \n%% Opened")

CHECKS = Checks("journal")
fail = CHECKS.fail


def torn(base, folder):
    """A copy of BASE in FOLDER whose session was killed halfway through
    the spectrum's journal line (journal writes: its header at the open,
    then the command's line)."""
    SESSIONS.copy(base, folder)
    run(folder, [SPECTRUM], fault={"TEARWRITE_NAME": "M.JNL", "TEARWRITE_MODE": "tear", "TEARWRITE_AT": "2"})
    journal = open(os.path.join(folder, "M.JNL"), "rb").read()
    assert os.path.exists(os.path.join(folder, "M.MOD-rollback")), "the torn session left no rollback file"
    assert not journal.endswith(b"\n"), "the session was not killed inside its journal line"


def edit(folder, old, new):
    path = os.path.join(folder, "M.JNL")
    text = open(path, "rb").read()
    assert old in text, "the journal has no %r" % old
    with open(path, "wb") as f:
        f.write(text.replace(old, new, 1))


def replays(folder):
    """Whether the journal in FOLDER replays to its model."""
    shown = SESSIONS.prints(folder)
    return shown is not None and SESSIONS.replayed(folder) == shown


def edited(base):
    """1. A line before the torn one edited, its length kept."""
    folder = os.path.join(WORK, "edited")
    torn(base, folder)
    edit(folder, b"%% Opened", b"%% OPENED")
    code, out = run(folder, [])
    if code != 0 or FATAL.search(out) or COMPLETED not in out or "has been left as it is" in out:
        fail("1: the torn line after an edited one is not completed (%d):\n%s" % (code, out[-2000:]))
    if journal_lines(folder, SPECTRUM_LINE) != 1:
        fail("1: the journal holds the command %d times" % journal_lines(folder, SPECTRUM_LINE))
    if not replays(folder):
        fail("1: the journal does not replay to the model")


def added(base):
    """2. A line added before the torn one: the journal is not the
    command's, and the next session starts on a new line."""
    folder = os.path.join(WORK, "added")
    torn(base, folder)
    edit(folder, b"%% Opened", b"%% a note\n%% Opened")
    code, out = run(folder, [])
    if code != 0 or FATAL.search(out) or "The journal file ./M.JNL has been left as it is" not in out:
        fail("2: the journal with an added line is not left as it is (%d):\n%s" % (code, out[-2000:]))
    text = open(os.path.join(folder, "M.JNL"), errors="replace").read()
    if GLUED.search(text):
        fail("2: the next session's opening lines follow the torn line on its line:\n" + GLUED.search(text).group(0))


def before_its_line(base):
    """4. Killed before the command's line, a line before it edited."""
    folder = os.path.join(WORK, "before its line")
    SESSIONS.copy(base, folder)
    SESSIONS.kill_in_commit(folder)
    path = os.path.join(folder, "M.JNL")
    text = open(path, "rb").read()
    # The killed session's own opening line: within the last bytes that
    # the command's rollback file knows the journal by.
    at = text.rindex(b"%% Opened")
    with open(path, "wb") as f:
        f.write(text[:at] + b"%% OPENED" + text[at + len(b"%% Opened"):])
    edited = open(path, "rb").read()
    code, out = run(folder, [])
    said = "The journal file ./M.JNL has been left as it is: its text before the command changed after the command " \
           "began; the command is in the model file and not in the journal."
    if code != 0 or FATAL.search(out) or COMPLETED not in out or said not in out:
        fail("4: the open does not say what it found in the edited journal (%d):\n%s" % (code, out[-2000:]))
    if not open(path, "rb").read().startswith(edited) or journal_lines(folder, SPECTRUM_LINE) != 0:
        fail("4: the edited journal was changed, or given the command's line")
    holds, probe = SESSIONS.holds_spectrum(folder)
    if holds is not True:
        fail("4: the completed model does not hold the spectrum:\n" + probe[-2000:])


def as_nobody():
    """How to run the program as a user without write access to a 0444
    file: root writes any file, so root runs it as nobody; another user is
    such a user itself. None when root cannot change users."""
    if os.geteuid() != 0:
        return ()
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        return None
    user = [setpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"]
    probe = subprocess.run(user + ["true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return user if probe.returncode == 0 else None


def read_only(base):
    """3. The journal read-only for the user who opens the model."""
    user = as_nobody()
    if user is None:
        print("3: SKIPPED: no user without write access to a read-only file can be used (setpriv to nobody "
              "failed)", flush=True)
        return
    folder = os.path.join(WORK, "read-only")
    torn(base, folder)
    if user:
        # Nobody reaches the program and the folder, and opens the model
        # and the other files the killed session left (its lock file).
        if subprocess.run(user + ["test", "-x", LISKAVOR]).returncode != 0:
            print("3: SKIPPED: user nobody cannot run %s" % LISKAVOR, flush=True)
            return
        for path in (WORK, folder):
            os.chmod(path, 0o777)
        for name in os.listdir(folder):
            if not os.path.islink(os.path.join(folder, name)):
                os.chmod(os.path.join(folder, name), 0o666)
    journal = os.path.join(folder, "M.JNL")
    os.chmod(journal, 0o444)
    before = files(folder)
    code, out = run(folder, [], user=user)
    if code != 1 or FATAL.search(out) or "must repair the journal file ./M.JNL" not in out or \
            "it cannot be written: Permission denied" not in out:
        fail("3: the open with a read-only journal to repair is not refused naming it (%d):\n%s" % (code, out[-2000:]))
    if files(folder) != before:
        fail("3: the refused open changed the model, its journal or the rollback file")
    os.chmod(journal, 0o644)
    code, out = run(folder, [])
    if code != 0 or FATAL.search(out) or COMPLETED not in out:
        fail("3: the journal made writable is not completed by the next open (%d):\n%s" % (code, out[-2000:]))
    if journal_lines(folder, SPECTRUM_LINE) != 1 or not replays(folder):
        fail("3: the completed journal does not replay to the model")


WORK = tempfile.mkdtemp(prefix="liskavor-journal-", dir=os.environ.get("TMPDIR"))
SESSIONS = Sessions(LISKAVOR, TEARWRITE, WORK)
run = SESSIONS.run
with CHECKS.ending(WORK):
    BASE = SESSIONS.make_base()
    edited(BASE)
    added(BASE)
    before_its_line(BASE)
    read_only(BASE)
