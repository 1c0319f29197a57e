#!/usr/bin/env python3
"""A start that fails leaves the model's folder as it found it.

    failedstart.py LISKAVOR TEARWRITE

A disk that fills up under a session's start: the injector
(tests/support/tearwrite.cpp) fails with ENOSPC every write from the N-th
on that would make one of the model's files longer (the model, the model
being built, the journal, the rollback file), as a full disk does. For NEW
over a model that has a journal and older
.bak files of both, NEW in an empty folder, and OLD, at writes spread over
the whole start (the journal's first write and the one after it among
them): a start that fails ends with exit 1 and leaves every file of the
folder as it was, byte for byte, and no file more (the message log
aside). The same for the journal's first write failing alone. A NEW start
with room keeps the model and the journal that were there as their .bak
files. Files of the user's named as a new model and journal might be named
while they are built (M.MOD.new, M.JNL.new) are left byte for byte by
every start, failed or not.

A NEW start killed while it builds (SIGKILL before the first write of its
model, and of its journal) leaves its files under names of their own: the
next start in the folder, OLD or NEW, names those still there and leaves
them, and never names the user's file of such a name.
"""
import concurrent.futures
import os
import shutil
import sys
import tempfile

import harness
from harness import FATAL, PROMPT, Checks

LISKAVOR, TEARWRITE = sys.argv[1:3]
WORKERS = int(os.environ.get("ROLLBACK_WORKERS", "4"))
# The message log of the failed session may stay and say what happened.
LOGS = ("LISKAVOR.MLG", "LISKAVOR.MLG.bak")
OLDER = {"M.MOD.bak": b"the user's older model backup\n", "M.JNL.bak": b"the user's older journal backup\n"}
# Files of the user's in every folder, at names a start might build under.
THEIRS = {"M.MOD.new": b"the user's own M.MOD.new\n", "M.JNL.new": b"the user's own M.JNL.new\n"}
# Each case: its name, the status of the start, and whether the folder
# holds the model (with older .bak files) before it.
CASES = [("NEW over a model", "NEW", True), ("NEW in an empty folder", "NEW", False), ("OLD", "OLD", True)]

CHECKS = Checks("failedstart")
fail = CHECKS.fail


def snapshot(folder):
    """Every entry of FOLDER but the message log: a file's bytes, a link's
    target."""
    out = {}
    for name in sorted(os.listdir(folder)):
        if name in LOGS:
            continue
        path = os.path.join(folder, name)
        out[name] = ("link", os.readlink(path)) if os.path.islink(path) else open(path, "rb").read()
    return out


def differences(before, after):
    lines = []
    for name in sorted(set(before) | set(after)):
        if name not in after:
            lines.append(name + " is gone")
        elif name not in before:
            lines.append(name + " is new")
        elif before[name] != after[name]:
            lines.append(name + " changed")
    return "; ".join(lines)


def main(work):
    sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
    base = sessions.make_base()

    def prepared(prefix, with_model):
        folder = tempfile.mkdtemp(dir=work, prefix=prefix)
        if with_model:
            sessions.copy(base, folder)
            for name, text in OLDER.items():
                open(os.path.join(folder, name), "wb").write(text)
        else:
            sessions.copy(work, folder, names=())
        for name, text in THEIRS.items():
            open(os.path.join(folder, name), "wb").write(text)
        return folder

    # The writes of each start, from a session that has room: the start's
    # are those before its close, which follows the first prompt.
    plan = []
    for name, status, with_model in CASES:
        folder = prepared("count", with_model)
        trace = os.path.join(work, "trace-" + status + str(with_model))
        code, out = sessions.run(folder, [], status=status,
                                 fault={"TEARWRITE_NAME": "M.*", "TEARWRITE_MODE": "count", "TEARWRITE_TRACE": trace})
        assert code == 0, out
        writes = [line.split()[1] for line in open(trace)]
        journal = [n for n, file in enumerate(writes, 1) if file.startswith("M.JNL")]
        total = len(writes)
        points = set(harness.spread(total, 16)) | {journal[0], journal[0] + 1}
        print("%s: %d writes, the journal's first is write %d" % (name, total, journal[0]), flush=True)
        for n in sorted(points):
            plan.append((name, status, with_model, "the disk full from write %d on" % n,
                         {"TEARWRITE_NAME": "M.*", "TEARWRITE_MODE": "full", "TEARWRITE_AT": str(n)}, n > journal[0]))
        shutil.rmtree(folder, ignore_errors=True)
        plan.append((name, status, with_model, "the journal's first write failing alone",
                     {"TEARWRITE_NAME": "M.JNL*", "TEARWRITE_MODE": "once", "TEARWRITE_AT": "1"}, True))

    def started(item):
        name, status, with_model, what, fault, after_journal = item
        folder = prepared("run", with_model)
        before = snapshot(folder)
        code, out = sessions.run(folder, [], status=status, fault=fault)
        return item, folder, before, code, out

    failed_after_journal = 0
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        results = list(pool.map(started, plan))
    for (name, status, with_model, what, fault, after_journal), folder, before, code, out in results:
        where = "%s, %s" % (name, what)
        if PROMPT in out:
            # The start had room; the close met the full disk.
            shutil.rmtree(folder, ignore_errors=True)
            continue
        changed = differences(before, snapshot(folder))
        if code != 1 or FATAL.search(out) or changed:
            fail("%s: the failed start ended with %d and %s:\n%s" % (where, code, changed or "a fatal error", out[-1500:]))
        else:
            shutil.rmtree(folder, ignore_errors=True)
        failed_after_journal += after_journal
        print("%s: %s" % (where, "exit %d, %s" % (code, changed or "the folder as it was")), flush=True)
    if failed_after_journal == 0:
        fail("no start failed after its journal was opened: the cases test nothing")

    # With room, NEW keeps the model and the journal that were there.
    folder = prepared("room", True)
    before = snapshot(folder)
    code, out = sessions.run(folder, [], status="NEW")
    after = snapshot(folder)
    if code != 0 or after.get("M.MOD.bak") != before["M.MOD"] or after.get("M.JNL.bak") != before["M.JNL"]:
        fail("NEW with room does not keep the model and journal as .bak (%d):\n%s" % (code, out[-1500:]))
    if set(after) != set(before):
        fail("NEW with room leaves other files: " + differences(before, after))
    for name, text in THEIRS.items():
        if after.get(name) != text:
            fail("NEW with room changed the user's " + name)
    killed_new_starts(sessions, work)


def killed_new_starts(sessions, work):
    """A NEW start killed while it builds: what the next starts say of the
    files it left."""
    look_alike = "M.MOD.new-abcdef"
    for target in ("M.MOD.new-*", "M.JNL.new-*"):
        folder = tempfile.mkdtemp(dir=work, prefix="killednew")
        sessions.copy(work, folder, names=())
        open(os.path.join(folder, look_alike), "wb").write(b"the user's own file\n")
        sessions.run(folder, [], status="NEW", fault={"TEARWRITE_NAME": target, "TEARWRITE_MODE": "kill", "TEARWRITE_AT": "1"})
        left = sorted(name for name in os.listdir(folder) if ".new-" in name and name != look_alike)
        expected = 2 if target.startswith("M.JNL") else 1
        if len(left) != expected:
            fail("NEW killed before the first write of %s left %s" % (target, left))
            continue
        for status in ("OLD", "NEW"):
            code, out = sessions.run(folder, [], status=status)
            said = [line.strip() for line in out.split("\n")]
            where = "NEW killed before the first write of %s, then %s" % (target, status)
            if not any("A start of model file ./M.MOD that did not complete made" in line for line in said):
                fail("%s: the start does not name the files left:\n%s" % (where, out[-1500:]))
            for name in left:
                if "./" + name not in said or not os.path.exists(os.path.join(folder, name)):
                    fail("%s: %s is not named, or not left:\n%s" % (where, name, out[-1500:]))
            if look_alike in out or open(os.path.join(folder, look_alike), "rb").read() != b"the user's own file\n":
                fail("%s: the user's %s is named or changed:\n%s" % (where, look_alike, out[-1500:]))
        print("NEW killed before the first write of %s: %s named by the next starts" % (target, ", ".join(left)),
              flush=True)
        shutil.rmtree(folder, ignore_errors=True)


work = tempfile.mkdtemp(prefix="liskavor-failedstart-", dir=os.environ.get("TMPDIR"))
with CHECKS.ending(work):
    main(work)
