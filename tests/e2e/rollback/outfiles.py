#!/usr/bin/env python3
"""Print and plot files whose writes fail, and files that cannot be made.

    outfiles.py LISKAVOR FAILWRITE TEARWRITE [all]

A write of a print or plot file that fails (tests/support/tearwrite.cpp:
ENOSPC from a chosen write on) refuses its command, naming the file and
the system's error: from a pipe the session then ends, exit 1, saying that
a write failed; at a terminal the user goes on. The refused command is not
journalled and leaves nothing of itself in its file: a file it began is
removed (the old file it had moved aside is back), a file of earlier
commands holds what it held. For each kind of output file (list,
comma-separated, PostScript, CGM, HP-GL/2), the failure at the file's
first write and, after a command that wrote it, at a later one.

A plot file whose end cannot be written as the session ends, and a print
file that cannot be forced to disk then (tests/support/failwrite.cpp),
are named with the system's error as incomplete, and the session ends
with exit 1.

At a terminal: a PRINT whose write fails, retyped, and a PRINT undone
because its journal line could not be written, retyped, leave the file
that a session without the failures leaves (page numbers included). So
does a DISPLAY whose write of a plot file of earlier drawings fails,
retyped, for PostScript, CGM, HP-GL/2 and HP-GL: one file with both
drawings, and the user's own older file (moved aside by the first
DISPLAY) in the backup beside it. The failure is at sampled writes of
the drawing, at every one with the extra argument "all".

Files that cannot be made are refused in plain words: SET PLOT FILE into
a missing folder; a print file whose name is a folder, at SET PRINT and,
made after it, at the PRINT (the folder untouched); a plot file whose
old file cannot be moved aside (its .bak is a folder), which is left as
it was; a folder that holds no files (/proc, to the super-user) at the
PRINT, with the system's reason. At a terminal, where no file is made
without a name (TEARWRITE_UNNAMED=refused), a PRINT to a new file whose
every name of its own (NAME.new-PID-K) is taken, and a PRINT and a
DISPLAY whose older backup's every name aside (NAME.bak.keptK) is taken,
are refused naming those names; no file of those names is made, moved or
written.
"""
import os
import re
import shutil
import sys
import tempfile

import harness
from harness import DISPLAY, KINDS, OLD_BYTES as OLD, PRINT, Checks, masked

LISKAVOR, FAILWRITE, TEARWRITE = sys.argv[1:4]
EVERY = sys.argv[4:5] == ["all"]
# The pen plotter's file, drawn at a terminal as well.
TERMINAL_PLOTTERS = [harness.PEN_PLOTTER]
CHECKS = Checks("outfiles")
fail = CHECKS.fail


def journal(folder):
    """The journal's commands, each with its continuation lines."""
    commands = []
    for line in open(os.path.join(folder, "M.JNL")).read().split("\n"):
        if not line.strip() or line.startswith("%%"):
            continue
        if line[0] == " " and commands:
            commands[-1] += " " + line.strip()
        else:
            commands.append(line)
    return commands


def commanded(lines, command):
    """How many of the journal's LINES are COMMAND (its first two words)."""
    return sum(1 for line in lines if line.split()[:2] == command.split()[:2])


def content(path):
    return open(path, "rb").read() if os.path.exists(path) else None


def masked_file(path):
    return masked(open(path, errors="replace").read()) if os.path.exists(path) else None


def said(what, out, texts):
    for text in texts:
        if text not in out:
            fail("%s: '%s' not said:\n%s" % (what, text, out[-3000:]))


def refused_write(what, code, out, name):
    if code != 1:
        fail("%s: exit code %d, not 1" % (what, code))
    said(what, out, ["The %s file %s could not be written:" % ("print" if name.startswith("out") else "plot", name),
                     "No space left on device.", "The command is refused.", "WRITE FAILURE",
                     "a write of a print or plot file failed"])


def piped_failures(sessions, models):
    """Each kind, from a pipe: the failure at the file's first write, and
    at its first write after a command that wrote it; the file is then what
    a session of the commands before the failed one leaves (a plot file
    without the end its close writes). The writes of a command are counted
    in the session that makes the reference file."""
    for kind, choose, command, name in KINDS:
        tag = re.sub(r"\W", "", kind)
        # The first write fails: the old file of the name is back, and no
        # backup of it is left.
        what = "%s, first write" % kind
        failed = models.fresh("first-" + tag, old=name)
        lines = journal(failed)
        code, out = sessions.run(failed, choose + [command],
                                 fault={"TEARWRITE_NAME": name, "TEARWRITE_MODE": "enospc", "TEARWRITE_AT": "1"})
        refused_write(what, code, out, name)
        added = journal(failed)[len(lines):]
        if len(added) != len(choose) or commanded(added, command) != 0:
            fail("%s: the journal is %s" % (what, added))
        if content(os.path.join(failed, name)) != OLD or os.path.exists(os.path.join(failed, name + ".bak")):
            fail("%s: %s is not the old file alone" % (what, name))

        # A write of the second command fails: the file holds the first.
        what = "%s, after a command" % kind
        reference = models.fresh("reference-" + tag, old=name)
        counter = os.path.join(reference, "count.txt")
        code, out = sessions.run(reference, choose + [command],
                                 fault={"TEARWRITE_NAME": name, "TEARWRITE_MODE": "count", "TEARWRITE_COUNT": counter})
        assert code == 0, out
        once = int(open(counter).read()) if os.path.exists(counter) else 0
        if once < 1:
            fail("%s: %s wrote nothing to %s" % (kind, command, name))
            continue
        failed = models.fresh("failed-" + tag, old=name)
        lines = journal(failed)
        code, out = sessions.run(failed, choose + [command, command],
                                 fault={"TEARWRITE_NAME": name, "TEARWRITE_MODE": "enospc",
                                        "TEARWRITE_AT": str(once + 1)})
        refused_write(what, code, out, name)
        added = journal(failed)[len(lines):]
        if len(added) != len(choose) + 1 or commanded(added, command) != 1:
            fail("%s: the journal is %s" % (what, added))
        now = masked_file(os.path.join(failed, name))
        expected = masked_file(os.path.join(reference, name))
        if name.startswith("out"):
            if now != expected:
                fail("%s: %s is not what the commands before the failed one leave" % (what, name))
        elif now is None or not expected.startswith(now) or len(now) < len(expected) // 2:
            fail("%s: %s does not hold the earlier drawing alone" % (what, name))
        if content(os.path.join(failed, name + ".bak")) != OLD:
            fail("%s: %s.bak is not the old file" % (what, name))


def closing_failures(sessions, models):
    """A plot file whose end cannot be written as the session ends, and a
    print file that cannot be forced to disk then: each named as
    incomplete with the system's error, and the session ends with exit 1.
    The command that wrote the file was done, and is journalled."""
    cases = [KINDS[0] + (["The print file out.LIS could not be closed:",
                          "Input/output error: the print file is incomplete."],)]
    for kind, choose, command, name in KINDS[2:]:
        cases.append((kind, choose, command, name,
                      ["Cannot close plot file", name, "No space left on device: the plot file is incomplete."]))
    for kind, choose, command, name, texts in cases:
        what = "%s, at the close" % kind
        folder = models.fresh("closing-" + re.sub(r"\W", "", kind))
        lines = journal(folder)
        # Writes of the file fail once the command is done (the file
        # "full" is made), and so do its syncs.
        code, out = sessions.run(folder, choose + [command, "! touch full"],
                                 fault={"FAILWRITE_NAME": name, "FAILWRITE_WHEN": os.path.join(folder, "full"),
                                        "FAILWRITE_SYNC": "1"})
        if code != 1:
            fail("%s: exit code %d, not 1" % (what, code))
        said(what, out, texts + ["Your LISKAVOR session is terminated"])
        if "Closed plot file" in out:
            fail("%s: the plot file is said to be closed" % what)
        if commanded(journal(folder)[len(lines):], command) != 1:
            fail("%s: the command is not journalled" % what)
        if not os.path.exists(os.path.join(folder, name)):
            fail("%s: %s is gone" % (what, name))


def at_terminal(label, folder, fault, lines):
    """LINES typed at a terminal in FOLDER, with the write FAULT: their
    answers and the exit code, (None, None) when the session stopped."""
    session = harness.Terminal(LISKAVOR, folder, dict(fault, LD_PRELOAD=TEARWRITE))
    if session.read_until(harness.PROMPT) is None:
        fail("%s: the session does not start" % label)
        session.kill()
        return None, None
    answers = [session.command(line) for line in lines]
    code = session.exit()
    if any(answer is None for answer in answers):
        fail("%s: the session did not go on: %s" % (label, answers))
        return None, None
    return answers, code


def terminal_retries(models):
    """At a terminal: every kind of print and plot file after a refused
    command typed again."""
    for kind, choose, command, name in KINDS + TERMINAL_PLOTTERS:
        retries(models, kind, choose, command, name)


def writes_of(models, tag, name, commands):
    """How many writes of NAME the COMMANDS make, from a pipe."""
    folder = models.fresh("count-" + tag, old=name)
    counter = os.path.join(folder, "count.txt")
    code, out = models.sessions.run(folder, commands + [harness.KILLED],
                                    fault={"TEARWRITE_NAME": name, "TEARWRITE_MODE": "count",
                                           "TEARWRITE_COUNT": counter})
    return int(open(counter).read()) if os.path.exists(counter) else 0


def reference_file(models, tag, name, commands):
    """NAME (dates masked) after the COMMANDS and the close, None when the
    session fails."""
    folder = models.fresh("terminal-reference-" + tag, old=name)
    code, out = models.sessions.run(folder, commands)
    if code != 0:
        fail("%s: the reference session exits %d:\n%s" % (tag, code, out[-2000:]))
        return None
    return masked_file(os.path.join(folder, name))


def retries(models, kind, choose, command, name):
    """At a terminal, the second of two prints or displays into one file
    meets a failed write (ENOSPC once, at sampled writes of its output, at
    every one with "all"), or is undone because its journal line could not
    be written, and is typed again: the file and its backup are those of
    the session without the failure, the user's own older file in the
    backup. Ended at once instead (after the failure at the first of those
    writes), the session leaves the file of the first command alone."""
    tag = re.sub(r"\W", "", kind)
    both = reference_file(models, tag + "-2", name, choose + [command, command])
    alone = reference_file(models, tag + "-1", name, choose + [command])
    first = writes_of(models, tag + "-1", name, choose + [command])
    second = writes_of(models, tag + "-2", name, choose + [command, command]) - first
    lines = writes_of(models, tag + "-j", "M.JNL", choose + [command])
    if first < 1 or second < 1 or lines < 1:
        fail("%s at a terminal: the commands wrote %d and %d times to %s, %d to the journal" %
             (kind, first, second, name, lines))
        return
    print_file = name.startswith("out")
    failed = ["could not be written"]
    failed.append("holds what it held before the command" if print_file else "the next drawing goes on in it.")
    undone = ["is not journalled",
              "holds what it held before the command" if print_file else "holds the drawings made before the command"]
    steps = list(range(1, second + 1) if EVERY else harness.spread(second, 4))
    cases = [("write %d of %d failed" % (k, second), name, first + k, failed, True) for k in steps]
    cases.append(("write %d of %d failed, then EXIT" % (steps[0], second), name, first + steps[0], failed, False))
    cases.append(("its journal line failed", "M.JNL", lines + 1, undone, True))
    for label, target, at, told, retyped in cases:
        what = "%s at a terminal, %s" % (kind, label)
        folder = models.fresh("terminal-%s-%s-%d-%d" % (tag, target.replace(".", ""), at, retyped), old=name)
        fault = {"TEARWRITE_NAME": target, "TEARWRITE_MODE": "once", "TEARWRITE_AT": str(at)}
        answers, code = at_terminal(what, folder, fault, choose + [command] * (3 if retyped else 2))
        if answers is None:
            continue
        refusal = answers[len(choose) + 1]
        for text in told:
            if text not in refusal:
                fail("%s: the refusal does not say '%s':\n%s" % (what, text, refusal))
        if masked_file(os.path.join(folder, name)) != (both if retyped else alone):
            fail("%s: %s is not that of the session without the failure" % (what, name))
        if content(os.path.join(folder, name + ".bak")) != OLD:
            fail("%s: %s.bak is not the user's old %s" % (what, name, name))
        if os.path.exists(os.path.join(folder, name + ".bak.bak")):
            fail("%s: %s.bak is moved aside" % (what, name))
        if commanded(journal(folder), command) != (2 if retyped else 1):
            fail("%s: the journal holds %d of the command" % (what, commanded(journal(folder), command)))
        if code != 0:
            fail("%s: exit code %d" % (what, code))
        if EVERY:
            print("%s: as without it" % what, flush=True)


def unusable_files(models):
    """Files that cannot be made, refused in plain words; no folder moved,
    no file of the user's written over."""
    folder = models.fresh("unusable")
    for made in ("out.LIS", "pl.PS.bak"):
        os.makedirs(os.path.join(folder, made))
        with open(os.path.join(folder, made, "kept"), "w") as f:
            f.write("mine\n")
    with open(os.path.join(folder, "pl.PS"), "wb") as f:
        f.write(OLD)
    cases = [
        (["SET PLOT FILE './nodir/' pl"], ["Plot files named ./nodir/pl cannot be created:",
                                          "The folder ./nodir does not exist."]),
        (["SET PRINT FILE '' out", "SET PRINT DESTINATION FILE"], ["The print file out.LIS cannot be created:",
                                                                   "out.LIS is a folder."]),
        (["SET PRINT FILE '' other", "SET PRINT DESTINATION FILE", "! mv out.LIS other.LIS", PRINT],
         ["The print file other.LIS cannot be opened:", "other.LIS is a folder."]),
        (KINDS[2][1] + [DISPLAY], ["Cannot open plot file", "pl.PS cannot be moved to pl.PS.bak: Is a directory"]),
    ]
    if os.geteuid() == 0:
        cases.append((["SET PRINT FILE '/proc/' out", "SET PRINT DESTINATION FILE", PRINT],
                      ["The print file /proc/out.LIS cannot be opened:", "No such file or directory"]))
    for commands, texts in cases:
        code, out = models.sessions.run(folder, commands)
        if code != 1:
            fail("%s: exit code %d, not 1" % (commands, code))
        said(commands, out, texts)
        for text in ("PTSTRT", "Status =", "POINTS", "could not be defined"):
            if text in out:
                fail("%s: '%s' said" % (commands, text))
        if journal(folder)[-1].split()[:3] == commands[-1].split()[:3]:
            fail("%s: journalled" % commands)
        for moved in ("out.LIS.bak", "other.LIS.bak", "pl.PS.bak.bak"):
            if os.path.exists(os.path.join(folder, moved)):
                fail("%s: a folder was moved aside (%s)" % (commands, moved))
        if os.path.exists(os.path.join(folder, "other.LIS")):
            shutil.move(os.path.join(folder, "other.LIS"), os.path.join(folder, "out.LIS"))
    for kept in ("out.LIS", "pl.PS.bak"):
        if content(os.path.join(folder, kept, "kept")) != b"mine\n":
            fail("the folder %s lost its file" % kept)
    if content(os.path.join(folder, "pl.PS")) != OLD:
        fail("the old pl.PS, which could not be moved aside, was written over")


def taken_names(models):
    """A PRINT whose file's names of its own are all taken, at a terminal."""
    folder = models.fresh("taken")
    session = harness.Terminal(LISKAVOR, folder, {"LD_PRELOAD": TEARWRITE, "TEARWRITE_UNNAMED": "refused"})
    if session.read_until(harness.PROMPT) is None:
        fail("taken names: the session does not start")
        session.kill()
        return
    # The session's own names carry its process number.
    made = ["new.LIS.new-%d-%d" % (session.pid, k) for k in range(100)]

    def kept(name):
        return [name + ".bak.kept" + (str(k) if k else "") for k in range(100)]

    for name in made + kept("old.LIS") + kept("pl.PS") + ["old.LIS", "old.LIS.bak", "pl.PS", "pl.PS.bak"]:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(OLD)

    def theirs():
        return {name: content(os.path.join(folder, name)) for name in os.listdir(folder)
                if name.startswith(("new.LIS", "old.LIS", "pl.PS"))}

    def kept_text(name):
        names = kept(name)
        return "Every name the older backup is kept under is taken: %s, %s to %s." % (names[0], names[1], names[-1])

    before = theirs()
    cases = [("new", ["SET PRINT FILE '' new", "SET PRINT DESTINATION FILE", PRINT],
              ["The print file new.LIS cannot be opened:",
               "Every name a new file is made under first is taken: %s to %s." % (made[0], made[-1])]),
             ("old", ["SET PRINT FILE '' old", "SET PRINT DESTINATION FILE", PRINT],
              ["The print file old.LIS cannot be opened:", kept_text("old.LIS")]),
             ("plot", KINDS[2][1] + [DISPLAY], ["Cannot open plot file", kept_text("pl.PS")])]
    for name, lines, told in cases:
        answers = [session.command(line) for line in lines]
        if None in answers:
            fail("taken names, %s: the session did not go on: %s" % (name, answers))
            session.kill()
            return
        said("taken names, " + name, harness.joined(answers[-1]), told)
    code = session.exit()
    if code != 0:
        fail("taken names: exit code %d" % code)
    if theirs() != before:
        fail("taken names: a file of those names was made, moved or written")


def main(work):
    sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
    models = harness.CurveModels(sessions, work)
    unusable_files(models)
    taken_names(models)
    piped_failures(sessions, models)
    closing_failures(harness.Sessions(LISKAVOR, FAILWRITE, work), models)
    terminal_retries(models)


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="outfiles", dir=os.getcwd())
    with CHECKS.ending(WORK):
        main(WORK)
