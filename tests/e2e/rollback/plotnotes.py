#!/usr/bin/env python3
"""The note of the plot files a session holds open, in the ways past it
that a kill could take.

    plotnotes.py LISKAVOR TEARWRITE

For each kind of plot file (PostScript, CGM, HP-GL/2, HP-GL) a session on
model M draws into pl, is killed, and model M is opened again (the files
are compared, dates and times masked, with those that a session of the
journalled commands leaves with EXIT):
1. A second plot file: the session goes on in ql (SET PLOT FILE) or in pl
   of the next kind (SET PLOT FORMAT) and draws there. Killed after that
   drawing, or at sampled writes of the new file, of the rollback file, of
   the journal and of the note: each file is the one EXIT leaves, and the
   open says that it ended the new file.
2. The note itself: killed at sampled writes of the note, or with a write
   of it torn, the next open never finds the note empty or cut short (the
   notes are made under names of their own here, whose writes the injector
   meets: TEARWRITE_UNNAMED=refused), and a later kill is ended as ever. A
   file at the note's name that is no note of the program's (an empty one,
   as an earlier version left) is named at the open and left as it is, and
   a session that cannot note its plot file says so.
3. The model renamed (M.MOD to D.MOD) after a kill between commands, or
   inside a drawing: D's open ends pl as M's would have, removes M's note,
   and names M's lock file. Where the file system keeps no birth time
   (TEARWRITE_NOBIRTH) D is not shown to be M: the note is left and named,
   a rollback file refuses the open saying that the name M.MOD given back
   repairs it, and M's open then does. A rollback file whose header a kill
   cut short is named, with the lock file, at D's open.
"""
import concurrent.futures
import itertools
import os
import shutil
import sys
import tempfile
import threading

import harness
from harness import DISPLAY, KILLED, KINDS, PEN_PLOTTER, Checks, CurveModels, masked, spread

LISKAVOR, TEARWRITE = sys.argv[1:3]
CHECKS = Checks("plotnotes")
fail = CHECKS.fail

# (kind, the commands that choose its file, the file's extension)
PLOTS = [(kind, choose[0], os.path.splitext(name)[1]) for kind, choose, command, name in KINDS + [PEN_PLOTTER]
         if command == DISPLAY]
PLOT = ["SET PLOT FILE '' pl", "SET DISPLAY DESTINATION FILE"]
ENDED = "left open by the last session, is given its end."
NOT_A_NOTE = "is not a note of this program's plot files"
# Notes made under names of their own before they take the note's name,
# so that the injector meets their writes.
UNNAMED = {"TEARWRITE_UNNAMED": "refused"}
NOTES = "M.MOD-plot*"
WORKERS = int(os.environ.get("ROLLBACK_WORKERS", "3"))


def content(path):
    return open(path, "rb").read() if os.path.exists(path) else None


def masked_bytes(data):
    return None if data is None else masked(data.decode("latin-1"))


class Plots:
    """The sessions and models of the script, and the plot files that a
    session of some commands leaves with EXIT."""

    def __init__(self, work):
        self.sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
        self.models = CurveModels(self.sessions, work)
        self.base_journal = content(os.path.join(self.models.model, "M.JNL"))
        self.numbers = itertools.count()
        self.exits = {}
        self.lock = threading.Lock()

    def fresh(self, label):
        """A folder of its own with a copy of the model."""
        return self.models.fresh("%s-%d" % ("".join(c for c in label if c.isalnum()), next(self.numbers)))

    def run(self, folder, commands, fault=None, name="M"):
        return self.sessions.run(folder, commands, fault=fault, name=name)

    def journalled(self, folder):
        """The sessions that the journal in FOLDER holds past the model's
        own, each as its command lines."""
        text = content(os.path.join(folder, "M.JNL"))
        assert text.startswith(self.base_journal), "the journal lost its beginning"
        sessions = []
        for line in text[len(self.base_journal):].decode("latin-1").split("\n"):
            if line.startswith("%% Opened"):
                sessions.append([])
            elif line.strip() and not line.startswith("%%"):
                sessions[-1].append(line)
        return tuple(tuple(session) for session in sessions if session)

    def expected(self, sessions, names):
        """NAMES as SESSIONS of the commands given, one after the other,
        leave them with EXIT (masked)."""
        key = (sessions, tuple(names))
        with self.lock:
            if key in self.exits:
                return self.exits[key]
        folder = self.fresh("exit")
        for commands in sessions:
            code, out = self.run(folder, list(commands))
            if code != 0:
                fail("a session of %s exits %d:\n%s" % (commands, code, out[-2000:]))
        files = {name: masked_bytes(content(os.path.join(folder, name))) for name in names}
        shutil.rmtree(folder, ignore_errors=True)
        with self.lock:
            self.exits[key] = files
        return files

    def as_exit_leaves(self, what, folder, names, out):
        """Whether NAMES in FOLDER are those that EXIT leaves after the
        journalled commands; a message, or None."""
        sessions = self.journalled(folder)
        now = {name: masked_bytes(content(os.path.join(folder, name))) for name in names}
        want = self.expected(sessions, names)
        for name in names:
            if now[name] != want[name]:
                return "%s: %s is not the file that EXIT leaves after %s (%s bytes, not %s):\n%s" % (
                    what, name, sessions, None if now[name] is None else len(now[name]),
                    None if want[name] is None else len(want[name]), out[-2000:])
        return None

    def writes(self, commands, target, fault=None):
        """Writes of the files matching TARGET in a session of COMMANDS."""
        folder = self.fresh("count")
        counter = os.path.join(folder, "count.txt")
        self.run(folder, commands, fault=dict(fault or {}, TEARWRITE_NAME=target, TEARWRITE_MODE="count",
                                              TEARWRITE_COUNT=counter))
        total = int(open(counter).read()) if os.path.exists(counter) else 0
        shutil.rmtree(folder, ignore_errors=True)
        return total


def reopened(plots, what, folder, fault=None, name="M", code=0):
    """The next open of model NAME in FOLDER: (a message or None, output)."""
    got, out = plots.run(folder, [], fault=fault, name=name)
    if got != code:
        return "%s: the next open exits %d:\n%s" % (what, got, out[-2000:]), out
    if NOT_A_NOTE in out:
        return "%s: the open finds a note that is not the program's:\n%s" % (what, out[-2000:]), out
    return None, out


def second_file(plots, kind, choose, ext, switch, names, target=None, at=None, mode="kill"):
    """1. The session goes on in another plot file (SWITCH) and is killed
    after its drawing there (TARGET None) or before write AT of TARGET."""
    what = "%s, %s, %s" % (kind, switch, "killed after the drawing" if target is None else
                           "%s of write %d of %s" % (mode, at, target))
    commands = [choose] + PLOT + [DISPLAY, switch, DISPLAY]
    folder = plots.fresh(what)
    fault = None
    if target is None:
        commands = commands + [KILLED]
    else:
        fault = dict(UNNAMED if target == NOTES else {}, TEARWRITE_NAME=target, TEARWRITE_MODE=mode,
                     TEARWRITE_AT=str(at))
    plots.run(folder, commands, fault=fault)
    problem, out = reopened(plots, what, folder)
    if problem:
        return problem
    problem = plots.as_exit_leaves(what, folder, names, out)
    if problem:
        return problem
    if target is None and ("./%s, %s" % (names[1], ENDED)) not in out:
        return "%s: the open does not say that it ended %s:\n%s" % (what, names[1], out[-2000:])
    return None


def note_killed(plots, kind, choose, at, mode):
    """2. Killed at (or torn in) write AT of the note: the open finds no note
    cut short, the file is the one EXIT leaves, and a kill after the next
    session's drawing is ended."""
    what = "%s, %s of note write %d" % (kind, mode, at)
    folder = plots.fresh(what)
    name = "pl" + choose_ext(choose)
    plots.run(folder, [choose] + PLOT + [DISPLAY, DISPLAY],
              fault=dict(UNNAMED, TEARWRITE_NAME=NOTES, TEARWRITE_MODE=mode, TEARWRITE_AT=str(at)))
    problem, out = reopened(plots, what, folder)
    if problem:
        return problem
    problem = plots.as_exit_leaves(what, folder, [name], out)
    if problem:
        return problem
    # Noting goes on: the next session's file, killed, is ended.
    plots.run(folder, [choose] + PLOT + [DISPLAY, KILLED])
    problem, out = reopened(plots, what + ", then killed between commands", folder)
    if problem:
        return problem
    if "./%s, %s" % (name, ENDED) not in out:
        return "%s: the later kill's file is not ended:\n%s" % (what, out[-2000:])
    return plots.as_exit_leaves(what + ", then killed between commands", folder, [name], out)


def choose_ext(choose):
    return next(ext for kind, chooser, ext in PLOTS if chooser == choose)


def foreign_note(plots, kind, choose, ext):
    """2. An empty file at the note's name: named at the open, left, and
    the session says that it cannot note its plot file."""
    what = "%s, an empty file at the note's name" % kind
    folder = plots.fresh(what)
    note = os.path.join(folder, "M.MOD-plot")
    open(note, "wb").close()
    code, out = plots.run(folder, [choose] + PLOT + [DISPLAY])
    if code != 0:
        return "%s: the session exits %d:\n%s" % (what, code, out[-2000:])
    said = ["The file ./M.MOD-plot %s: it is left as it is." % NOT_A_NOTE,
            "The plot file pl%s cannot be noted in ./M.MOD-plot, which lets the next open end it:" % ext,
            "a file at that name was not written by this session; it is left as it is."]
    for line in said:
        if line not in out:
            return "%s: the session does not say '%s':\n%s" % (what, line, out[-2000:])
    if content(note) != b"":
        return "%s: the file at the note's name was changed" % what
    return None


def renamed(plots, kind, choose, ext, inside=None, nobirth=False):
    """3. Killed between commands (INSIDE None) or before write INSIDE of
    the plot file in the second drawing, M.MOD renamed to D.MOD, D opened."""
    what = "%s, renamed after a kill %s%s" % (kind, "between commands" if inside is None else
                                             "in a drawing at write %d" % inside, ", no birth time" if nobirth else "")
    folder = plots.fresh(what)
    name = "pl" + ext
    if inside is None:
        plots.run(folder, [choose] + PLOT + [DISPLAY, KILLED])
    else:
        plots.run(folder, [choose] + PLOT + [DISPLAY, DISPLAY],
                  fault={"TEARWRITE_NAME": name, "TEARWRITE_MODE": "kill", "TEARWRITE_AT": str(inside)})
    os.rename(os.path.join(folder, "M.MOD"), os.path.join(folder, "D.MOD"))
    left = content(os.path.join(folder, name))
    rollback = os.path.exists(os.path.join(folder, "M.MOD-rollback"))
    fault = {"TEARWRITE_NOBIRTH": "1"} if nobirth else None
    if nobirth and rollback:
        problem, out = reopened(plots, what, folder, fault=fault, name="D", code=1)
        if problem:
            return problem
        for line in ["the model file ./D.MOD cannot be shown to be that file (its file system keeps no birth time).",
                     "Give it back the name ./M.MOD and open it there: the rollback file is applied then."]:
            if line not in out:
                return "%s: the refusal does not say '%s':\n%s" % (what, line, out[-2000:])
        if content(os.path.join(folder, name)) != left:
            return "%s: the refused open changed %s" % (what, name)
        # Its name given back repairs it.
        os.rename(os.path.join(folder, "D.MOD"), os.path.join(folder, "M.MOD"))
        problem, out = reopened(plots, what + ", its name given back", folder, fault=fault)
        if problem:
            return problem
        if os.path.exists(os.path.join(folder, "M.MOD-rollback")):
            return "%s: its name given back, the rollback file is left" % what
        return None
    problem, out = reopened(plots, what, folder, fault=fault, name="D")
    if problem:
        return problem
    if nobirth:
        line = "The note ./M.MOD-plot of plot files left open belongs to the model file ./M.MOD, which is no " \
               "longer there (renamed or removed):"
        if line not in out or "the model file ./D.MOD cannot be shown to be that file" not in out:
            return "%s: the open does not name the note left:\n%s" % (what, out[-2000:])
        if content(os.path.join(folder, name)) != left or not os.path.exists(os.path.join(folder, "M.MOD-plot")):
            return "%s: the note or the plot file was changed" % what
    else:
        problem = plots.as_exit_leaves(what, folder, [name], out)
        if problem:
            return problem
        if "./%s, %s" % (name, ENDED) not in out and inside is None:
            return "%s: the open does not say that it ended %s:\n%s" % (what, name, out[-2000:])
        if os.path.exists(os.path.join(folder, "M.MOD-plot")):
            return "%s: M's note is left:\n%s" % (what, out[-2000:])
    lock = "The lock file ./M.MOD.lock is left as it is: ./M.MOD is no longer there (renamed or removed), " \
           "and no session holds it."
    if lock not in out:
        return "%s: the open does not name the lock file left:\n%s" % (what, out[-2000:])
    return None


def torn_header(plots):
    """3. A rollback file whose header a kill cut short, its model renamed:
    named at the renamed model's open, with the lock file."""
    what = "a rollback file's header torn, the model renamed"
    folder = plots.fresh(what)
    plots.run(folder, [harness.CURVE.replace("T1", "T2")],
              fault={"TEARWRITE_NAME": "M.MOD-rollback", "TEARWRITE_MODE": "tear", "TEARWRITE_AT": "1"})
    if not os.path.exists(os.path.join(folder, "M.MOD-rollback")):
        return "%s: the killed session left no rollback file" % what
    os.rename(os.path.join(folder, "M.MOD"), os.path.join(folder, "D.MOD"))
    problem, out = reopened(plots, what, folder, name="D")
    if problem:
        return problem
    for line in ["The rollback file ./M.MOD-rollback is left as it is: its model file ./M.MOD is no longer there "
                 "(renamed or removed),", "and its header was cut short, so nothing was written under it.",
                 "The lock file ./M.MOD.lock is left as it is:"]:
        if line not in out:
            return "%s: the open does not say '%s':\n%s" % (what, line, out[-2000:])
    return None


def main(work):
    plots = Plots(work)
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        for k, (kind, choose, ext) in enumerate(PLOTS):
            other = PLOTS[(k + 1) % len(PLOTS)]
            switches = [("SET PLOT FILE '' ql", ["pl" + ext, "ql" + ext]),
                        (other[1], ["pl" + ext, "pl" + other[2]])]
            for switch, names in switches:
                jobs.append(pool.submit(second_file, plots, kind, choose, ext, switch, names))
            # Sampled kills while the session goes on in ql.
            switch, names = switches[0]
            commands = [choose] + PLOT + [DISPLAY, switch, DISPLAY]
            for target, points in ((names[1], 3), ("M.MOD-rollback", 2), ("M.JNL", 2), (NOTES, 3)):
                total = plots.writes(commands, target, UNNAMED if target == NOTES else None)
                if total == 0:
                    fail("%s: the session wrote nothing to %s" % (kind, target))
                for at in spread(total, points):
                    jobs.append(pool.submit(second_file, plots, kind, choose, ext, switch, names, target, at))
            total = plots.writes([choose] + PLOT + [DISPLAY, DISPLAY], NOTES, UNNAMED)
            for at in spread(total, 2):
                for mode in ("kill", "tear"):
                    jobs.append(pool.submit(note_killed, plots, kind, choose, at, mode))
            jobs.append(pool.submit(foreign_note, plots, kind, choose, ext))
            # Inside the second drawing (the last writes are the end that
            # EXIT writes).
            writes = plots.writes([choose] + PLOT + [DISPLAY, DISPLAY], "pl" + ext)
            for inside in (None, 3 * writes // 4):
                for nobirth in (False, True):
                    jobs.append(pool.submit(renamed, plots, kind, choose, ext, inside, nobirth))
        jobs.append(pool.submit(torn_header, plots))
        for job in jobs:
            problem = job.result()
            if problem:
                fail(problem)


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="plotnotes", dir=os.getcwd())
    with CHECKS.ending(WORK):
        main(WORK)
