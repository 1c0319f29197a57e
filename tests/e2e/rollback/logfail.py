#!/usr/bin/env python3
"""A message log that cannot be written refuses nothing.

    logfail.py LISKAVOR TEARWRITE

The log is a copy of the screen, not the model's data. A preloaded injector
(tests/support/tearwrite.cpp) fails a write of LISKAVOR.MLG with ENOSPC,
that write alone or it and every later one, during one command of a piped
session: CREATE WAVE-SPECTRUM, FILE READ (at its first write and in the
middle of its progress), CREATE SHORT-TERM-RESPONSE, RUN EQUATION-SOLVER and
DELETE WAVE-SPECTRUM. Each session must say once that the log is written no
more, refuse nothing and end with exit 0, its journal must hold the command
as a session without the fault does, its model must print as that
session's model does, and the journal must replay to a model that prints
the same. The same holds at a terminal (a pseudo-terminal) for CREATE
WAVE-SPECTRUM, where the user goes on and EXIT ends with exit 0.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

import harness
from harness import FATAL, PROMPT, Checks, masked

LISKAVOR, TEARWRITE = sys.argv[1:3]
WORKERS = int(os.environ.get("ROLLBACK_WORKERS", "4"))
LOG = "LISKAVOR.MLG"
READ = "FILE READ WAMIT-RESULTS 'run/' ship"
SPECTRUM = harness.SPECTRUM
SHORT = "CREATE SHORT-TERM-RESPONSE ( HEAVE ) ( 0 ) J 1 1 NONE"
MATRICES = (["CHANGE MATRIX BODY-MATRIX %d 1000.0" % e for e in (11, 22, 33, 44, 55, 66)] +
            ["CHANGE MATRIX RESTORING %d 5000.0" % e for e in (11, 22, 33, 44, 55, 66)])
SOLVER = "RUN EQUATION-SOLVER 90.0 ORIGINAL-FREQUENCIES"
# The prints compared: every object of the model, and the motions that the
# solver changes.
PRINTS = ["SET PRINT FILE pr x", "SET PRINT DESTINATION CSV-FILE", "PRINT OVERVIEW ALL", "PRINT DATA-SET",
          "PRINT RESPONSE-VARIABLE ( HEAVE ) 90.0"]
SAID = "Cannot write the message log"
# Each case: the commands that make the model before, the command under
# test, and which of the log's writes made during that command fail
# ("first", "middle") in which ways.
CASES = [
    ("spectrum", [READ], SPECTRUM, [("first", "once"), ("first", "enospc")]),
    ("fileread", [], READ, [("first", "once"), ("middle", "enospc")]),
    ("short", [READ, SPECTRUM], SHORT, [("first", "once")]),
    ("solver", [READ] + MATRICES, SOLVER, [("first", "enospc")]),
    ("delete", [READ, SPECTRUM], "DELETE WAVE-SPECTRUM J1", [("first", "once")]),
]

CHECKS = Checks("logfail")
fail = CHECKS.fail


class Models:
    def __init__(self, work):
        self.work = work
        self.sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
        self.replays = {}

    def folder(self, source, prefix):
        folder = tempfile.mkdtemp(dir=self.work, prefix=prefix)
        self.sessions.copy(source, folder)
        return folder

    def prints(self, folder):
        probe = self.folder(folder, "prints")
        code, out = self.sessions.run(probe, PRINTS)
        path = os.path.join(probe, "prx.csv")
        text = open(path, errors="replace").read() if os.path.exists(path) else ""
        shutil.rmtree(probe, ignore_errors=True)
        return masked(text) if code == 0 and text and not FATAL.search(out) else None

    def replayed(self, commands):
        key = "\n".join(commands)
        if key not in self.replays:
            fresh = tempfile.mkdtemp(dir=self.work, prefix="replay")
            self.sessions.copy(self.work, fresh, names=())
            code, out = self.sessions.run(fresh, [], status="NEW")
            assert code == 0, out
            code, _ = self.sessions.run(fresh, commands)
            self.replays[key] = self.prints(fresh) if code == 0 else None
        return self.replays[key]

    def reference(self, folder, command):
        """A session of COMMAND on a copy of FOLDER whose log is written:
        its journal's commands, its model's prints, and the log's writes
        made during COMMAND, by number (those after the start's last one,
        its graphics device line and the blank after it, and before the
        session's end)."""
        probe = self.folder(folder, "ref")
        trace = os.path.join(probe, "trace.txt")
        code, out = self.sessions.run(probe, [command], fault={"TEARWRITE_NAME": LOG, "TEARWRITE_MODE": "count",
                                                               "TEARWRITE_TRACE": trace})
        assert code == 0, out
        log = open(os.path.join(probe, LOG), "rb").read()
        texts = []
        for line in open(trace):
            _, _, _, offset, size = line.split()
            texts.append(log[int(offset):int(offset) + int(size)].decode(errors="replace"))
        start = max(n for n, text in enumerate(texts, 1) if "Current Graphics Device" in text) + 1
        end = min(n for n, text in enumerate(texts, 1) if "session is terminated" in text)
        reference = (commands_of(probe), self.prints(probe), list(range(start + 1, end)))
        shutil.rmtree(probe, ignore_errors=True)
        return reference


def commands_of(folder):
    text = open(os.path.join(folder, "M.JNL"), errors="replace").read()
    return [line for line in text.split("\n") if line.strip() and not line.startswith("%%")]


def main(work):
    models = Models(work)
    subprocess.run([sys.executable, harness.FIXTURE, os.path.join(work, "run"), "ship", "--regular-mass"], check=True,
                   stdout=subprocess.DEVNULL)
    plan = []
    references = {}
    for name, before, command, faults in CASES:
        base = os.path.join(work, name)
        models.sessions.copy(work, base, names=())
        for status, commands in (("NEW", []), ("OLD", before)):
            code, out = models.sessions.run(base, commands, status=status)
            assert code == 0, out
        journalled, shown, writes = models.reference(base, command)
        references[name] = (journalled, shown)
        print("%s: the log's writes %d to %d are the command's" % (command, writes[0], writes[-1]), flush=True)
        for where, mode in faults:
            n = writes[0] if where == "first" else writes[len(writes) // 2]
            plan.append((name, base, command, where, mode, n))

    def piped(item):
        name, base, command, where, mode, n = item
        what = "%s, the log failing at its write %d (%s of the command, %s)" % (
            command, n, where, "alone" if mode == "once" else "and every later one")
        folder = models.folder(base, "pt")
        code, out = models.sessions.run(folder, [command],
                                        fault={"TEARWRITE_NAME": LOG, "TEARWRITE_MODE": mode, "TEARWRITE_AT": str(n)})
        problems = []
        if code != 0:
            problems.append("exit %d, not 0" % code)
        if out.count(SAID) != 1:
            problems.append("the log's failure is said %d times, not once" % out.count(SAID))
        if "refused" in out or "INPUT FILE ERROR" in out or FATAL.search(out):
            problems.append("the session refused something:\n" + out[-2000:])
        journalled, shown = references[name]
        commands = commands_of(folder)
        if commands != journalled:
            problems.append("the journal does not hold the command as a session without the fault does")
        model = models.prints(folder)
        if model != shown:
            problems.append("the model does not print as that of a session without the fault")
        return what, problems, commands, model, folder

    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        results = list(pool.map(piped, plan))
    for what, problems, commands, model, folder in results:
        if model is not None and models.replayed(commands) != model:
            problems.append("the journal replays to another model")
        for p in problems:
            fail(what + ": " + p)
        print("%s: %s" % (what, "; ".join(problems) or "taken, journalled, exit 0"), flush=True)
        if not problems:
            shutil.rmtree(folder, ignore_errors=True)

    # At a terminal: the user goes on after the log's failure.
    name, base, command, _, _, n = plan[0]
    folder = models.folder(base, "tty")
    session = harness.Terminal(LISKAVOR, folder, {"LD_PRELOAD": TEARWRITE, "TEARWRITE_NAME": LOG,
                                                  "TEARWRITE_MODE": "once", "TEARWRITE_AT": str(n)})
    if session.read_until(PROMPT) is None:
        session.kill()
        fail("at a terminal: the session does not start")
        return
    answer = session.command(command) or ""
    if SAID not in answer or "refused" in answer:
        fail("at a terminal, %s with the log failing: %s" % (command, answer[-2000:]))
    answer = session.command("PRINT OVERVIEW ALL")
    if answer is None or "Wave Spectra Created                    =      1" not in answer:
        fail("at a terminal: the session does not go on after the log's failure")
    code = session.exit()
    if code != 0:
        fail("at a terminal: EXIT ends with %d after the log's failure" % code)
    if commands_of(folder) != references[name][0] + ["PRINT OVERVIEW ALL"]:
        fail("at a terminal: the journal does not hold the command")
    print("at a terminal, %s, the log failing at its write %d: exit %d" % (command, n, code), flush=True)


work = tempfile.mkdtemp(prefix="liskavor-logfail-", dir=os.environ.get("TMPDIR"))
with CHECKS.ending(work):
    main(work)
