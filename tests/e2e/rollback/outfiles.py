#!/usr/bin/env python3
"""Print and plot files whose writes fail, and files that cannot be made.

    outfiles.py LISKAVOR TEARWRITE

A write of a print or plot file that fails (tests/support/tearwrite.cpp:
ENOSPC from a chosen write on) refuses its command, naming the file and
the system's error: from a pipe the session then ends, exit 1, saying that
a write failed; at a terminal the user goes on. The refused command is not
journalled and leaves nothing of itself in its file: a file it began is
removed (the old file it had moved aside is back), a file of earlier
commands holds what it held. For each kind of output file (list,
comma-separated, PostScript, CGM, HP-GL/2), the failure at the file's
first write and, after a command that wrote it, at a later one.

At a terminal: a PRINT whose write fails, retyped, and a PRINT undone
because its journal line could not be written, retyped, leave the file
that a session without the failures leaves (page numbers included).

Files that cannot be made are refused where they are named: SET PLOT FILE
into a missing folder; a print file whose name is a folder, at SET PRINT
and, made after it, at the PRINT (in plain words, the folder untouched);
a folder that holds no files (/proc, to the super-user) with the
system's reason.
"""
import os
import re
import shutil
import sys
import tempfile

import harness
from harness import Checks, masked

LISKAVOR, TEARWRITE = sys.argv[1:3]
CHECKS = Checks("outfiles")
fail = CHECKS.fail

PRINT = "PRINT OVERVIEW ALL"
CURVE = "CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL"
DISPLAY = "DISPLAY SN-CURVE ( T1 )"
# (kind, the commands that choose the file, the command, the file)
KINDS = [
    ("list", ["SET PRINT FILE '' out", "SET PRINT DESTINATION FILE"], PRINT, "out.LIS"),
    ("comma-separated", ["SET PRINT FILE '' out", "SET PRINT DESTINATION CSV-FILE"], PRINT, "out.csv"),
    ("PostScript", ["SET PLOT FORMAT POSTSCRIPT", "SET PLOT FILE '' pl", "SET DISPLAY DESTINATION FILE"], DISPLAY,
     "pl.PS"),
    ("CGM", ["SET PLOT FORMAT CGM-BINARY", "SET PLOT FILE '' pl", "SET DISPLAY DESTINATION FILE"], DISPLAY, "pl.CGM"),
    ("HP-GL/2", ["SET PLOT FORMAT HPGL-2", "SET PLOT FILE '' pl", "SET DISPLAY DESTINATION FILE"], DISPLAY,
     "pl.HPG2"),
]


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


def fresh(sessions, work, name):
    """A folder NAME of WORK with a new model M that holds the S-N curve T1
    the displays draw."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    code, out = sessions.run(folder, [CURVE], status="NEW")
    assert code == 0, out
    return folder


def piped_failures(sessions, work):
    """Each kind, from a pipe: the failure at the file's first write, and
    at its first write after a command that wrote it; the file is then what
    a session of the commands before the failed one leaves (a plot file
    without the end its close writes)."""
    for kind, choose, command, name in KINDS:
        tag = re.sub(r"\W", "", kind)
        once = sessions.count_writes(fresh(sessions, work, "count-" + tag), choose + [command], name)
        if once < 1:
            fail("%s: %s wrote nothing to %s" % (kind, command, name))
            continue
        for label, before, at in (("first write", [], 1), ("after a command", [command], once + 1)):
            what = "%s, %s" % (kind, label)
            folders = []
            for role in ("reference", "failed"):
                folder = fresh(sessions, work, "%s-%s-%d" % (role, tag, at))
                with open(os.path.join(folder, name), "w") as old:
                    old.write("an old file\n")
                folders.append(folder)
            reference, failed = folders
            code, out = sessions.run(reference, choose + before)
            assert code == 0, out
            lines = journal(failed)
            code, out = sessions.run(failed, choose + before + [command],
                                     fault={"TEARWRITE_NAME": name, "TEARWRITE_MODE": "enospc",
                                            "TEARWRITE_AT": str(at)})
            if code != 1:
                fail("%s: exit code %d, not 1" % (what, code))
            for text in ("The %s file %s could not be written:" % ("print" if name.startswith("out") else "plot", name),
                         "No space left on device.", "The command is refused.", "WRITE FAILURE",
                         "a write of a print or plot file failed"):
                if text not in out:
                    fail("%s: '%s' not said:\n%s" % (what, text, out[-3000:]))
            added = journal(failed)[len(lines):]
            if len(added) != len(choose + before) or commanded(added, command) != len(before):
                fail("%s: the journal is %s" % (what, added))
            now = masked_file(os.path.join(failed, name))
            expected = masked_file(os.path.join(reference, name))
            if not before or name.startswith("out"):
                # No print or drawing before: the old file of the name is
                # back. A print before: the file holds it as it was.
                if now != expected:
                    fail("%s: %s is not what the commands before the failed one leave" % (what, name))
            elif now is None or not expected.startswith(now) or len(now) < len(expected) // 2:
                fail("%s: %s does not hold the earlier drawing alone" % (what, name))
            if content(os.path.join(failed, name + ".bak")) != content(os.path.join(reference, name + ".bak")):
                fail("%s: %s.bak is not that of the commands before the failed one" % (what, name))


def terminal_retries(sessions, work):
    """At a terminal: a failed print retyped, and an undone print retyped,
    leave the print file of a session that met neither."""
    choose = KINDS[0][1]
    reference = fresh(sessions, work, "reference")
    code, out = sessions.run(reference, choose + [PRINT, PRINT])
    assert code == 0, out
    expected = masked_file(os.path.join(reference, "out.LIS"))
    writes = sessions.count_writes(fresh(sessions, work, "count-print"), choose + [PRINT], "out.LIS")
    cases = [
        # The second print's third write fails (the disk is full), once.
        ("write failure", {"TEARWRITE_NAME": "out.LIS", "TEARWRITE_MODE": "once", "TEARWRITE_AT": str(writes + 3)},
         "could not be written"),
        # The journal line of the second print fails once: the print is
        # undone, its lines taken back out of the print file.
        ("journal failure", {"TEARWRITE_NAME": "M.JNL", "TEARWRITE_MODE": "once", "TEARWRITE_AT": "5"},
         "holds what it held before the command"),
    ]
    for label, fault, said in cases:
        folder = fresh(sessions, work, "terminal-" + label.replace(" ", "-"))
        env = dict(fault, LD_PRELOAD=TEARWRITE)
        session = harness.Terminal(LISKAVOR, folder, env)
        if session.read_until(harness.PROMPT) is None:
            fail("%s: the session does not start" % label)
            session.kill()
            continue
        answers = [session.command(line) for line in choose + [PRINT, PRINT, PRINT]]
        code = session.exit()
        if any(answer is None for answer in answers):
            fail("%s: the session did not go on: %s" % (label, answers))
            continue
        if said not in answers[3]:
            fail("%s: the refused print does not say '%s':\n%s" % (label, said, answers[3]))
        if masked_file(os.path.join(folder, "out.LIS")) != expected:
            fail("%s: out.LIS is not that of two prints" % label)
        if commanded(journal(folder), PRINT) != 2:
            fail("%s: the journal holds %d prints, not 2" % (label, commanded(journal(folder), PRINT)))
        if code not in (0, 1):
            fail("%s: exit code %d" % (label, code))


def unusable_files(sessions, work):
    """Files that cannot be made, refused where they are named."""
    folder = fresh(sessions, work, "unusable")
    os.makedirs(os.path.join(folder, "out.LIS"))
    with open(os.path.join(folder, "out.LIS", "kept"), "w") as f:
        f.write("mine\n")
    cases = [
        (["SET PLOT FILE './nodir/' pl"], ["Plot files named ./nodir/pl cannot be created:",
                                          "The folder ./nodir does not exist."]),
        (["SET PRINT FILE '' out", "SET PRINT DESTINATION FILE"], ["The print file out.LIS cannot be created:",
                                                                   "out.LIS is a folder."]),
        (["SET PRINT FILE '' other", "SET PRINT DESTINATION FILE", "! mv out.LIS other.LIS", PRINT],
         ["The print file other.LIS cannot be opened:", "other.LIS is a folder."]),
    ]
    if os.geteuid() == 0:
        cases.append((["SET PRINT FILE '/proc/' out", "SET PRINT DESTINATION FILE"],
                      ["The folder /proc cannot hold files: No such file or directory."]))
    for commands, said in cases:
        code, out = sessions.run(folder, commands)
        if code != 1:
            fail("%s: exit code %d, not 1" % (commands, code))
        for text in said:
            if text not in out:
                fail("%s: '%s' not said:\n%s" % (commands, text, out[-2000:]))
        for text in ("PTSTRT", "Status =", "POINTS", "could not be defined"):
            if text in out:
                fail("%s: '%s' said" % (commands, text))
        if journal(folder)[-1].split()[:3] == commands[-1].split()[:3]:
            fail("%s: journalled" % commands)
        if os.path.exists(os.path.join(folder, "out.LIS.bak")) or os.path.exists(os.path.join(folder, "other.LIS.bak")):
            fail("%s: a folder was moved aside" % commands)
        if os.path.exists(os.path.join(folder, "other.LIS")):
            shutil.move(os.path.join(folder, "other.LIS"), os.path.join(folder, "out.LIS"))
    if content(os.path.join(folder, "out.LIS", "kept")) != b"mine\n":
        fail("the folder out.LIS lost its file")


def main(work):
    sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
    unusable_files(sessions, work)
    piped_failures(sessions, work)
    terminal_retries(sessions, work)


if __name__ == "__main__":
    WORK = tempfile.mkdtemp(prefix="outfiles", dir=os.getcwd())
    with CHECKS.ending(WORK):
        main(WORK)
