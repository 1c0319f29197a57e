#!/usr/bin/env python3
"""After a refused FILE READ the session goes on with the data set it had.

    dataset.py LISKAVOR FAILWRITE

At a terminal (a pseudo-terminal), on a model that holds the body BODY1 of a
WAMIT run and the wave spectra JS1 and JS2, FILE READs that are refused:
  - a WAMIT run that is not there;
  - a WAMIT run whose field pressures cannot fit in a body's directory,
    refused at the first pass over its .6 file;
  - a WAMIT run whose motion file has a line that is not numbers;
  - an interface file that is not there, one with a line that is no
    record, and one cut short before its IEND record;
  - a WAMIT run of a second body whose write to the model fails once, as
    on a full disk (tests/support/failwrite.cpp), and is undone;
each followed by commands that use the body (PRINT MATRIX, PRINT DATA-SET,
PRINT OVERVIEW ALL, CREATE SHORT-TERM-RESPONSE, SELECT DATA-SET). Every
refusal leaves the model file and its journal byte for byte as they were,
and each command answers as it does in a session on the same model that met
no refused read. The session then ends with exit 0.
"""
import os
import sys
import tempfile

import harness
import refusals
from harness import FATAL, Checks, masked

LISKAVOR, FAILWRITE = sys.argv[1:3]
SPECTRA = ["CREATE WAVE-SPECTRUM JS1 ' ' PIERSON-MOSKOWITZ SINGLE 3 8",
           "CREATE WAVE-SPECTRUM JS2 ' ' PIERSON-MOSKOWITZ SINGLE 4 9"]
USES = ["PRINT MATRIX ADDED-MASS SINGLE-ELEMENT 33", "PRINT DATA-SET", "PRINT OVERVIEW ALL"]
# Each refused read, with a text of its refusal; after each, the commands
# that use the body; a short-term response after the last read of each
# format.
SESSION = [
    ("refused", "FILE READ WAMIT-RESULTS './nosuch/' x", "Error locating WAMIT results file:"),
    *[("use", line, None) for line in USES],
    ("refused", "FILE READ WAMIT-RESULTS 'full/' box", "need at least"),
    *[("use", line, None) for line in USES],
    ("refused", "FILE READ WAMIT-RESULTS 'bad/' ship", "cannot be read as numbers:"),
    *[("use", line, None) for line in USES],
    ("use", "CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE ) ( ONLY 0.0 ) JS 1 1 NONE", None),
    ("refused", "FILE READ UIF-FORMATTED '' NOSUCH", "Cannot open Result Interface File"),
    *[("use", line, None) for line in USES],
    ("refused", "FILE READ UIF-FORMATTED '' GARBLED", "of the Result Interface File cannot be read:"),
    *[("use", line, None) for line in USES],
    ("refused", "FILE READ UIF-FORMATTED '' SHORT", "before its IEND record:"),
    *[("use", line, None) for line in USES],
    ("write fails", "FILE READ WAMIT-RESULTS 'run/' ship", "The model file was not brought up to date"),
    *[("use", line, None) for line in USES],
    ("use", "CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE ) ( ONLY 0.0 ) JS 2 2 NONE", None),
    ("use", "SELECT DATA-SET BODY1", None),
]

CHECKS = Checks("dataset")
fail = CHECKS.fail


def answers(folder, expected=None):
    """The answers of the SESSION's commands that use the body, on model M
    in FOLDER at a terminal: without the refused reads, or with them when
    EXPECTED holds the answers without them, each compared as it comes.
    None after a failure."""
    refusals = expected is not None
    flag = os.path.join(folder, "disk-full")
    session = harness.Terminal(LISKAVOR, folder, {"LD_PRELOAD": FAILWRITE, "FAILWRITE_NAME": "M.MOD",
                                                  "FAILWRITE_WHEN": flag, "FAILWRITE_ONCE": "1"})
    if session.read_until(harness.PROMPT) is None:
        fail("the terminal session does not start:\n" + session.seen[-2000:])
        return None
    out = []
    for kind, line, reason in SESSION:
        if kind != "use" and not refusals:
            continue
        before = harness.files(folder, ("M.MOD", "M.JNL"))
        if kind == "write fails":
            open(flag, "w").close()
        answer = session.command(line, timeout=60 if kind == "use" else 180)
        if answer is None:
            fail("%s is not answered:\n%s" % (line, session.seen[-2000:]))
            session.kill()
            return None
        if FATAL.search(answer):
            fail("%s:\n%s" % (line, answer[-2000:]))
        if kind != "use":
            if reason not in answer or (kind == "refused" and "Transfer of body data completed" in answer):
                fail("%s is not refused as expected:\n%s" % (line, answer[-2000:]))
            if harness.files(folder, ("M.MOD", "M.JNL")) != before:
                fail("after %s the model file or its journal is not as it was" % line)
            if os.path.exists(os.path.join(folder, "M.MOD-rollback")):
                fail("after %s a rollback file is left" % line)
            continue
        answer = masked(answer)
        if refusals:
            want = expected[len(out)]
            if "does not exist" in want or "No response variables" in want:
                fail("the session without refused reads cannot use the body: %s\n%s" % (line, want[-1500:]))
            if answer != want:
                fail("%s answers otherwise after the refused reads:\n%s\n--- without them:\n%s" %
                     (line, answer[-1500:], want[-1500:]))
        out.append(answer)
    code = session.exit()
    if code != 0:
        fail("the session ends with %d, not 0" % code)
    return out


def main(work):
    sessions = harness.Sessions(LISKAVOR, None, work)
    base = sessions.make_base()
    code, out = sessions.run(base, SPECTRA)
    assert code == 0, out
    refusals.full_run(os.path.join(work, "full"))
    refusals.bad_run(os.path.join(work, "bad"))
    refusals.interface_files(work)
    folders = {}
    for name in ("refused", "reference"):
        folder = os.path.join(work, name)
        sessions.copy(base, folder)
        for link in ("full", "bad", "GARBLED.UIF", "SHORT.UIF"):
            os.symlink(os.path.join(work, link), os.path.join(folder, link))
        folders[name] = folder
    expected = answers(folders["reference"])
    if expected is not None:
        answers(folders["refused"], expected)


work = tempfile.mkdtemp(prefix="liskavor-dataset-", dir=os.environ.get("TMPDIR"))
with CHECKS.ending(work):
    main(work)
