#!/usr/bin/env python3
"""A write of the model that fails at a terminal refuses the command and
lets the user go on.

    terminal.py LISKAVOR FAILWRITE TEARWRITE

A session at a terminal (a pseudo-terminal) on a model whose file cannot be
written once, when a flag file exists (tests/support/failwrite.cpp): FILE READ
and CREATE WAVE-SPECTRUM are refused and undone, the session goes on, and
once the disk has room the same commands are accepted. The model then
prints as one made by the two commands alone, and its journal holds each
once. Run from a command file typed at the terminal, the same refusal
ends that file and the user goes on. A journal that cannot be written
refuses and undoes the command whose line failed, and every later one whose
line fails too; the session's close that the journal cannot take ends it
with exit 1.

One failed write, after which the disk has room again
(tests/support/tearwrite.cpp), of the commit record that CREATE
WAVE-SPECTRUM or RUN EQUATION-SOLVER appends to the rollback file, or of
its journal line: the command is refused and undone, and the session goes
on as though it had not been typed: PRINT OVERVIEW ALL is accepted, the
same command is accepted again, EXIT closes the journal with exit 0, and
the journal replays to the model.
"""
import os
import re
import subprocess
import sys
import tempfile

import harness
from harness import PROMPT, Checks, masked

LISKAVOR, FAILWRITE, TEARWRITE = sys.argv[1:4]
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "..", "..", "..", "app", "import", "tests", "data", "wamit_set.py")
READ = "FILE READ WAMIT-RESULTS 'run/' ship"
SPECTRUM = "CREATE WAVE-SPECTRUM J1 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09"
SOLVER = "RUN EQUATION-SOLVER ( 0.0 90.0 ) ORIGINAL-FREQUENCIES"
REFUSED = "The model file was not brought up to date: the command is refused."
UNDONE = "The command was undone: the model file is as it was before it."
NOT_JOURNALLED = "The command is not journalled."
JOURNAL_REFUSES = "The journal file cannot be written"
FATAL = re.compile(r"FATAL|PROGRAMMING ERROR|RKERRO|Cannot Find body|session ends")

CHECKS = Checks("terminal")
fail = CHECKS.fail


def environment(folder):
    env = dict(os.environ, TMPDIR=folder)
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    return env


def piped(folder, commands, status="OLD", env=None):
    done = subprocess.run([LISKAVOR, "-L", "/PREFIX=./", "/NAME=M", "/STATUS=" + status],
                          input="".join(c + "\n" for c in commands) + "EXIT\n", cwd=folder,
                          env=env or environment(folder), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, errors="replace", timeout=300)
    return done.returncode, done.stdout


def model(folder, fixture=()):
    os.makedirs(folder)
    subprocess.run([sys.executable, FIXTURE, os.path.join(folder, "run"), "ship", *fixture], check=True,
                   stdout=subprocess.DEVNULL)
    code, out = piped(folder, [], status="NEW")
    assert code == 0, out


def prints(folder):
    code, out = piped(folder, ["SET PRINT FILE pr x", "SET PRINT DESTINATION CSV-FILE", "PRINT OVERVIEW ALL",
                               "PRINT DATA-SET", "PRINT WAVE-SPECTRUM J1"])
    path = os.path.join(folder, "prx.csv")
    text = open(path, errors="replace").read() if os.path.exists(path) else ""
    text = masked(text)
    return (text if code == 0 and not FATAL.search(out) else None), out


class Terminal(harness.Terminal):
    """liskavor on a pseudo-terminal, with full.flag making the next write
    of the model fail (with EVERY, every write of the file NAME while the
    flag is there)."""

    def __init__(self, folder, name="M.MOD", every=False):
        self.flag = os.path.join(folder, "full.flag")
        env = {"LD_PRELOAD": FAILWRITE, "FAILWRITE_NAME": name, "FAILWRITE_WHEN": self.flag}
        if not every:
            env["FAILWRITE_ONCE"] = "1"
        super().__init__(LISKAVOR, folder, env)


def main(work):
    # The reference: the two commands on a model whose disk has room.
    reference = os.path.join(work, "reference")
    model(reference)
    code, out = piped(reference, [READ, SPECTRUM])
    assert code == 0, out
    expected, out = prints(reference)
    assert expected, out

    folder = os.path.join(work, "terminal")
    model(folder)
    session = Terminal(folder)
    if session.read_until(PROMPT) is None:
        fail("the terminal session does not start:\n" + session.seen[-2000:])
        return
    for line in (READ, SPECTRUM):
        open(session.flag, "w").close()
        answer = session.command(line)
        if answer is None or REFUSED not in answer or UNDONE not in answer or FATAL.search(answer):
            fail("%s on a full disk is not refused and undone:\n%s" % (line, (answer or session.seen)[-2000:]))
            return
        # The session goes on with the model as it was: the same command
        # is accepted now (a spectrum or body left in memory would be
        # refused as existing already).
        answer = session.command(line)
        if answer is None or FATAL.search(answer) or "exists already" in answer or REFUSED in answer:
            fail("%s after the undone one:\n%s" % (line, (answer or session.seen)[-2000:]))
            return
    code = session.exit()
    if code != 0:
        fail("the terminal session ends with %d, not 0" % code)
    shown, out = prints(folder)
    if shown != expected:
        fail("the model after the refusals does not print as one made by the two commands alone:\n" + out[-2000:])
    journal = open(os.path.join(folder, "M.JNL"), errors="replace").read().split("\n")
    for line in (READ, SPECTRUM):
        # The journal writes the command in its own words: its first three.
        start = " ".join(line.split()[:3])
        times = sum(1 for l in journal if l.startswith(start))
        if times != 1:
            fail("the journal holds %r %d times" % (start, times))

    # From a command file typed at the terminal, the refusal ends the file:
    # its next line does not run, and the user goes on with the model as
    # it was.
    folder = os.path.join(work, "file")
    model(folder)
    with open(os.path.join(folder, "read.cmd"), "w") as f:
        f.write(READ + "\nPRINT OVERVIEW ALL\n")
    session = Terminal(folder)
    session.read_until(PROMPT)
    open(session.flag, "w").close()
    answer = session.command("@read.cmd")
    stopped = "Line 1 of read.cmd was refused: the rest of the command input file is not run."
    if answer is None or REFUSED not in answer or stopped not in answer or "PRINT OVERVIEW" in answer:
        fail("the command file's FILE READ is not refused, or the file does not stop there:\n"
             + (answer or session.seen)[-2000:])
    answer = session.command(READ)
    if answer is None or FATAL.search(answer) or REFUSED in answer:
        fail("FILE READ typed after the stopped command file:\n" + (answer or session.seen)[-2000:])
    code = session.exit()
    if code != 0:
        fail("a session that went on after a stopped command file ends with %d, not 0" % code)

    # A journal that cannot be written: the command whose line failed is
    # undone at once, and so is every later one that would change the
    # model, since the journal takes no more lines; what the session
    # reports is what the next open finds.
    folder = os.path.join(work, "journal")
    model(folder)
    code, out = piped(folder, [READ])
    assert code == 0, out
    session = Terminal(folder, name="M.JNL", every=True)
    session.read_until(PROMPT)
    open(session.flag, "w").close()
    answer = session.command(SPECTRUM)
    if answer is None or "Cannot write the journal file" not in answer or UNDONE not in answer:
        fail("a command whose journal line fails is not undone:\n" + (answer or session.seen)[-2000:])
    # The next command tries the journal again, and is refused by its own
    # failure.
    answer = session.command(SPECTRUM.replace("J1", "J2"))
    if answer is None or "Cannot write the journal file" not in answer or UNDONE not in answer:
        fail("a command whose journal line fails after another's is not refused and undone:\n" +
             (answer or session.seen)[-2000:])
    code = session.exit()
    if code != 1:
        fail("a session whose journal failed ends with %d, not 1" % code)
    os.remove(session.flag)
    journal = open(os.path.join(folder, "M.JNL"), errors="replace").read()
    if "CREATE WAVE-SPECTRUM" in journal:
        fail("the journal holds a refused command")
    # Neither spectrum is there: both are created anew, and the next open
    # has nothing to undo.
    code, out = piped(folder, [SPECTRUM, SPECTRUM.replace("J1", "J2")])
    if code != 0 or "undone" in out or "existing Wave Spectrum" in out or FATAL.search(out):
        fail("the next open finds what the session refused:\n" + out[-2000:])

    one_failed_write(work)


def one_failed_write(work):
    """A command's commit record, or its journal line, that fails once."""
    work = os.path.join(work, "once")
    os.makedirs(work)
    subprocess.run([sys.executable, FIXTURE, os.path.join(work, "run"), "ship", "--files", "GDF,1,3,4",
                    "--regular-mass"], check=True, stdout=subprocess.DEVNULL)
    sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
    base = os.path.join(work, "base")
    sessions.copy(work, base, names=())
    # WAMIT gives no body mass nor restoring: the solver needs both.
    matrices = ["CHANGE MATRIX %s %d %s" % (kind, e, value)
                for kind, value in (("BODY-MATRIX", "1000.0"), ("RESTORING", "5000.0"))
                for e in (11, 22, 33, 44, 55, 66)]
    for status, commands in (("NEW", []), ("OLD", [READ] + matrices)):
        code, out = sessions.run(base, commands, status=status)
        assert code == 0, out
    for command in (SPECTRUM, SOLVER):
        # The commit record: the rollback file's write two before the
        # command's line in the journal (the sync mark comes between).
        probe = tempfile.mkdtemp(dir=work, prefix="count")
        sessions.copy(base, probe)
        trace = os.path.join(probe, "trace.txt")
        sessions.run(probe, [command], fault={"TEARWRITE_NAME": "M.*", "TEARWRITE_MODE": "count",
                                              "TEARWRITE_TRACE": trace})
        files = [line.split()[1] for line in open(trace)]
        line = [n for n, name in enumerate(files) if name == "M.JNL"][1]
        commit = files[:line - 1].count("M.MOD-rollback")
        for target, at, said in (("M.MOD-rollback", commit, "Cannot write the rollback file ./M.MOD-rollback"),
                                 ("M.JNL", 2, "Cannot write the journal file ./M.JNL")):
            where = "%s, whose %s fails once" % (command, "commit record" if target != "M.JNL" else "journal line")
            folder = tempfile.mkdtemp(dir=work, prefix="once")
            sessions.copy(base, folder)
            session = harness.Terminal(LISKAVOR, folder, {"LD_PRELOAD": TEARWRITE, "TEARWRITE_NAME": target,
                                                          "TEARWRITE_MODE": "once", "TEARWRITE_AT": str(at)})
            if session.read_until(PROMPT) is None:
                fail(where + ": the terminal session does not start:\n" + session.seen[-2000:])
                continue
            answer = session.command(command) or session.seen
            if said not in answer or NOT_JOURNALLED not in answer or UNDONE not in answer or FATAL.search(answer):
                fail(where + ": the command is not refused and undone:\n" + answer[-2000:])
            answer = session.command("PRINT OVERVIEW ALL") or session.seen
            if JOURNAL_REFUSES in answer or "refused" in answer or "Wave Spectra Created" not in answer:
                fail(where + ": PRINT OVERVIEW ALL after it is not accepted:\n" + answer[-2000:])
            # As though it had not been typed: a spectrum left in the lists
            # would be refused as existing.
            answer = session.command(command) or session.seen
            if "existing" in answer or "refused" in answer or "Cannot write" in answer or FATAL.search(answer):
                fail(where + ": the same command after it is not accepted:\n" + answer[-2000:])
            code = session.exit()
            if code != 0:
                fail(where + ": the session ends with %d, not 0" % code)
            journal = open(os.path.join(folder, "M.JNL"), errors="replace").read()
            if not journal.rstrip().split("\n")[-2].startswith("%% Closed"):
                fail(where + ": the journal does not end with the session's closing lines:\n" + journal[-500:])
            start = " ".join(command.split()[:3])
            times = sum(1 for l in journal.split("\n") if l.startswith(start))
            if times != 1:
                fail(where + ": the journal holds the command %d times" % times)
            shown = sessions.prints(folder)
            if shown is None or sessions.replayed(folder) != shown:
                fail(where + ": the journal does not replay to the model")


work = tempfile.mkdtemp(prefix="liskavor-terminal-", dir=os.environ.get("TMPDIR"))
with CHECKS.ending(work):
    main(work)
