#!/usr/bin/env python3
"""Copies of one model used side by side in one folder.

    copies.py LISKAVOR TEARWRITE

A model holding a WAMIT run is copied twice into one folder, A.MOD and
C.MOD (the journals are each session's own). A rollback file that a
session on A leaves beside A belongs to A while A is at its name and is
the file it was written for:
1. While a session on A running CREATE WAVE-SPECTRUM is held at each of
   its writes to A.MOD inside a transaction (stopped before it,
   tests/support/tearwrite.cpp: in its start, its command, its close), a
   session on C opens and runs the same command, A's files untouched;
   continued, A's session completes. Each model holds the spectrum and
   each journal its line once. So too
   with C copied from A as A's command begins (a copy of the model in use,
   the same as A's to the words that change from session to session).
2. With A's session killed at the last write of its start and of its
   command, C opens and runs the command, A's files untouched; A's next
   open then puts A right. So too in its start, held (1) or killed, where
   the file system keeps no birth time (TEARWRITE_NOBIRTH): A at its name,
   with the recorded device and inode, is taken for the model that the
   rollback file waits for.
3. The rollback file of A's killed start, which C's content matches, is
   still refused beside C, exit 1 and no file changed, where A is not
   there (removed, or renamed to B.MOD: B's open then undoes the start,
   and C opens afterwards) or is not the file the rollback file was
   written for (A replaced by a copy of itself: A's own open then applies
   its rollback file, and C opens afterwards).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from harness import FATAL, SPECTRUM, SPECTRUM_LINE, Checks, Sessions, files, joined, journal_lines, lines

LISKAVOR, TEARWRITE = sys.argv[1:3]
# What an open says when it puts right the session killed before.
UNDONE = "was not completed"
REFUSED = "Neither file has been changed, and the model file is not opened."
NAMES = ("A.MOD", "A.JNL", "A.MOD-rollback", "C.MOD", "C.JNL", "C.MOD-rollback")

CHECKS = Checks("copies")
fail = CHECKS.fail


def kind(folder):
    """The kind of transaction of A's rollback file (the byte after its
    layout tag: S start, C command, E close), or None."""
    path = os.path.join(folder, "A.MOD-rollback")
    data = open(path, "rb").read() if os.path.exists(path) else b""
    return chr(data[8]) if len(data) > 8 else None


def stopped(process):
    """Whether PROCESS stopped itself (it is waited for until it has, or
    has ended)."""
    while process.poll() is None:
        with open("/proc/%d/stat" % process.pid) as f:
            if f.read().rsplit(")", 1)[1].split()[0] == "T":
                return True
        time.sleep(0.05)
    return False


def held(folder, at, nobirth=False):
    """A session on A in FOLDER running CREATE WAVE-SPECTRUM, stopped
    before its write AT to A.MOD: the process, or None when it ended
    without stopping."""
    argv, env = SESSIONS.session(folder, name="A", fault=dict(without(nobirth), TEARWRITE_NAME="A.MOD",
                                                              TEARWRITE_MODE="stop", TEARWRITE_AT=str(at)))
    output = open(os.path.join(folder, "A.out"), "w")
    process = subprocess.Popen(argv, cwd=folder, env=env, stdin=subprocess.PIPE, stdout=output,
                               stderr=subprocess.STDOUT, text=True)
    process.stdin.write(lines([SPECTRUM]))
    process.stdin.close()
    output.close()
    return process if stopped(process) else None


def finished(folder, process):
    """A's held session continued to its end: (exit code, output)."""
    process.send_signal(signal.SIGCONT)
    code = process.wait(timeout=300)
    return code, joined(open(os.path.join(folder, "A.out"), errors="replace").read())


def copies(name):
    """Folder NAME of WORK with two copies of the base model, A and C."""
    folder = os.path.join(WORK, name)
    SESSIONS.copy(WORK, folder, names=())
    for model in ("A.MOD", "C.MOD"):
        shutil.copy(os.path.join(BASE, "M.MOD"), os.path.join(folder, model))
    return folder


def session_kinds():
    """The kind of transaction of each write to A.MOD of a session of
    CREATE WAVE-SPECTRUM on A, by the rollback file it leaves when killed
    before it (None: none left)."""
    kinds = []
    probe = copies("probe")
    total = SESSIONS.count_writes(probe, [SPECTRUM], "A.MOD", name="A")
    shutil.rmtree(probe)
    for at in range(1, total + 1):
        folder = killed("probe", at)
        kinds.append(kind(folder))
        shutil.rmtree(folder)
    return kinds


def killed(name, at, nobirth=False):
    """Folder NAME with the copies, A's session killed before its write AT."""
    folder = copies(name)
    SESSIONS.run(folder, [SPECTRUM], name="A",
                 fault=dict(without(nobirth), TEARWRITE_NAME="A.MOD", TEARWRITE_MODE="kill", TEARWRITE_AT=str(at)))
    return folder


def without(nobirth):
    """The injector's word for a file system that keeps no birth time
    (NOBIRTH), or none."""
    return {"TEARWRITE_NOBIRTH": "1"} if nobirth else {}


def holds(folder, name):
    """Whether model NAME in FOLDER holds the spectrum (None: not told)."""
    view = tempfile.mkdtemp(dir=WORK, prefix="view")
    shutil.copy(os.path.join(folder, name + ".MOD"), os.path.join(view, "M.MOD"))
    answer, _ = SESSIONS.holds_spectrum(view)
    shutil.rmtree(view, ignore_errors=True)
    return answer


def opens(where, folder, name, nobirth=False):
    """A session of the spectrum on NAME in FOLDER: it opens, and the model
    and its journal then hold the command."""
    code, out = run(folder, [SPECTRUM], name=name, fault=without(nobirth) or None)
    if code != 0 or FATAL.search(out) or "rollback file" in out:
        fail("%s: %s does not open and run the command (%d):\n%s" % (where, name, code, out[-2000:]))
        return
    if journal_lines(folder, SPECTRUM_LINE, name=name + ".JNL") != 1 or not holds(folder, name):
        fail("%s: %s's model or journal does not hold the command once" % (where, name))


def side_by_side(where, at, copied=False, nobirth=False):
    """1. C opens while A's session is held before its write AT (COPIED: C
    is copied from A then)."""
    folder = copies("1 " + where)
    process = held(folder, at, nobirth)
    if process is None:
        fail("%s: A's session was not held" % where)
        return
    if copied:
        shutil.copy(os.path.join(folder, "A.MOD"), os.path.join(folder, "C.MOD"))
    before = files(folder, NAMES[:3])
    opens(where, folder, "C", nobirth)
    if files(folder, NAMES[:3]) != before:
        fail("%s: C's session changed A's files" % where)
    code, out = finished(folder, process)
    if code != 0 or FATAL.search(out):
        fail("%s: A's session does not complete (%d):\n%s" % (where, code, out[-2000:]))
    if journal_lines(folder, SPECTRUM_LINE, name="A.JNL") != 1 or not holds(folder, "A"):
        fail("%s: A's model or journal does not hold the command once" % where)
    left = [name for name in ("A.MOD-rollback", "C.MOD-rollback") if os.path.exists(os.path.join(folder, name))]
    if left:
        fail("%s: rollback files left: %s" % (where, left))


def after_kill(where, at, nobirth=False):
    """2. C opens while A's killed session waits for A's next open."""
    folder = killed("2 " + where, at, nobirth)
    before = files(folder, NAMES[:3])
    opens(where, folder, "C", nobirth)
    if files(folder, NAMES[:3]) != before:
        fail("%s: C's session changed A's files" % where)
    code, out = run(folder, [], name="A", fault=without(nobirth) or None)
    if code != 0 or FATAL.search(out) or UNDONE not in out:
        fail("%s: A's open does not put right what was killed (%d):\n%s" % (where, code, out[-2000:]))
    if os.path.exists(os.path.join(folder, "A.MOD-rollback")) or holds(folder, "A") is not False or \
            journal_lines(folder, SPECTRUM_LINE, name="A.JNL") != 0:
        fail("%s: A holds the command it was killed in, or its rollback file is left" % where)


def refused(where, folder, gone):
    """C's open is refused for A's rollback file; GONE: A is not there."""
    names = NAMES + ("B.MOD",)
    before = files(folder, names)
    code, out = run(folder, [], name="C")
    owner = "The rollback file ./A.MOD-rollback belongs to the model file ./A.MOD" + \
            (", which is no longer there (renamed or removed):" if gone else ":")
    if code != 1 or owner not in out or "the model file ./C.MOD is another file with the same content." not in out \
            or REFUSED not in out:
        fail("%s: C's open is not refused for A's rollback file (%d):\n%s" % (where, code, out[-2000:]))
    if files(folder, names) != before:
        fail("%s: the refused open changed a file" % where)


def kept_refusals(at):
    """3. Where A is not there, or is not the file the rollback file was
    written for."""
    folder = killed("3 removed", at)
    os.remove(os.path.join(folder, "A.MOD"))
    refused("3, A removed", folder, True)

    folder = killed("3 renamed", at)
    os.rename(os.path.join(folder, "A.MOD"), os.path.join(folder, "B.MOD"))
    refused("3, A renamed", folder, True)
    code, out = run(folder, [], name="B")
    if code != 0 or FATAL.search(out) or UNDONE not in out:
        fail("3, A renamed: B's open does not undo A's start (%d):\n%s" % (code, out[-2000:]))
    opens("3, A renamed", folder, "C")

    folder = killed("3 replaced", at)
    model = os.path.join(folder, "A.MOD")
    shutil.copy(model, model + ".copy")
    os.rename(model + ".copy", model)
    refused("3, A replaced", folder, False)
    code, out = run(folder, [], name="A")
    if code != 0 or FATAL.search(out) or UNDONE not in out:
        fail("3, A replaced: A's open does not apply its rollback file (%d):\n%s" % (code, out[-2000:]))
    opens("3, A replaced", folder, "C")


def main():
    kinds = session_kinds()
    for at, name in enumerate(kinds, 1):
        if name is not None:
            side_by_side("1, held at write %d (%s)" % (at, name), at)
    command = kinds.index("C") + 1
    side_by_side("1, C copied from A as its command begins", command, copied=True)
    start = len(kinds) - kinds[::-1].index("S")
    after_kill("2, killed in its start", start)
    # Where the file system keeps no birth time, A at its name, with the
    # recorded device and inode, is taken to be the model the rollback
    # file waits for: C, another file, opens.
    side_by_side("1, held in its start, no birth time", start, nobirth=True)
    after_kill("2, killed in its start, no birth time", start, nobirth=True)
    after_kill("2, killed in its command", len(kinds) - kinds[::-1].index("C"))
    kept_refusals(start)


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="copies", dir=os.getcwd())
    # One clock for A's sessions: the writes counted are the writes held.
    SESSIONS = Sessions(LISKAVOR, TEARWRITE, WORK, clock=int(time.time()))
    run = SESSIONS.run
    with CHECKS.ending(WORK):
        BASE = SESSIONS.make_base()
        main()
