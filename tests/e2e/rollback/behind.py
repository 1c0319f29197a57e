#!/usr/bin/env python3
"""Print and plot files changed behind the session's back, and the plot
files after a refused drawing at a terminal.

    behind.py LISKAVOR TEARWRITE

A print or plot file that the session holds open is changed by a `!` line
between two commands that write it; for each kind of file (list,
comma-separated, PostScript, CGM, HP-GL/2):
- removed: the next command begins the file anew under its name, saying
  so, and it holds that command's output alone;
- replaced by a file of the user's: the same, the user's file kept as
  name + ".bak";
- replaced by a folder: the command is refused naming the file as a
  folder, and the folder is left as it was;
- made read-only: it is still the file the session opened and holds open,
  and it goes on taking the drawings and tables (a drawing left without
  its end would be no plot file at all): the file is that of a session
  without the change.
A plot file removed after its last drawing is not said to be closed: the
close says its drawings are lost, and makes no file of the name.

At a terminal, a PostScript drawing refused by a failed write of its file
and typed again, and then a CGM drawing, leave the files of the same
session without the failure (dates aside).

A file of the user's that the file system gives the inode number of a
removed file of the session's is the user's: a print file the session
made, left for another and then removed, whose number the user's next
file gets, named as a print file (the print moves the user's file to
.bak) or put in place of the open print file (begun anew, the user's file
kept as .bak); the same for a file put in place of the open plot file.
The number is handed on by removing the session's file and making files
until one gets it (ext4 gives it to the next file made); on a file system
that does not hand numbers on these cases are skipped, saying so.
"""
import os
import re
import stat
import sys
import tempfile

import harness
from harness import DISPLAY, KINDS, PRINT, Checks, masked

THEIRS = b"the user's own file\n"
# Files made in the hope of one getting a removed file's number.
PASSON_TRIES = 64


def pass_number_on(gone, name):
    """Removes the file GONE and makes files of the user's (THEIRS) until
    one gets its inode number, or PASSON_TRIES were made; the last one made
    becomes NAME, the others go. Whether NAME got GONE's number."""
    number = os.stat(gone).st_ino
    os.remove(gone)
    made = []
    for k in range(PASSON_TRIES):
        made.append("%s.made%d" % (name, k))
        with open(made[-1], "wb") as f:
            f.write(THEIRS)
        if os.stat(made[-1]).st_ino == number:
            break
    os.replace(made[-1], name)
    for path in made[:-1]:
        os.remove(path)
    return os.stat(name).st_ino == number


# Run by a session's `!` line: behind.py --passon GONE NAME.
if sys.argv[1:2] == ["--passon"]:
    pass_number_on(*sys.argv[2:4])
    sys.exit(0)

LISKAVOR, TEARWRITE = sys.argv[1:3]
CHECKS = Checks("behind")
fail = CHECKS.fail


def content(path):
    """The file's bytes as text (binary CGM too), dates and times masked;
    None when there is no file."""
    if not os.path.isfile(path):
        return None
    return masked(open(path, "rb").read().decode("latin-1"))


def said(what, out, texts):
    for text in texts:
        if text not in out:
            fail("%s: '%s' not said:\n%s" % (what, text, out[-3000:]))


def journalled(folder, command):
    """How many lines of the journal in FOLDER begin as COMMAND does."""
    words = command.split()[:2]
    return sum(1 for line in open(os.path.join(folder, "M.JNL"), errors="replace").read().split("\n")
               if line.split()[:2] == words)


# (change, the `!` line that makes it) between two commands writing the file
CHANGES = [
    ("removed", "! rm {name}"),
    ("replaced by a file", "! rm {name}; printf \"the user's own file\\n\" > {name}"),
    ("replaced by a folder", "! rm {name}; mkdir {name}"),
    ("made read-only", "! chmod 444 {name}"),
]


def changed_files(models):
    """Each kind of file, changed in each way between two commands."""
    for kind, choose, command, name in KINDS:
        tag = re.sub(r"\W", "", kind)
        what_file = "print" if name.startswith("out") else "plot"
        references = []
        for count in (1, 2):
            folder = models.fresh("reference%d-%s" % (count, tag))
            code, out = models.sessions.run(folder, choose + [command] * count)
            assert code == 0, out
            references.append(content(os.path.join(folder, name)))
        once, twice = references
        for change, line in CHANGES:
            what = "%s %s" % (kind, change)
            folder = models.fresh(re.sub(r"\W", "", change) + "-" + tag)
            path = os.path.join(folder, name)
            code, out = models.sessions.run(folder, choose + [command, line.format(name=name), command])
            if change in ("removed", "replaced by a file"):
                if code != 0:
                    fail("%s: exit code %d, not 0" % (what, code))
                said(what, out, ["The %s file %s was %s while it was open:" % (what_file, name, change.split()[0]),
                                 "it is begun anew"])
                if content(path) != once:
                    fail("%s: %s does not hold the second command's output alone" % (what, name))
                backup = open(path + ".bak", "rb").read() if os.path.isfile(path + ".bak") else None
                if backup != (THEIRS if change == "replaced by a file" else None):
                    fail("%s: %s.bak is %r" % (what, name, backup))
                if journalled(folder, command) != 2:
                    fail("%s: the journal does not hold the command twice" % what)
            elif change == "replaced by a folder":
                if code != 1:
                    fail("%s: exit code %d, not 1" % (what, code))
                said(what, out, ["%s is a folder." % name])
                if not os.path.isdir(path) or os.listdir(path) or os.path.exists(path + ".bak"):
                    fail("%s: the folder %s was not left as it was" % (what, name))
                if journalled(folder, command) != 1:
                    fail("%s: the refused command is journalled" % what)
            else:
                if code != 0:
                    fail("%s: exit code %d, not 0" % (what, code))
                if content(path) != twice:
                    fail("%s: %s is not that of the session without the change" % (what, name))
                if stat.S_IMODE(os.stat(path).st_mode) != 0o444:
                    fail("%s: %s is no longer read-only" % (what, name))
            if "Closed plot file" in out and not os.path.isfile(path):
                fail("%s: a plot file that is not there is said to be closed" % what)


def removed_before_close(models):
    """A plot file removed after its last drawing, as the session ends."""
    for kind, choose, command, name in KINDS[2:]:
        what = "%s removed before the close" % kind
        folder = models.fresh("atclose-" + re.sub(r"\W", "", kind))
        code, out = models.sessions.run(folder, choose + [command, "! rm " + name])
        if code != 0:
            fail("%s: exit code %d, not 0" % (what, code))
        said(what, out, ["The plot file %s was removed while it was open:" % name, "its drawings are lost."])
        if "Closed plot file" in out:
            fail("%s: said to be closed" % what)
        if os.path.exists(os.path.join(folder, name)):
            fail("%s: a file %s was made" % (what, name))


def terminal_refused_drawing(models):
    """At a terminal: a PostScript drawing whose first write fails, typed
    again, then a CGM drawing; the files are those of the session that met
    no failure."""
    choose = KINDS[2][1]
    after = ["SET PLOT FORMAT CGM-BINARY", DISPLAY]
    reference = models.fresh("terminal-reference")
    session = harness.Terminal(LISKAVOR, reference)
    answers = [session.read_until(harness.PROMPT)] + [session.command(line) for line in choose + [DISPLAY] + after]
    session.exit()
    if any(answer is None for answer in answers):
        fail("terminal reference: the session did not go on: %s" % answers)
        return
    folder = models.fresh("terminal-failed")
    env = {"LD_PRELOAD": TEARWRITE, "TEARWRITE_NAME": "pl.PS", "TEARWRITE_MODE": "once", "TEARWRITE_AT": "1"}
    session = harness.Terminal(LISKAVOR, folder, env)
    answers = [session.read_until(harness.PROMPT)]
    answers += [session.command(line) for line in choose + [DISPLAY, DISPLAY] + after]
    session.exit()
    if any(answer is None for answer in answers):
        fail("terminal: the session did not go on: %s" % answers)
        return
    if "could not be written" not in answers[len(choose) + 1]:
        fail("terminal: the first drawing was not refused:\n%s" % answers[len(choose) + 1])
    for name in ("pl.PS", "pl.CGM"):
        now, expected = content(os.path.join(folder, name)), content(os.path.join(reference, name))
        if now != expected:
            differing = -1 if now is None or expected is None else sum(a != b for a, b in zip(now, expected))
            fail("terminal: %s is not that of the session without the failure (%d bytes differ)" % (name, differing))


def print_into(name):
    return ["SET PRINT FILE './' %s" % name, "SET PRINT DESTINATION FILE", PRINT]


def plot_into(name):
    return ["SET PLOT FORMAT POSTSCRIPT", "SET PLOT FILE './' %s" % name, "SET DISPLAY DESTINATION FILE", DISPLAY]


# (case, the commands, the file the user's file becomes, what the last
# command says of it): the session's file pr.LIS or pl1.PS is left for
# another, and then its number goes to a file of the user's. The file
# then holds what the same output alone puts in a new file of its name.
PASSON = "! %s %s --passon {gone} {name}" % (sys.executable, os.path.abspath(__file__))
PASSED_ON = [
    ("a print file named after the session's removed one",
     print_into("pr") + print_into("other")[:1] + [PRINT, PASSON.format(gone="pr.LIS", name="user.LIS"),
                                                   "SET PRINT FILE './' user", PRINT], "user", None),
    ("a print file put in place of the open one",
     print_into("pr") + print_into("q")[:1] + [PRINT, PASSON.format(gone="pr.LIS", name="q.LIS"), PRINT], "q",
     "The print file ./q.LIS was replaced while it was open:"),
    ("a plot file put in place of the open one",
     plot_into("pl1") + plot_into("pl2")[1:2] + [DISPLAY, PASSON.format(gone="pl1.PS", name="pl2.PS"), DISPLAY],
     "pl2", "The plot file ./pl2.PS was replaced while it was open:"),
]


def numbers_passed_on(models):
    """The user's files that get the number of a removed file of the
    session's: each is moved to .bak by the output that follows, which
    begins its file anew."""
    probe = os.path.join(models.work, "passon-probe")
    os.makedirs(probe)
    with open(os.path.join(probe, "gone"), "wb") as f:
        f.write(THEIRS)
    if not pass_number_on(os.path.join(probe, "gone"), os.path.join(probe, "user")):
        print("SKIP: the file system of %s does not give a removed file's inode number to the next file made: "
              "the cases of a number handed on are not run" % probe, flush=True)
        return
    for what, commands, stem, message in PASSED_ON:
        plot = commands[0].startswith("SET PLOT")
        name = stem + (".PS" if plot else ".LIS")
        reference = models.fresh("passon-reference-" + stem)
        code, out = models.sessions.run(reference, plot_into(stem) if plot else print_into(stem))
        assert code == 0, out
        folder = models.fresh("passon-" + stem)
        path = os.path.join(folder, name)
        code, out = models.sessions.run(folder, commands)
        if code != 0:
            fail("%s: exit code %d, not 0" % (what, code))
        if message is not None:
            said(what, out, [message, "it is begun anew, and the file put in its place is ./%s.bak." % name])
        backup = open(path + ".bak", "rb").read() if os.path.isfile(path + ".bak") else None
        if backup != THEIRS:
            fail("%s: the user's file is not kept as %s.bak (it is %r)" % (what, name, backup))
        if content(path) != content(os.path.join(reference, name)):
            fail("%s: %s does not hold the last output alone" % (what, name))


def main(work):
    models = harness.CurveModels(harness.Sessions(LISKAVOR, TEARWRITE, work), work)
    numbers_passed_on(models)
    changed_files(models)
    removed_before_close(models)
    terminal_refused_drawing(models)


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="behind", dir=os.getcwd())
    with CHECKS.ending(WORK):
        main(WORK)
