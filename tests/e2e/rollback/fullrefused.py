#!/usr/bin/env python3
"""A full disk, or an I/O error, under a FILE READ refused late ends as a
plain refusal.

    fullrefused.py LISKAVOR TEARWRITE

The read: a WAMIT run whose field pressures (.6, 360 headings x 70 points)
miss one line, so that the file is no full grid: it is converted, and the
body transfer meets the limit of the body's directory only after some 60
MB of pages went to the model file in batches; the read is refused and
undone. A preloaded injector (tests/support/tearwrite.cpp) counts the
writes to the model file and its rollback file (a cut of the file counts
as one) and fails write N, alone or with every later one, with ENOSPC or
EIO:
  - N a write of a batch of held pages in mid-command (an even spread of
    ROLLBACK_SPREAD of them, 3 in the suite, taking turns at the four
    ways);
  - N the first and the last page image that the undo of the refused read
    writes back, and N the undo's cut of the model file (EIO), each with
    every later write failing.
ROLLBACK_SPREAD=1000 tries every batch write each way, and every image
and the cut with each error.
Each session, with piped input, must end with exit 1, without an internal
error or rkdump.dmp, as a write failure and not an input error, name the
failed write's file and error (a mark of the rollback file that fails
alone is no failure of the command), say that the
data base is as it was before the command only when the model file is so
(and then leave no rollback file), and say that the command could not be
undone whenever it leaves the rollback file. The next open then applies
it (and finds the journal as it expects it) and has the model file byte
for byte, and in length, as it was before the command; a session whose
undo succeeded leaves it so, but for what its close writes when the disk
has room again.
At a terminal, a session whose undo failed ends with exit 1; one whose
undo succeeded says that the data base is as it was and goes on.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

import harness
from harness import FATAL, FIXTURE, PROMPT

LISKAVOR, TEARWRITE = sys.argv[1:3]
SPREAD = int(os.environ.get("ROLLBACK_SPREAD", "3"))
WORKERS = int(os.environ.get("ROLLBACK_WORKERS", "4"))

READ = "FILE READ WAMIT-RESULTS 'grid/' box"
# The writes counted and failed: the model file and its rollback file.
WATCHED = "M.MOD*"
ROLLBACK = "M.MOD-rollback"
# The bytes of a mark of the rollback file (type, its own offset, checksum).
MARK_BYTES = 13
ERRORS = {"ENOSPC": "No space left on device", "EIO": "Input/output error"}
LEFT = "The data base is left as it was before the command."
NOT_UNDONE = "The command could not be undone now"
UNDONE_AT_OPEN = "was not completed: it has been undone"
JOURNAL_LEFT = "has been left as it is"

CHECKS = harness.Checks("fullrefused")
fail = CHECKS.fail


def model(folder):
    path = os.path.join(folder, "M.MOD")
    return open(path, "rb").read() if os.path.exists(path) else None


def names_failure(text, error):
    """Whether a line of TEXT names the model file (or its rollback file)
    and the text of ERROR."""
    return any("M.MOD" in line and ERRORS[error] in line for line in text.split("\n"))


class Faults:
    """The base model in WORK/base and copies of it, each read once with a
    fault injected."""

    def __init__(self, work):
        self.work = work
        self.sessions = harness.Sessions(LISKAVOR, TEARWRITE, work)
        self.base = os.path.join(work, "base")
        self.grid = os.path.join(work, "grid")
        self.marks = set()

    def folder(self, prefix):
        folder = tempfile.mkdtemp(dir=self.work, prefix=prefix)
        for name in ("M.MOD", "M.JNL"):
            shutil.copy(os.path.join(self.base, name), folder)
        os.symlink(self.grid, os.path.join(folder, "grid"))
        return folder

    def setup(self):
        subprocess.run([sys.executable, FIXTURE, self.grid, "box", "--nperiods", "1", "--nheadings", "360",
                        "--points", "70", "--files", "GDF,3,6,fpt"], check=True, stdout=subprocess.DEVNULL)
        path = os.path.join(self.grid, "box.6")
        lines = open(path).readlines()
        open(path, "w").writelines(lines[:-1])
        os.makedirs(self.base)
        os.symlink(self.grid, os.path.join(self.base, "grid"))
        code, out = self.sessions.run(self.base, [], status="NEW")
        assert code == 0, out

    @staticmethod
    def fault(mode, n, error):
        return {"TEARWRITE_NAME": WATCHED, "TEARWRITE_MODE": mode, "TEARWRITE_AT": str(n),
                "TEARWRITE_TRUNCATES": "1", "TEARWRITE_ERROR": error}

    def read(self, folder, fault):
        """The read from a pipe, in a session on FOLDER with FAULT: (exit
        code, output, the model file as the read began)."""
        env = dict(os.environ, TMPDIR=folder, LD_PRELOAD=TEARWRITE, **fault)
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0:verify_asan_link_order=0").lstrip(":")
        process = subprocess.Popen([LISKAVOR, "-L", "/PREFIX=./", "/NAME=M", "/STATUS=OLD"], cwd=folder, env=env,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        # The start has put the model on disk when the first prompt shows.
        seen = b""
        while PROMPT.encode() not in seen:
            chunk = process.stdout.read1(65536)
            if not chunk:
                break
            seen += chunk
        before = model(folder)
        process.stdin.write((READ + "\nEXIT\n").encode())
        process.stdin.close()
        seen += process.stdout.read()
        code = process.wait(timeout=600)
        return code, re.sub(r" &\n *& ", "", seen.decode(errors="replace")), before

    def recovered(self, folder):
        """The model file as the next open leaves it once it has applied a
        rollback file, before its own first write (the session is killed
        as it begins its own rollback file); and what that open said."""
        probe = tempfile.mkdtemp(dir=self.work, prefix="open")
        for name in ("M.MOD", "M.JNL", "M.MOD-rollback"):
            shutil.copy(os.path.join(folder, name), probe)
        os.symlink(self.grid, os.path.join(probe, "grid"))
        _, said = self.sessions.run(probe, [], fault={"TEARWRITE_NAME": "M.MOD-rollback", "TEARWRITE_MODE": "kill",
                                                      "TEARWRITE_AT": "1"})
        data = model(probe)
        shutil.rmtree(probe, ignore_errors=True)
        return data, said

    def count(self):
        """The writes of the refused read's session, in order: (number,
        file, call, offset). The bytes that its close changes are kept."""
        folder = self.folder("count")
        trace = os.path.join(folder, "trace.txt")
        code, out, before = self.read(folder, {"TEARWRITE_NAME": WATCHED, "TEARWRITE_MODE": "count",
                                               "TEARWRITE_TRUNCATES": "1", "TEARWRITE_TRACE": trace})
        assert code == 1 and LEFT in out and not FATAL.search(out), out[-3000:]
        after = model(folder)
        assert len(after) == len(before), "the refused read changed the model file's length"
        # The words that the session's close changes: the counts of opens
        # and closes, the directories' time stamps (text of some words, of
        # which those that the clock changed differ) and the tables' counts
        # of accesses; each with the words around it.
        changed = {k // 4 for k in range(len(after)) if after[k] != before[k]}
        self.closed = {w + d for w in changed for d in range(-5, 6)}
        writes = []
        for line in open(trace):
            number, name, call, offset, size = line.split()
            writes.append((int(number), name, call, int(offset)))
            # A mark that the rollback file cannot take is no failure of the
            # command: it only weakens the file's check of what precedes it.
            if name == ROLLBACK and int(size) == MARK_BYTES:
                self.marks.add(int(number))
        shutil.rmtree(folder, ignore_errors=True)
        return writes

    def same_but_closed(self, one, other):
        """Whether ONE and OTHER hold the same bytes but in the words that
        the close of a session changes."""
        return len(one) == len(other) and all(one[k] == other[k] or k // 4 in self.closed for k in range(len(one)))

    def piped(self, where, mode, n, error):
        """One faulted read from a pipe and its checks: the failures and a
        summary."""
        folder = self.folder("pt")
        code, out, before = self.read(folder, self.fault(mode, n, error))
        what = "%s (write %d, %s, %s)" % (where, n, error, "alone" if mode == "once" else "and every later one")
        problems = []
        left = os.path.exists(os.path.join(folder, "M.MOD-rollback"))
        if FATAL.search(out) or os.path.exists(os.path.join(folder, "rkdump.dmp")):
            problems.append("an internal error")
        if code != 1:
            problems.append("exit %d, not 1" % code)
        # The input is not to blame: a session that goes on to its end says
        # that a write failed (one whose undo failed ends on its own).
        if "INPUT FILE ERROR" in out or "Input file error" in out:
            problems.append("the session ends as if its input were wrong")
        elif "The session ends." not in out and "WRITE FAILURE -- FORCED EXIT OF PROGRAM" not in out:
            problems.append("the session does not say that a write failed")
        if not names_failure(out, error) and not (mode == "once" and n in self.marks):
            problems.append("no line names the file and the error %r" % ERRORS[error])
        after = model(folder)
        opened = "nothing to undo"
        if left:
            if NOT_UNDONE not in out:
                problems.append("the rollback file is left, and the session does not say that the command was not "
                                "undone")
            if LEFT in out:
                problems.append("the rollback file is left, and the session says that the data base is as before "
                                "the command")
            recovered, said = self.recovered(folder)
            opened = "undid the command" if UNDONE_AT_OPEN in said else "did not say that it undid the command"
            if UNDONE_AT_OPEN not in said or recovered != before:
                problems.append("the next open %s, and leaves a model file of %s bytes%s" % (
                    opened, None if recovered is None else len(recovered),
                    " as before the command" if recovered == before else ", not as before the command"))
            if JOURNAL_LEFT in said:
                problems.append("the next open finds a journal that the undo does not know:\n" + said[-2000:])
        elif LEFT not in out:
            problems.append("the command was undone, and the session does not say so")
        # A close that could not write leaves the file as the undo left it.
        elif after != before and (mode != "once" or not self.same_but_closed(after, before)):
            problems.append("it says that the data base is as before the command, and it is not")
        reopen, said = self.sessions.run(folder, [])
        if reopen != 0 or FATAL.search(said):
            problems.append("the next open fails (exit %d):\n%s" % (reopen, said[-2000:]))
        said_lines = [l.strip() for l in out.split("\n") if any(
            t in l for t in ("M.MOD", "undone", "as it was", "session ends", "up to date", "could not be read"))]
        summary = "%s: %s; exit %d, rollback file %s, next open %s" % (
            what, " / ".join(dict.fromkeys(said_lines)), code, "left" if left else "none", opened)
        if not problems:
            shutil.rmtree(folder, ignore_errors=True)
        return [what + ": " + p + ("\n" + out[-3000:] if i == 0 else "") for i, p in enumerate(problems)], summary

    def terminal(self, where, mode, n, error):
        """The read typed at a terminal: a session whose undo failed ends
        with exit 1, one whose undo succeeded goes on."""
        folder = self.folder("tty")
        session = harness.Terminal(LISKAVOR, folder, dict(self.fault(mode, n, error), LD_PRELOAD=TEARWRITE))
        what = "at a terminal, %s (write %d, %s)" % (where, n, error)
        problems = []
        if session.read_until(PROMPT) is None:
            session.kill()
            return [what + ": the session does not start:\n" + session.seen[-2000:]], what
        before = model(folder)
        answer = session.command(READ, timeout=600)
        if answer is None:
            rest = session.seen
            code = session.finish()
            left = os.path.exists(os.path.join(folder, "M.MOD-rollback"))
            if NOT_UNDONE not in rest or "The session ends." not in rest or not left:
                problems.append("the session ended, and not as one whose undo failed:\n" + rest[-3000:])
            if code != 1 or FATAL.search(rest):
                problems.append("the session ended with exit %d%s" % (code, ", an internal error" * bool(
                    FATAL.search(rest))))
            summary = "%s: the undo failed, the session ended with exit %d" % (what, code)
        else:
            if LEFT not in answer or FATAL.search(answer) or NOT_UNDONE in answer:
                problems.append("the read is not refused as undone:\n" + answer[-3000:])
            if not names_failure(answer, error):
                problems.append("no line names the file and the error %r" % ERRORS[error])
            if model(folder) != before:
                problems.append("the model file is not as before the command")
            answer = session.command("PRINT DATA-SET")
            if answer is None or "COMMON" not in answer:
                problems.append("the session does not go on:\n" + session.seen[-2000:])
            code = session.exit()
            summary = "%s: refused and undone, the session went on, exit %d" % (what, code)
        if not problems:
            shutil.rmtree(folder, ignore_errors=True)
        return [what + ": " + p for p in problems], summary


def main(work):
    faults = Faults(work)
    faults.setup()
    writes = faults.count()
    base_length = len(model(faults.base))
    cuts = [n for n, name, call, _ in writes if name == "M.MOD" and call == "ftruncate"]
    if len(cuts) != 1:
        fail("the refused read's session cuts the model file %d times, not once" % len(cuts))
        return
    cut = cuts[0]
    # The start's commit writes its rollback file and then the model; the
    # read's first batch writes the rollback file again. Its last batch ends
    # with pages past the model's length at the begin; the undo then writes
    # back the images of pages before it.
    first_model = min(n for n, name, _, _ in writes if name == "M.MOD")
    start = min(n for n, name, _, _ in writes if name == ROLLBACK and n > first_model)
    last_batch = max(n for n, name, call, offset in writes if name == "M.MOD" and n < cut and offset >= base_length)
    images = [n for n, name, call, offset in writes if name == "M.MOD" and last_batch < n < cut]
    batches = [n for n, _, _, _ in writes if start <= n <= last_batch]
    print("the read's session: %d writes of the start, %d of batches in mid-command (%d to the rollback file), "
          "%d page images written back by the undo, the cut at write %d" %
          (start - 1, len(batches), sum(1 for n, name, _, _ in writes if name == ROLLBACK and n in batches),
           len(images), cut), flush=True)
    if not images or len(batches) < 10:
        fail("the refused read wrote too little to try its writes")
        return
    ways = [("enospc", "ENOSPC"), ("enospc", "EIO"), ("once", "ENOSPC"), ("once", "EIO")]
    if SPREAD >= len(batches):
        plan = [("a batch in mid-command", mode, n, error) for n in batches for mode, error in ways]
        plan += [("a page image the undo writes back", "enospc", n, error) for n in images for error in ERRORS]
        plan += [("the undo's cut of the model file", "enospc", cut, error) for error in ERRORS]
    else:
        plan = [("a batch in mid-command", ways[k % len(ways)][0], n, ways[k % len(ways)][1])
                for k, n in enumerate(batches[i - 1] for i in harness.spread(len(batches), SPREAD))]
        plan += [("the undo's first page image", "enospc", images[0], "ENOSPC"),
                 ("the undo's last page image", "enospc", images[-1], "EIO"),
                 ("the undo's cut of the model file", "enospc", cut, "EIO")]
    runs = [(faults.piped, p) for p in plan]
    runs += [(faults.terminal, ("a batch in mid-command", "once", batches[len(batches) // 2], "EIO")),
             (faults.terminal, ("the undo's first page image", "enospc", images[0], "ENOSPC"))]
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        for problems, summary in pool.map(lambda run: run[0](*run[1]), runs):
            print(summary, flush=True)
            for p in problems:
                fail(p)


work = tempfile.mkdtemp(prefix="liskavor-fullrefused-", dir=os.environ.get("TMPDIR"))
with CHECKS.ending(work):
    main(work)
