#!/usr/bin/env python3
"""A plot file left open by a killed session, ended by the next open.

    leftopen.py LISKAVOR TEARWRITE [all]

A plot file stays open from drawing to drawing and gets its end (a
PostScript trailer, the end of a metafile, the plotter's last
instructions) when the session closes it. For each kind of plot file
(PostScript, CGM, HP-GL/2, HP-GL) a session draws twice into one file and
is killed: after one drawing and after both (each DISPLAY done and
journalled, its rollback file gone), and before sampled writes of the plot
file, of the model's rollback file, of the journal and of the notes of the
open plot file (made under names of their own, TEARWRITE_UNNAMED=refused,
so that the injector meets their writes; every write with "all";
LEFTOPEN_WRITES=N with "all":
N writes of each file spread evenly over them), the end's writes at EXIT
among them. The next open exits 0, and the file is byte for byte, dates and
times masked, the one that a session of the journalled DISPLAYs leaves
with EXIT; where it gave the file its end, the open says so. A kill in
the midst of that ending leaves what the open after it completes.

After a kill between the DISPLAYs and EXIT the folder is also moved (the
file is ended as ever), copied and the copy opened (the copy's file is no
file that the session wrote: left without its end and named, the original
folder not touched), given a file of the user's at the file's name (left
as it is and named), and opened where the file system keeps no birth time
(TEARWRITE_NOBIRTH: the file cannot be shown to be the one the session
wrote, so it is left without its end and named). With "all" the script
ends with a tally of how the kills ended.
"""
import collections
import concurrent.futures
import os
import shutil
import sys
import tempfile

import harness
from harness import DISPLAY, KILLED, KINDS, PEN_PLOTTER, Checks, CurveModels, masked, spread

LISKAVOR, TEARWRITE = sys.argv[1:3]
EVERY = sys.argv[3:4] == ["all"]
CHECKS = Checks("leftopen")
fail = CHECKS.fail

PLOTS = [kind for kind in KINDS if kind[2] == DISPLAY] + [PEN_PLOTTER]
ENDED = "left open by the last session, is given its end."
# The note's writes: each note is written whole before it takes the note's
# name, made under a name of its own here (where it is made without one,
# no name tells its writes).
NOTES = "M.MOD-plot*"
TARGETS = ("file", "M.MOD-rollback", "M.JNL", NOTES)
THEIRS = b"the user's own file, written after the kill\n"
WORKERS = int(os.environ.get("ROLLBACK_WORKERS", "3"))
# With "all": that many writes of each file, spread over them, not every one.
WRITES = int(os.environ.get("LEFTOPEN_WRITES", "0"))


def content(path):
    return open(path, "rb").read() if os.path.exists(path) else None


def masked_bytes(data):
    return None if data is None else masked(data.decode("latin-1"))


def label(target):
    """TARGET as a part of a folder's name."""
    return "".join(c for c in target if c.isalnum() or c == "-")


def unnamed(target):
    """What the injector is told for writes of TARGET: notes are made under
    names of their own."""
    return {"TEARWRITE_UNNAMED": "refused"} if target == NOTES else {}


def displays(folder):
    """How many DISPLAYs the journal in FOLDER holds."""
    text = open(os.path.join(folder, "M.JNL"), errors="replace").read()
    return sum(1 for line in text.split("\n") if line.split()[:2] == DISPLAY.split()[:2])


class Kind:
    """One kind of plot file: its commands, and the files that sessions of
    0, 1 and 2 DISPLAYs leave with EXIT."""

    def __init__(self, sessions, models, kind, choose, name):
        self.sessions = sessions
        self.models = models
        self.kind = kind
        self.choose = choose
        self.name = name
        self.tag = "".join(c for c in kind if c.isalnum())
        self.closed = []
        for k in range(3):
            folder = models.fresh("%s-closed-%d" % (self.tag, k))
            code, out = sessions.run(folder, choose + [DISPLAY] * k)
            if code != 0:
                fail("%s, %d displays: exit code %d:\n%s" % (kind, k, code, out[-2000:]))
            self.closed.append(masked_bytes(content(os.path.join(folder, name))))

    def killed(self, label, commands, fault=None):
        """A folder with a session of COMMANDS in it that ended as FAULT
        (or the last command) ended it."""
        folder = self.models.fresh("%s-%s" % (self.tag, label))
        self.sessions.run(folder, self.choose + commands, fault=fault)
        return folder

    def reopened(self, what, folder, fault=None):
        """The next open of FOLDER: (what went wrong or None, its output)."""
        code, out = self.sessions.run(folder, [], fault=fault)
        if code != 0:
            return "%s: the next open exits %d:\n%s" % (what, code, out[-2000:]), out
        return None, out

    def closed_as(self, what, folder, out):
        """Whether the file in FOLDER is the one that EXIT leaves after the
        journalled DISPLAYs: (what went wrong or None, how it ended)."""
        k = displays(folder)
        now = masked_bytes(content(os.path.join(folder, self.name)))
        if now != self.closed[k]:
            return "%s: with %d displays journalled the file is not the one EXIT leaves (%s bytes, not %s):\n%s" % (
                what, k, None if now is None else len(now), None if self.closed[k] is None else len(self.closed[k]),
                out[-2000:]), None
        return None, "%d displays, %s" % (k, "given its end" if ENDED in out else "nothing to end")

    def kill(self, target, at):
        """Killed before write AT of TARGET, then opened again."""
        name = self.name if target == "file" else target
        what = "%s, killed before write %d of %s" % (self.kind, at, name)
        folder = self.killed("kill-%s-%d" % (label(target), at), [DISPLAY, DISPLAY],
                             dict(unnamed(target), TEARWRITE_NAME=name, TEARWRITE_MODE="kill", TEARWRITE_AT=str(at)))
        problem, out = self.reopened(what, folder)
        return (problem, None) if problem else self.closed_as(what, folder, out)

    def writes(self, target):
        """Writes of TARGET in a session of both DISPLAYs and its EXIT."""
        name = self.name if target == "file" else target
        folder = self.models.fresh("%s-count-%s" % (self.tag, label(target)))
        counter = os.path.join(folder, "count.txt")
        self.sessions.run(folder, self.choose + [DISPLAY, DISPLAY],
                          fault=dict(unnamed(target), TEARWRITE_NAME=name, TEARWRITE_MODE="count",
                                     TEARWRITE_COUNT=counter))
        return int(open(counter).read()) if os.path.exists(counter) else 0

    def between(self, k):
        """Killed after K DISPLAYs, before EXIT: ended by the next open."""
        what = "%s, killed after %d displays" % (self.kind, k)
        folder = self.killed("between-%d" % k, [DISPLAY] * k + [KILLED])
        problem, out = self.reopened(what, folder)
        if problem:
            return problem, None
        if ENDED not in out or "./" + self.name not in out:
            return "%s: the open does not say that it ended the file:\n%s" % (what, out[-2000:]), None
        return self.closed_as(what, folder, out)

    def ending_killed(self):
        """The next open killed as it writes the end: the open after it
        completes the end."""
        what = "%s, the ending killed" % self.kind
        folder = self.killed("ending", [DISPLAY, DISPLAY, KILLED])
        self.sessions.run(folder, [], fault={"TEARWRITE_NAME": self.name, "TEARWRITE_MODE": "tear", "TEARWRITE_AT": "1"})
        problem, out = self.reopened(what, folder)
        return (problem, None) if problem else self.closed_as(what, folder, out)

    def moved(self):
        what = "%s, the folder moved" % self.kind
        folder = self.killed("moved", [DISPLAY, KILLED])
        os.rename(folder, folder + "-moved")
        problem, out = self.reopened(what, folder + "-moved")
        return (problem, None) if problem else self.closed_as(what, folder + "-moved", out)

    def left(self, what, folder, expected, said, fault=None):
        """The open of FOLDER leaves the file as EXPECTED and names it in
        the words SAID."""
        problem, out = self.reopened(what, folder, fault)
        if problem:
            return problem, None
        if content(os.path.join(folder, self.name)) != expected:
            return "%s: the file was changed" % what, None
        line = "The plot file ./%s %s" % (self.name, said)
        if line not in out:
            return "%s: the open does not say '%s':\n%s" % (what, line, out[-2000:]), None
        if os.path.exists(os.path.join(folder, "M.MOD-plot")):
            return "%s: the note is left" % what, None
        return None, "left and named"

    def copied(self):
        what = "%s, the folder copied" % self.kind
        folder = self.killed("copied", [DISPLAY, KILLED])
        original = {entry: content(os.path.join(folder, entry)) for entry in os.listdir(folder)}
        shutil.copytree(folder, folder + "-copy", symlinks=True)
        problem, ended = self.left(what, folder + "-copy", original[self.name],
                                   "is left without its end: it is not the file that the last session left open.")
        if not problem and {entry: content(os.path.join(folder, entry)) for entry in os.listdir(folder)} != original:
            problem = "%s: the original folder was changed" % what
        return problem, ended

    def replaced(self):
        what = "%s, the user's file put at the name" % self.kind
        folder = self.killed("replaced", [DISPLAY, KILLED])
        os.remove(os.path.join(folder, self.name))
        with open(os.path.join(folder, self.name), "wb") as f:
            f.write(THEIRS)
        return self.left(what, folder, THEIRS, "is left as it is: it is not the file that the last session left open.")

    def no_birth_time(self):
        what = "%s, no birth time" % self.kind
        fault = {"TEARWRITE_NOBIRTH": "1"}
        folder = self.killed("nobirth", [DISPLAY, KILLED], fault)
        return self.left(what, folder, content(os.path.join(folder, self.name)),
                         "is left without its end: it cannot be shown to be the file that the last session left open.",
                         fault)

    def jobs(self, pool):
        jobs = [pool.submit(self.between, 1), pool.submit(self.between, 2), pool.submit(self.ending_killed),
                pool.submit(self.moved), pool.submit(self.copied), pool.submit(self.replaced),
                pool.submit(self.no_birth_time)]
        for target in TARGETS:
            total = self.writes(target)
            if target in ("file", NOTES) and total == 0:
                fail("%s: the session wrote nothing to %s" % (self.kind, self.name if target == "file" else target))
            for at in spread(total, (WRITES or total) if EVERY else 4):
                jobs.append(pool.submit(self.kill, target, at))
        return jobs


def main(work):
    sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
    models = CurveModels(sessions, work)
    tally = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        jobs = []
        for kind, choose, _, name in PLOTS:
            jobs += [(kind, job) for job in Kind(sessions, models, kind, choose, name).jobs(pool)]
        for kind, job in jobs:
            problem, ended = job.result()
            if problem:
                fail(problem)
                tally[(kind, "failed")] += 1
            else:
                tally[(kind, ended)] += 1
    if EVERY:
        for key in sorted(tally):
            print("tally: %s: %s: %d" % (key[0], key[1], tally[key]))


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="leftopen", dir=os.getcwd())
    with CHECKS.ending(WORK):
        main(WORK)
