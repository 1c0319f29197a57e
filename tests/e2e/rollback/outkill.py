#!/usr/bin/env python3
"""Print and plot files across a kill, and the backups a refusal leaves.

    outkill.py LISKAVOR FAILWRITE TEARWRITE [all]

OUTKILL_KINDS="CGM,HP-GL/2" (names of KINDS, comma-separated) runs only
those kinds of file; unset, all of them.

A PRINT or DISPLAY killed (SIGKILL, tests/support/tearwrite.cpp) before a
write of its file, of the model's rollback file or of the journal: the
next open neither calls the model incomplete nor leaves a trace of the
command that the journal does not hold. With the command in the journal
its file holds the command's output (as a session killed just after the
command leaves it); without, the file holds what it held before the
command: a file the command began is gone, and the user's file of that
name and the user's older name.bak are back under their names. For each
kind of file (list, comma-separated, PostScript, CGM, HP-GL/2), the
command that begins the file and one that goes on in it; some writes of
each file (every one with "all", which also prints how each kill ended).

A command refused by a failed first write of the file it began leaves the
user's file of that name and the user's older name.bak as they were.
"""
import collections
import concurrent.futures
import os
import sys
import tempfile

import harness
from harness import KILLED, KINDS, Checks, CurveModels, spread

# outfiles reads the same arguments.
import outfiles
from outfiles import commanded, content, journal, masked_file

LISKAVOR, FAILWRITE, TEARWRITE = sys.argv[1:4]
EVERY = sys.argv[4:5] == ["all"]
CHECKS = Checks("outkill")
fail = CHECKS.fail

OLDER = b"an older backup\n"
# What the open said of the model after the kill.
INCOMPLETE = ["NOT BEEN CLOSED", "incorrect or incomplete"]
TARGETS = ("file", "M.MOD-rollback", "M.JNL")


def chosen_kinds():
    """The KINDS that OUTKILL_KINDS names, all when it is unset or empty."""
    names = [name.strip() for name in os.environ.get("OUTKILL_KINDS", "").split(",") if name.strip()]
    unknown = sorted(set(names) - {kind[0] for kind in KINDS})
    if unknown:
        sys.exit("OUTKILL_KINDS names no kind of file: %s (the kinds: %s)"
                 % (", ".join(unknown), ", ".join(kind[0] for kind in KINDS)))
    return [kind for kind in KINDS if not names or kind[0] in names]


RUN_KINDS = chosen_kinds()


def with_backups(models, tag, name):
    """A copy of the model with the user's NAME and older NAME.bak."""
    folder = models.fresh(tag, old=name)
    with open(os.path.join(folder, name + ".bak"), "wb") as f:
        f.write(OLDER)
    return folder


def state(folder, name):
    """What the folder holds of NAME: the file (dates masked), its backup,
    and any other file whose name begins so or that the rollback left."""
    extra = sorted(entry for entry in os.listdir(folder)
                   if (entry.startswith(name) and entry not in (name, name + ".bak")) or entry.endswith("-rollback"))
    return {"file": masked_file(os.path.join(folder, name)), "bak": content(os.path.join(folder, name + ".bak")),
            "extra": extra}


class Road:
    """The commands BEFORE, then COMMAND, for one kind of file NAME."""

    def __init__(self, sessions, models, kind, before, command, name):
        self.sessions = sessions
        self.models = models
        self.kind = kind
        self.before = before
        self.command = command
        self.name = name
        self.tag = "%s-%d" % ("".join(c for c in kind if c.isalnum()), len(before))

    def reference(self, commands, label):
        folder = with_backups(self.models, "%s-%s" % (self.tag, label), self.name)
        self.sessions.run(folder, commands + [KILLED])
        return state(folder, self.name)

    def writes(self, target, commands):
        probe = with_backups(self.models, "%s-count-%d-%s" % (self.tag, len(commands), target.replace(".", "")),
                             self.name)
        counter = os.path.join(probe, "count.txt")
        self.sessions.run(probe, commands + [KILLED],
                          fault={"TEARWRITE_NAME": target, "TEARWRITE_MODE": "count", "TEARWRITE_COUNT": counter})
        return int(open(counter).read()) if os.path.exists(counter) else 0

    def kill(self, target, at):
        """A session killed before write AT of TARGET, then opened again:
        (what went wrong or None, how it ended)."""
        folder = with_backups(self.models, "%s-kill-%s-%d" % (self.tag, target.replace(".", ""), at), self.name)
        done = len(journal(folder))
        self.sessions.run(folder, self.before + [self.command],
                          fault={"TEARWRITE_NAME": target, "TEARWRITE_MODE": "kill", "TEARWRITE_AT": str(at)})
        code, out = self.sessions.run(folder, [])
        what = "%s %s, killed before write %d of %s" % (self.kind, self.command.split()[0], at, target)
        if code != 0:
            return "%s: the next open exits %d:\n%s" % (what, code, out[-2000:]), None
        for text in INCOMPLETE:
            if text in out:
                return "%s: the next open says '%s':\n%s" % (what, text, out[-2000:]), None
        added = journal(folder)[done:]
        journalled = commanded(added, self.command) > commanded(self.before, self.command)
        expected = self.after if journalled else self.start
        now = state(folder, self.name)
        ended = "kept" if journalled else "undone"
        if now != expected:
            return "%s: the command is %s, the files are %s, not %s" % (what, ended, now, expected), None
        said = [line for line in out.split("\n") if self.name in line or "last command" in line]
        return None, ((self.kind, "file" if target == self.name else target, ended),
                      "%s %s: %s" % (what, ended, " / ".join(s.strip() for s in said) or "nothing said"))

    def run(self, pool):
        self.start = self.reference(self.before, "start")
        self.after = self.reference(self.before + [self.command], "after")
        jobs = []
        for target in TARGETS:
            name = self.name if target == "file" else target
            first = self.writes(name, self.before)
            last = self.writes(name, self.before + [self.command])
            if name == self.name and last <= first:
                fail("%s: %s wrote nothing to %s" % (self.kind, self.command, name))
            numbers = [first + k for k in (range(1, last - first + 1) if EVERY else spread(last - first, 4))]
            jobs += [pool.submit(self.kill, name, at) for at in numbers]
        return jobs


def killed_commands(sessions, models):
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        jobs = []
        for kind, choose, command, name in RUN_KINDS:
            for before in (choose, choose + [command]):
                jobs += Road(sessions, models, kind, before, command, name).run(pool)
        tally = collections.Counter()
        for job in jobs:
            problem, ended = job.result()
            if problem:
                fail(problem)
            elif EVERY:
                tally[ended[0]] += 1
                print(ended[1], flush=True)
    if EVERY:
        # How the kills ended, by kind of file and by the file written.
        for kind, target, how in sorted(tally):
            print("tally: %s, killed before a write of %s: %d %s" % (kind, target, tally[kind, target, how], how))


def refused_first_write(sessions, models):
    """A failed first write of the file a command began: the user's file
    of its name and older backup are both back."""
    for kind, choose, command, name in RUN_KINDS:
        folder = with_backups(models, "refused-" + "".join(c for c in kind if c.isalnum()), name)
        code, out = sessions.run(folder, choose + [command],
                                 fault={"TEARWRITE_NAME": name, "TEARWRITE_MODE": "enospc", "TEARWRITE_AT": "1"})
        if code != 1 or "could not be written" not in out or "The command is refused." not in out:
            fail("%s, refused: exit code %d:\n%s" % (kind, code, out[-2000:]))
        expected = {"file": outfiles.OLD.decode(), "bak": OLDER, "extra": []}
        if state(folder, name) != expected:
            fail("%s, refused: the files are %s, not %s" % (kind, state(folder, name), expected))


def main(work):
    sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
    models = CurveModels(sessions, work)
    refused_first_write(sessions, models)
    killed_commands(sessions, models)


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="outkill", dir=os.getcwd())
    with CHECKS.ending(WORK):
        main(WORK)
