#!/usr/bin/env python3
"""A start at a name never takes another model's undo.

    renamed.py LISKAVOR TEARWRITE

A session on model M draws into the plot file pl.PS, which it holds open
(noted in M.MOD-plot), and is killed inside CREATE WAVE-SPECTRUM at each
write of the command to M's files (tests/support/tearwrite.cpp: a write
of the model torn, one of the rollback file or the journal never done).
The user renames M.MOD to D.MOD and starts /STATUS=NEW and /STATUS=OLD at
M: each ends with exit 1, names the files that the killed session left at
M's names (its rollback file, the note, the lock file) and what can be
done, and leaves every file of the folder byte for byte. D then opens
with the command undone (completed once its commit record was on disk)
and prints as before it (after it), with pl.PS ended as EXIT would have
ended it, the journal holding the command as the model does, and nothing
of M's names left but the lock file, which D's open names (and a rollback
file whose header the kill cut short, named as such), and no file of D's
lost. A NEW start at M after that leaves what D's open named: the lock
file, which serves as its lock and stays as it was, and a rollback file
cut short, which refuses it.

Where the file system keeps no birth time (TEARWRITE_NOBIRTH), D's open is
refused, naming the rollback file, the note and the lock file it leaves;
the starts at M are refused alike; D given back the name M.MOD then opens
with the command undone, leaving pl.PS as the kill left it and naming it
(no file can be shown to be the one left open there).

At two kill points, with and without birth times, the user moves M's
journal with it to D.JNL and puts another model X, with its journal, at
M's names: the starts NEW and OLD at M are refused, naming D and a way on
that keeps both models, and change no file; followed word for word (open
D; without birth times, move M.MOD and M.JNL away and give D and its
journal M's names back, which D's own refused open says too), the advice
leaves X byte for byte and brings D back as before the command (after
it), its journal holding the command as the model does.
"""
import concurrent.futures
import os
import re
import shutil
import sys
import tempfile
import time

import harness
from harness import DISPLAY, FATAL, KILLED, PRINTS, SPECTRUM, SPECTRUM_LINE, Checks, CurveModels, masked

LISKAVOR, TEARWRITE = sys.argv[1:3]
CHECKS = Checks("renamed")
fail = CHECKS.fail
WORKERS = int(os.environ.get("ROLLBACK_WORKERS", "4"))

# The session before the command: a drawing into pl.PS, held open.
DRAWN = ["SET PLOT FORMAT POSTSCRIPT", "SET PLOT FILE '' pl", "SET DISPLAY DESTINATION FILE", DISPLAY]
# M's files that the killed session leaves at M's names.
LEFT = ["./M.MOD-rollback", "./M.MOD-plot", "./M.MOD.lock"]
NOBIRTH = {"TEARWRITE_NOBIRTH": "1"}
# What the starts at M say.
SAID = {"NEW": "Model file ./M.MOD cannot be created: files of another model are at its names.",
        "OLD": "Model file ./M.MOD does not exist."}
ADVICE = "open it by its new name first: what its last session left undone is put"
LOCK_LEFT = "The lock file ./M.MOD.lock is left as it is:"
NOTE_LEFT = "The note ./M.MOD-plot of plot files left open"
LOGS = re.compile(r"LISKAVOR.*\.MLG")
# What the starts at M say where another model is there: the model the
# rollback file was written for, and the way on.
FOREIGN = "The rollback file ./M.MOD-rollback was not written for the model file ./M.MOD:"
OPEN_D = ["It was written for the model file now at ./D.MOD (renamed).",
          "Open ./D.MOD first: the rollback file is applied there"]
KEEP_BOTH = ["To keep both model files, move ./M.MOD away to a name of its own first, then",
             "give ./D.MOD back the name ./M.MOD and open it there: the rollback file is",
             "Its journal ./D.JNL goes with it: move ./M.JNL away first too, then give ./D.JNL the name ./M.JNL."]


def snapshot(folder):
    """Every file of FOLDER but the message logs, by its bytes."""
    out = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not LOGS.match(name) and os.path.isfile(path) and not os.path.islink(path):
            out[name] = open(path, "rb").read()
    return out


def content(path):
    return open(path, "rb").read() if os.path.exists(path) else None


class Renamed:
    def __init__(self, work):
        self.sessions = harness.Sessions(LISKAVOR, TEARWRITE, work, clock=int(time.time()))
        self.models = CurveModels(self.sessions, work)
        self.count = 0
        # The prints of D and the plot file that EXIT leaves, before the
        # command and after it.
        self.states = {}
        for state, commands in (("before", DRAWN), ("after", DRAWN + [SPECTRUM])):
            folder = self.fresh("state " + state)
            code, out = self.run(folder, commands)
            assert code == 0, out
            plot = masked(content(os.path.join(folder, "pl.PS")).decode("latin-1"))
            os.rename(os.path.join(folder, "M.MOD"), os.path.join(folder, "D.MOD"))
            self.states[state] = (self.prints(folder)[0], plot)
            assert self.states[state][0], state
        assert self.states["before"][0] != self.states["after"][0], "the command changes nothing the prints show"

    def fresh(self, label):
        self.count += 1
        return self.models.fresh("%s-%d" % ("".join(c for c in label if c.isalnum()), self.count))

    def run(self, folder, commands, **options):
        return self.sessions.run(folder, commands, **options)

    def prints(self, folder, fault=None, name="D"):
        """The open of model NAME in FOLDER, printing it: (masked prints or
        None, exit code, output)."""
        code, out = self.run(folder, PRINTS, name=name, fault=fault)
        path = os.path.join(folder, "prx.csv")
        text = content(path)
        if text is not None:
            os.remove(path)
        if code != 0 or FATAL.search(out) or not text:
            return None, code, out
        return masked(text.decode("latin-1")), code, out

    def writes(self):
        """The writes of the command to M's files: (number within the
        command, file) of each, in the order of the session's writes.

        How many times the commands before it write to the model depends on
        the clock (a page that holds the time of the last change goes out
        only when that time changed), so the command's writes are counted
        from the journal's write that ends the command before it."""
        traces = []
        for commands in (DRAWN + [KILLED], DRAWN + [SPECTRUM, KILLED]):
            folder = self.fresh("trace")
            trace = os.path.join(folder, "trace.txt")
            self.run(folder, commands, fault={"TEARWRITE_NAME": "M.*", "TEARWRITE_MODE": "count",
                                              "TEARWRITE_TRACE": trace})
            traces.append(self.traced(trace))
            shutil.rmtree(folder, ignore_errors=True)
        before, through = traces
        self.journal_writes = before.count("M.JNL")
        self.before_command = self.command_start(through)
        assert before and before[-1] == "M.JNL" and self.before_command is not None, "the sessions end no command"
        return list(enumerate(through[self.before_command:], 1))

    @staticmethod
    def traced(trace):
        """The files of the writes a session traced to TRACE, in order."""
        return [line.split()[1] for line in open(trace)] if os.path.exists(trace) else []

    def command_start(self, written):
        """How many of the writes WRITTEN (files, in order) come before the
        command: through the journal's write that ends the command before
        it. None when WRITTEN holds fewer."""
        seen = 0
        for number, name in enumerate(written, 1):
            seen += name == "M.JNL"
            if seen == self.journal_writes:
                return number
        return None

    def killed(self, what, k, name, fault=None):
        """A folder with the session killed at the command's write K (to
        NAME): a write of the model torn, another never done. The session
        traces its writes, so that a kill that the clock moved off the
        command's write K is made again."""
        mode = "tear" if name == "M.MOD" else "kill"
        at = None
        for _ in range(5):
            folder = self.fresh(what)
            trace = folder + ".trace"
            at = (at or self.before_command) + k
            self.run(folder, DRAWN + [SPECTRUM], fault=dict(fault or {}, TEARWRITE_NAME="M.*", TEARWRITE_MODE=mode,
                                                            TEARWRITE_AT=str(at), TEARWRITE_TRACE=trace))
            written = self.traced(trace)
            if written:
                os.remove(trace)
            start = self.command_start(written)
            if start is not None and len(written) == at and written[-1] == name and at - start == k:
                return folder
            shutil.rmtree(folder, ignore_errors=True)
            at = start
        raise AssertionError("%s: the session is not killed at the command's write %d" % (what, k))

    def starts_at_m(self, what, folder, left, fault=None):
        """The starts NEW and OLD at M: refused, naming the files LEFT, and
        every file as it was. A message, or None."""
        before = snapshot(folder)
        for status in ("NEW", "OLD"):
            code, out = self.run(folder, [], status=status, fault=fault)
            if code != 1 or FATAL.search(out) or SAID[status] not in out or ADVICE not in out:
                return "%s: the %s start at M is not refused so (%d):\n%s" % (what, status, code, out[-2000:])
            for file in left:
                if (" %s " % file) not in out:
                    return "%s: the %s start at M does not name %s:\n%s" % (what, status, file, out[-2000:])
            after = snapshot(folder)
            if after != before:
                changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
                return "%s: the %s start at M changed %s" % (what, status, changed)
        return None

    def opens_as(self, what, folder, name, out, shown, drawn=None):
        """Whether model NAME in FOLDER, just opened (OUT) and printed
        (SHOWN), is as before the command or after it, with the journal to
        match, and pl.PS as EXIT leaves it (or, where the file system keeps
        no birth time, as the kill left it: DRAWN, named). A message, or
        (None, the state)."""
        state = next((s for s, (text, _) in self.states.items() if text == shown), None)
        if state is None:
            return "%s: %s prints as neither before nor after the command:\n%s" % (what, name, out[-2000:])
        if "it has been undone" in out and state != "before":
            return "%s: %s's open says the command was undone, but the model holds it" % (what, name)
        plot = content(os.path.join(folder, "pl.PS"))
        if drawn is not None:
            if plot != drawn or "The plot file ./pl.PS is left without its end" not in out:
                return "%s: pl.PS is not left as the kill left it, and named:\n%s" % (what, out[-2000:])
        elif plot is None or masked(plot.decode("latin-1")) != self.states[state][1]:
            return "%s: pl.PS is not the file that EXIT leaves:\n%s" % (what, out[-2000:])
        if harness.journal_lines(folder, SPECTRUM_LINE) != (1 if state == "after" else 0):
            return "%s: the journal does not hold the command as the model does" % what
        if os.path.exists(os.path.join(folder, "M.MOD-plot")):
            return "%s: %s's open leaves M.MOD-plot" % (what, name)
        # A rollback file whose header the kill cut short (nothing was
        # written under it) is named and left for the user.
        if os.path.exists(os.path.join(folder, "M.MOD-rollback")) and "its header was cut short" not in out:
            return "%s: %s's open leaves M.MOD-rollback:\n%s" % (what, name, out[-2000:])
        return None, state

    def point(self, n, name):
        """The command killed at its write N (to NAME), M renamed to D, the
        starts at M, D's open."""
        what = "killed at the command's write %d (%s)" % (n, name)
        folder = self.killed(what, n, name)
        left = [file for file in LEFT if os.path.exists(os.path.join(folder, file[2:]))]
        if "./M.MOD-plot" not in left or "./M.MOD.lock" not in left:
            return "%s: the killed session left only %s" % (what, left)
        os.rename(os.path.join(folder, "M.MOD"), os.path.join(folder, "D.MOD"))
        problem = self.starts_at_m(what, folder, left)
        if problem:
            return problem
        kept = set(snapshot(folder)) - {"M.MOD-rollback", "M.MOD-plot"}
        shown, code, out = self.prints(folder)
        if shown is None:
            return "%s: D does not open and print cleanly (%d):\n%s" % (what, code, out[-2000:])
        outcome = self.opens_as(what, folder, "D", out, shown)
        if isinstance(outcome, str):
            return outcome
        if LOCK_LEFT not in out:
            return "%s: D's open does not name the lock file left:\n%s" % (what, out[-2000:])
        lost = sorted(kept - set(snapshot(folder)))
        if lost:
            return "%s: D's open lost %s" % (what, lost)
        problem = self.new_at_m_after(what, folder)
        if problem:
            return problem
        shutil.rmtree(folder, ignore_errors=True)
        return what, outcome[1], "./M.MOD-rollback" in left

    def new_at_m_after(self, what, folder):
        """A NEW start at M once D has opened: what D's open named as left
        at M's names stays. A rollback file whose header the kill cut short
        refuses it, every file as it was; else M is made, beside the lock
        file left, which the start names and leaves byte for byte. A
        message, or None."""
        before = snapshot(folder)
        code, out = self.run(folder, [], status="NEW")
        if "M.MOD-rollback" in before:
            if code != 1 or SAID["NEW"] not in out or snapshot(folder) != before:
                return "%s: a NEW start at M after D's open takes the rollback file left (%d):\n%s" % (
                    what, code, out[-2000:])
            return None
        after = snapshot(folder)
        if code != 0 or "M.MOD" not in after or "which an earlier session left" not in out:
            return "%s: a NEW start at M after D's open fails (%d):\n%s" % (what, code, out[-2000:])
        if after.get("M.MOD.lock") != before["M.MOD.lock"] or after.get("D.MOD") != before["D.MOD"]:
            return "%s: a NEW start at M after D's open changes the lock file left or D.MOD" % what
        return None

    def point_without_birth_time(self, n, name):
        """The same where the file system keeps no birth time: D's open is
        refused, and D given back M's name opens."""
        what = "killed at the command's write %d (%s), no birth time" % (n, name)
        folder = self.killed(what, n, name, NOBIRTH)
        if not os.path.exists(os.path.join(folder, "M.MOD-rollback")):
            return "%s: the killed session left no rollback file" % what
        drawn = content(os.path.join(folder, "pl.PS"))
        os.rename(os.path.join(folder, "M.MOD"), os.path.join(folder, "D.MOD"))
        before = snapshot(folder)
        code, out = self.run(folder, [], name="D", fault=NOBIRTH)
        if code != 1 or "Give it back the name ./M.MOD and open it there" not in out:
            return "%s: D's open is not refused (%d):\n%s" % (what, code, out[-2000:])
        if LOCK_LEFT not in out or NOTE_LEFT not in out:
            return "%s: D's refused open does not name the lock file and the note:\n%s" % (what, out[-2000:])
        if snapshot(folder) != before:
            return "%s: D's refused open changed a file" % what
        problem = self.starts_at_m(what, folder, LEFT, fault=NOBIRTH)
        if problem:
            return problem
        os.rename(os.path.join(folder, "D.MOD"), os.path.join(folder, "M.MOD"))
        shown, code, out = self.prints(folder, fault=NOBIRTH, name="M")
        if shown is None:
            return "%s: M does not open and print cleanly (%d):\n%s" % (what, code, out[-2000:])
        outcome = self.opens_as(what, folder, "M", out, shown, drawn)
        if isinstance(outcome, str):
            return outcome
        shutil.rmtree(folder, ignore_errors=True)
        return what, outcome[1], True

    def other_at_m(self, n, name, nobirth):
        """Killed at the command's write N (to NAME); M and its journal
        renamed to D, another model X with its journal put at M's names:
        the advice of the starts at M, followed word for word."""
        what = "killed at the command's write %d (%s), another model at M%s" % (
            n, name, ", no birth time" if nobirth else "")
        fault = NOBIRTH if nobirth else None
        folder = self.killed(what, n, name, fault)
        path = lambda file: os.path.join(folder, file)
        if not os.path.exists(path("M.MOD-rollback")):
            return "%s: the killed session left no rollback file" % what
        code, out = self.run(folder, [], status="NEW", name="X")
        if code != 0:
            return "%s: X is not made (%d):\n%s" % (what, code, out[-2000:])
        for old, new in (("M.MOD", "D.MOD"), ("M.JNL", "D.JNL"), ("X.MOD", "M.MOD"), ("X.JNL", "M.JNL")):
            os.rename(path(old), path(new))
        other = content(path("M.MOD"))
        before = snapshot(folder)
        advice = KEEP_BOTH if nobirth else OPEN_D
        for status in ("NEW", "OLD"):
            code, out = self.run(folder, [], status=status, fault=fault)
            if code != 1 or FOREIGN not in out or any(line not in out for line in advice):
                return "%s: the %s start at M does not name D and a way on (%d):\n%s" % (
                    what, status, code, out[-2000:])
            if snapshot(folder) != before:
                return "%s: the %s start at M changed a file" % (what, status)
        if nobirth:
            code, out = self.run(folder, [], name="D", fault=fault)
            if code != 1 or "Give it back the name" in out or any(line not in out for line in KEEP_BOTH):
                return "%s: D's refused open does not say to move X away first (%d):\n%s" % (
                    what, code, out[-2000:])
            if snapshot(folder) != before:
                return "%s: D's refused open changed a file" % what
            for old, new in (("M.MOD", "Y.MOD"), ("M.JNL", "Y.JNL"), ("D.MOD", "M.MOD"), ("D.JNL", "M.JNL")):
                os.rename(path(old), path(new))
            opened, journal, kept = "M", "M.JNL", "Y.MOD"
        else:
            opened, journal, kept = "D", "D.JNL", "M.MOD"
        shown, code, out = self.prints(folder, fault=fault, name=opened)
        if shown is None:
            return "%s: %s does not open and print cleanly (%d):\n%s" % (what, opened, code, out[-2000:])
        state = next((s for s, (text, _) in self.states.items() if text == shown), None)
        if state is None:
            return "%s: %s prints as neither before nor after the command:\n%s" % (what, opened, out[-2000:])
        if harness.journal_lines(folder, SPECTRUM_LINE, journal) != (1 if state == "after" else 0):
            return "%s: %s does not hold the command as the model does" % (what, journal)
        if content(path(kept)) != other:
            return "%s: X, now %s, was changed" % (what, kept)
        if os.path.exists(path("M.MOD-rollback")):
            return "%s: the rollback file is left" % what
        if not nobirth:
            code, out = self.run(folder, [], name="M")
            if code != 0 or FATAL.search(out):
                return "%s: X at M does not open once D has (%d):\n%s" % (what, code, out[-2000:])
        shutil.rmtree(folder, ignore_errors=True)
        return what, state, True


def main(work):
    renamed = Renamed(work)
    writes = renamed.writes()
    print("the command writes %d times to M's files: %s" % (len(writes), " ".join(name for _, name in writes)),
          flush=True)
    if not any(name == "M.MOD" for _, name in writes):
        fail("the command writes nothing to M.MOD")
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        jobs += [pool.submit(renamed.point, n, name) for n, name in writes]
        # Without birth times: the first torn write of the model, and the
        # write of the commit record.
        model = [n for n, name in writes if name == "M.MOD"]
        chosen = {model[0], max(n for n, name in writes if name == "M.MOD-rollback" and n < writes[-1][0]) - 1}
        jobs += [pool.submit(renamed.point_without_birth_time, n, dict(writes)[n]) for n in sorted(chosen)]
        jobs += [pool.submit(renamed.other_at_m, n, dict(writes)[n], nobirth)
                 for n in sorted(chosen) for nobirth in (False, True)]
    tally = {}
    for job in jobs:
        outcome = job.result()
        if isinstance(outcome, str):
            fail(outcome)
            continue
        what, state, rollback = outcome
        print("%s: %s%s" % (what, state, "" if rollback else ", no rollback file"), flush=True)
        tally[state] = tally.get(state, 0) + 1
    print("%d kills: %s" % (len(jobs), tally), flush=True)
    if tally.get("before", 0) == 0:
        fail("no kill left the command to be undone: the cases test nothing")


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="renamed", dir=os.getcwd())
    with CHECKS.ending(WORK):
        main(WORK)
