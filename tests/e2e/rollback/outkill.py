#!/usr/bin/env python3
"""Print and plot files across a kill, and the backups a refusal leaves.

    outkill.py LISKAVOR FAILWRITE TEARWRITE [all]

OUTKILL_KINDS="CGM,HP-GL/2" (names of KINDS and of the pen plotter's
HP-GL, comma-separated) runs only those kinds of file; unset, all of them
(the suite leaves out HP-GL, whose file is written as HP-GL/2's is).
OUTKILL_AFTER="moved,copied" (names of AFTER, comma-separated) finds the
folder after the kill only in those ways; unset, in all of them.
ROLLBACK_WORKERS sessions run at once (3 unless set). OUTKILL_WRITES=N
with "all" kills at N writes of each file spread evenly over them, not
at every write.

A PRINT or DISPLAY killed (SIGKILL, tests/support/tearwrite.cpp) before a
write of its file, of the model's rollback file or of the journal: the
next open neither calls the model incomplete nor leaves a trace of the
command that the journal does not hold. With the command in the journal
its file holds the command's output (as a session killed just after the
command leaves it, once opened again: a plot file then has the end that
the open gives it); without, the file holds what it held before the
command: a file the command began is gone, and the user's file of that
name and the user's older name.bak are back under their names. For each
kind of file (list, comma-separated, PostScript, CGM, HP-GL/2), the
command that begins the file and one that goes on in it; some writes of
each file (every one with "all", which also prints how each kill ended).

The folder is opened again as the kill left it, or after one of these:
- the user's own file is put at the file's name (what is there removed,
  unless it is still the user's old file): it is kept, and when the
  command is undone so are the user's old file and older backup, at
  name.bak and name.bak.kept, which the open names;
- the folder is moved: it is set back as one left where it was, no file
  aside left over;
- the folder is copied and the copy opened: the original is not touched,
  byte for byte, and the copy's files of the name are left as the kill
  left them (copies are not the files the command wrote); where they are
  not what the command leaves, the open names them.
The suite kills each kind at some writes with the folder left, and at one
write of its file in each of the other ways; "all" does every way at
every write. A file begun where the file system makes no files without a
name (TEARWRITE_UNNAMED=refused; OUTKILL_UNNAMED=refused for every kill)
is made under a name of its own first: the suite kills a PRINT that
begins its list file in the middle of its output so, with the folder left
and with the user's file put at the name.

A kill after the file begun took a name of its own and before the
rollback file recorded it leaves that file: the open names it.

Where the work folder's file system keeps no birth time (run from a
folder on ext4 made with 128-byte inodes), no file can be shown to be the
command's after a kill: the open leaves the print and plot files and names
them. Each kill is then checked for nothing lost and nothing left unnamed:
the user's file put at the name is kept; the files of the name before the
command are still there (a file gone on in, at the head of the file; the
older backup only when the command is undone, as a command kept lets it
go); a file at the name that is neither what the command began with nor
what it leaves, and every other file of the name, is named.

A command refused by a failed first write of the file it began leaves the
user's file of that name and the user's older name.bak as they were.
"""
import collections
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

import harness
from harness import KILLED, KINDS, PEN_PLOTTER, Checks, CurveModels, masked, spread

# outfiles reads the same arguments.
import outfiles
from outfiles import commanded, content, journal, masked_file

LISKAVOR, FAILWRITE, TEARWRITE = sys.argv[1:4]
EVERY = sys.argv[4:5] == ["all"]
CHECKS = Checks("outkill")
fail = CHECKS.fail

OLDER = b"an older backup\n"
# The user's own file put at the name after the kill: longer than any
# file the commands write, so that a cut back to their length shows.
THEIRS = b"the user's own file, written after the kill\n" * 2000
# How the folder is found after the kill.
AFTER = ("left", "replaced", "moved", "copied")
# What the open said of the model after the kill.
INCOMPLETE = ["NOT BEEN CLOSED", "incorrect or incomplete"]
TARGETS = ("file", "M.MOD-rollback", "M.JNL")
# Sessions killed at once (ROLLBACK_WORKERS, as the other kill tests).
WORKERS = int(os.environ.get("ROLLBACK_WORKERS", "3"))
# With "all": that many writes of each file, spread over them, not every one.
WRITES = int(os.environ.get("OUTKILL_WRITES", "0"))


def chosen(variable, names):
    """The NAMES that the environment's VARIABLE names, all when it is
    unset or empty."""
    named = [name.strip() for name in os.environ.get(variable, "").split(",") if name.strip()]
    unknown = sorted(set(named) - set(names))
    if unknown:
        sys.exit("%s names none of them: %s (they are: %s)" % (variable, ", ".join(unknown), ", ".join(names)))
    return [name for name in names if not named or name in named]


ALL_KINDS = KINDS + [PEN_PLOTTER]
RUN_KINDS = [kind for kind in ALL_KINDS if kind[0] in chosen("OUTKILL_KINDS", [k[0] for k in ALL_KINDS])
             and (EVERY or kind in KINDS or os.environ.get("OUTKILL_KINDS"))]
RUN_AFTER = chosen("OUTKILL_AFTER", AFTER)


def keeps_birth_time(folder):
    """Whether the file system of FOLDER keeps a birth time (statx)."""
    probe = os.path.join(folder, "birth-probe")
    open(probe, "wb").close()
    born = subprocess.run(["stat", "-c", "%W", probe], stdout=subprocess.PIPE, text=True).stdout.strip()
    os.remove(probe)
    return born not in ("0", "-")


# Set by main: whether the work folder keeps a birth time.
BIRTH_TIME = True


def named_in(out, entry):
    """Whether the open's output OUT names the file ENTRY (a name in its
    folder) as one it left."""
    lines = out.split("\n")
    for k, line in enumerate(lines):
        if "/" + entry in line.split() or line.rstrip(":").endswith("/" + entry) or ("/" + entry + " ") in line:
            following = " ".join(lines[k:k + 2])
            if "left" in following:
                return True
    return False


def unnamed_extra(now, expected, out):
    """The files of the name that the open left beyond EXPECTED's and does
    not name (a name of its own that a kill left, say)."""
    return [entry for entry in now["extra"] if entry not in expected["extra"] and not named_in(out, entry)]


def with_backups(models, tag, name):
    """A copy of the model with the user's NAME and older NAME.bak."""
    folder = models.fresh(tag, old=name)
    with open(os.path.join(folder, name + ".bak"), "wb") as f:
        f.write(OLDER)
    return folder


def tree(folder):
    """Every file under FOLDER (links aside) by its path there, with its
    bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for entry in names:
            path = os.path.join(root, entry)
            if not os.path.islink(path):
                files[os.path.relpath(path, folder)] = open(path, "rb").read()
    return files


def named_files(files, name):
    """The files of TREE whose names begin as NAME."""
    return {path: data for path, data in files.items() if path.startswith(name)}


def state(folder, name):
    """What the folder holds of NAME: the file (dates masked), its backup,
    and any other file whose name begins so or that the rollback left."""
    extra = sorted(entry for entry in os.listdir(folder)
                   if (entry.startswith(name) and entry not in (name, name + ".bak")) or entry.endswith("-rollback"))
    return {"file": masked_file(os.path.join(folder, name)), "bak": content(os.path.join(folder, name + ".bak")),
            "extra": extra}


class Road:
    """The commands BEFORE, then COMMAND, for one kind of file NAME."""

    def __init__(self, sessions, models, kind, before, command, name, unnamed=None):
        self.unnamed = unnamed or os.environ.get("OUTKILL_UNNAMED")
        self.sessions = sessions
        self.models = models
        self.kind = kind
        self.before = before
        self.command = command
        self.name = name
        # The command begins the file (else it goes on in the file of the
        # same command before it).
        self.begun = command not in before
        self.tag = "%s-%d%s" % ("".join(c for c in kind if c.isalnum()), len(before),
                                "-unnamed" if self.unnamed else "")

    def reference(self, commands, label):
        """What a session of COMMANDS killed after them leaves once the
        folder is opened again."""
        folder = with_backups(self.models, "%s-%s" % (self.tag, label), self.name)
        self.sessions.run(folder, commands + [KILLED])
        self.sessions.run(folder, [])
        return state(folder, self.name)

    def writes(self, target, commands):
        probe = with_backups(self.models, "%s-count-%d-%s" % (self.tag, len(commands), target.replace(".", "")),
                             self.name)
        counter = os.path.join(probe, "count.txt")
        fault = {"TEARWRITE_NAME": target, "TEARWRITE_MODE": "count", "TEARWRITE_COUNT": counter}
        # Counted on the road the kills take: a file made under a name of
        # its own is recorded twice.
        if self.unnamed:
            fault["TEARWRITE_UNNAMED"] = self.unnamed
        self.sessions.run(probe, commands + [KILLED], fault=fault)
        return int(open(counter).read()) if os.path.exists(counter) else 0

    def kill(self, target, at, after):
        """A session killed before write AT of TARGET, then opened again
        with the folder found as AFTER says: (what went wrong or None, how
        it ended)."""
        folder = with_backups(self.models, "%s-kill-%s-%d-%s" % (self.tag, target.replace(".", ""), at, after),
                              self.name)
        done = len(journal(folder))
        fault = {"TEARWRITE_NAME": target, "TEARWRITE_MODE": "kill", "TEARWRITE_AT": str(at)}
        if self.unnamed:
            fault["TEARWRITE_UNNAMED"] = self.unnamed
        self.sessions.run(folder, self.before + [self.command], fault=fault)
        what = "%s %s %s, killed before write %d of %s, %s%s" % (self.kind, self.command.split()[0],
                                                                "begun" if self.begun else "going on", at, target, after,
                                                             ", no files without a name" if self.unnamed else "")
        opened, killed, replaced = folder, None, False
        path = os.path.join(folder, self.name)
        if after == "replaced" and content(path) != outfiles.OLD:
            # Not the user's old file, which the command had not moved yet.
            replaced = True
            number = os.lstat(path).st_ino if os.path.exists(path) else None
            if os.path.exists(path):
                os.remove(path)
            with open(path, "wb") as f:
                f.write(THEIRS)
            if os.lstat(path).st_ino == number:
                what += ", the user's file took its inode number"
        elif after == "moved":
            opened = folder + "-moved"
            os.rename(folder, opened)
        elif after == "copied":
            killed = tree(folder)
            opened = folder + "-copy"
            shutil.copytree(folder, opened, symlinks=True)
        code, out = self.sessions.run(opened, [])
        if code != 0:
            return "%s: the next open exits %d:\n%s" % (what, code, out[-2000:]), None
        for text in INCOMPLETE:
            if text in out:
                return "%s: the next open says '%s':\n%s" % (what, text, out[-2000:]), None
        added = journal(opened)[done:]
        journalled = commanded(added, self.command) > commanded(self.before, self.command)
        expected = self.after if journalled else self.start
        ended = "kept" if journalled else "undone"
        said = [line.strip() for line in out.split("\n") if self.name in line or "last command" in line]
        now = state(opened, self.name)
        # Whether the open names files of the name it left (where the
        # older files are aside, "left there" goes on in the next line).
        told_left = any(self.name in line and "left" in line for line in said) or "left there." in out
        # Files told of are told of as the command's, whether or not its
        # undo changed anything back; a plot file that the session left
        # open as the last one's.
        if any(self.name in line and "left" in line and "last session" not in line for line in said) \
                and not any("last command" in line for line in said):
            return "%s: the command is %s, and the open names the files it left as no command's:\n%s" % (
                what, ended, out[-2000:]), None
        if not BIRTH_TIME:
            problem = self.nothing_lost(what, ended, opened, replaced, journalled, out)
            if problem:
                return problem, None
        elif after == "copied":
            if tree(folder) != killed:
                return "%s: the command is %s, and the original folder was changed" % (what, ended), None
            if named_files(tree(opened), self.name) != named_files(killed, self.name):
                return "%s: the command is %s, and the copy's files were changed" % (what, ended), None
            if now != expected and not told_left:
                return "%s: the command is %s, and the open does not name the files it left:\n%s" % (
                    what, ended, out[-2000:]), None
        else:
            if replaced:
                expected = dict(expected, file=THEIRS.decode())
                if not journalled and self.begun:
                    # The user's old file and older backup, aside.
                    expected = dict(expected, bak=outfiles.OLD, extra=[self.name + ".bak.kept"])
                    if content(path + ".bak.kept") != OLDER:
                        return "%s: the older backup is not at %s.bak.kept" % (what, self.name), None
                    if not any(self.name + ".bak.kept" in line for line in said):
                        return "%s: the open does not say where the user's files are:\n%s" % (
                            what, out[-2000:]), None
            if unnamed_extra(now, expected, out):
                return "%s: the command is %s, and the open does not name %s:\n%s" % (
                    what, ended, ", ".join(unnamed_extra(now, expected, out)), out[-2000:]), None
            now = dict(now, extra=[entry for entry in now["extra"] if entry in expected["extra"]])
            if now != expected:
                return "%s: the command is %s, the files are %s, not %s" % (what, ended, now, expected), None
        return None, ((self.kind, "begun" if self.begun else "going on", "file" if target == self.name else target,
                       after, ended),
                      "%s %s: %s" % (what, ended, " / ".join(said) or "nothing said"))

    def nothing_lost(self, what, ended, opened, replaced, journalled, out):
        """Without a birth time: what went wrong after the kill (None when
        nothing did). The user's file put at the name is kept; the files
        of the name before the command are there (one the command went on
        in, at the head of its file; the older backup only when the command
        is undone); any other file of the name, and a
        file at the name that is neither the one the command began with
        nor the one it leaves, is named."""
        path = os.path.join(opened, self.name)
        now = state(opened, self.name)
        if replaced and content(path) != THEIRS:
            return "%s: the command is %s, and the user's file at the name was changed" % (what, ended)
        # Every file of the name, and what the name held before the
        # command, dates and times masked.
        found = [masked_file(os.path.join(opened, entry))
                 for entry in [self.name, self.name + ".bak"] + now["extra"]]
        befores = [self.start["file"], masked(self.start["bak"].decode(errors="replace"))
                   if self.start["bak"] is not None else None]
        for k, text in enumerate(befores):
            # The user removed the file the command went on in; a command
            # kept lets the older backup go, as it does without a kill.
            if text is None or (replaced and k == 0 and not self.begun) or (journalled and k == 1):
                continue
            if not any(f is not None and (f == text or (not self.begun and f.startswith(text))) for f in found):
                return "%s: the command is %s, and a file of the name before it is gone: %s" % (
                    what, ended, state(opened, self.name))
        if not replaced and now["file"] not in (self.start["file"], self.after["file"]) and not named_in(out, self.name):
            return "%s: the command is %s, and the open does not name the file it left at the name:\n%s" % (
                what, ended, out[-2000:])
        expected = self.after if journalled else self.start
        unnamed = [entry for entry in now["extra"] if entry not in expected["extra"] and not named_in(out, entry)]
        if now["bak"] != expected["bak"] and not named_in(out, self.name + ".bak"):
            unnamed.append(self.name + ".bak")
        if unnamed:
            return "%s: the command is %s, and the open does not name %s:\n%s" % (
                what, ended, ", ".join(unnamed), out[-2000:])
        return None

    def run(self, pool, targets=TARGETS, afters=None):
        self.start = self.reference(self.before, "start")
        self.after = self.reference(self.before + [self.command], "after")
        jobs = []
        for target in targets:
            name = self.name if target == "file" else target
            first = self.writes(name, self.before)
            last = self.writes(name, self.before + [self.command])
            if name == self.name and last <= first:
                fail("%s: %s wrote nothing to %s" % (self.kind, self.command, name))
            for after in afters or RUN_AFTER:
                # Outside a full run, the other ways at one write of the
                # file, in the middle of the command's output.
                if EVERY or after == "left":
                    steps = spread(last - first, WRITES or last - first) if EVERY else spread(last - first, 4)
                elif name == self.name:
                    steps = [max(1, (last - first + 1) // 2)]
                else:
                    steps = []
                jobs += [pool.submit(self.kill, name, first + k, after) for k in steps]
        return jobs


def killed_commands(sessions, models):
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        jobs = []
        for kind, choose, command, name in RUN_KINDS:
            for before in (choose, choose + [command]):
                jobs += Road(sessions, models, kind, before, command, name).run(pool)
        if not EVERY and not os.environ.get("OUTKILL_UNNAMED"):
            kind, choose, command, name = RUN_KINDS[0]
            jobs += Road(sessions, models, kind, choose, command, name, unnamed="refused").run(
                pool, targets=("file",), afters=("replaced", "left"))
        tally = collections.Counter()
        for job in jobs:
            problem, ended = job.result()
            if problem:
                fail(problem)
            elif EVERY:
                tally[ended[0]] += 1
                print(ended[1], flush=True)
    if EVERY:
        # How the kills ended, by kind of file, whether the command began
        # it, the file written and the way the folder was found.
        for key in sorted(tally):
            kind, road, target, after, how = key
            print("tally: %s %s, killed before a write of %s, %s: %d %s" % (kind, road, target, after, tally[key], how))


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
    global BIRTH_TIME
    BIRTH_TIME = keeps_birth_time(work)
    if not BIRTH_TIME:
        print("the work folder keeps no birth time: files left and named are checked", flush=True)
    sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
    models = CurveModels(sessions, work)
    refused_first_write(sessions, models)
    killed_commands(sessions, models)


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="outkill", dir=os.getcwd())
    with CHECKS.ending(WORK):
        main(WORK)
