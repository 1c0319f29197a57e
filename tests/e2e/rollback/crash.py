#!/usr/bin/env python3
"""Every command all or nothing, under crashes and a full disk.

    crash.py LISKAVOR TEARWRITE CASE

A preloaded library (tests/support/tearwrite.cpp) counts the writes of one
command to the model file, to its rollback file and to the journal, and at
a chosen write N tears it and kills the process, or fails it and every
later one with ENOSPC; or, as a disk that fills up, write N of the three
files together lands half its bytes and returns the short count and every
later one fails (with the cuts of the files passing, and failing too).
After each such run the model is reopened and printed: the prints must be
those of the model before the command or after it (never a mix), the
reopen must meet no fatal error, a command answered as refused or undone
must have left the model as before (and one the session says the model
keeps, as after), and the journal, replayed into a fresh model, must give
the same prints: it holds no part of a command. With more than SPREAD
writes to the model (ROLLBACK_SPREAD, 5 in the test suite, where every
session costs a second or more under the sanitizers; 40 for a full run), an
even spread of SPREAD of them is tried, and of half as many writes to the
rollback file; every write to the journal is tried, and the short writes
are tried at an even spread of SPREAD of the three files' writes, at every
journal write and at the two before each (a command's commit record and
the sync mark after it).

The cases "fullwamit" and "fulluif" fill the disk under FILE READ of a
WAMIT run and of a formatted interface file: every write from write N on
fails with ENOSPC, to the model file, to the scratch interface file and to
the scratch files of the data handling system (an even spread of SPREAD
points each; ROLLBACK_SPREAD=1000 tries every write). The session must not
meet an internal error or leave rkdump.dmp; it either completes the command
(exit 0) or refuses it with exit 1, saying why, and leaves the model as it
was before.

The case "killloop" runs a long command file again and again, killed with
SIGKILL after a random delay; every reopened model must print as the
replay of its own journal.
"""
import concurrent.futures
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

from harness import Checks, spread

LISKAVOR, TEARWRITE, CASE = sys.argv[1:4]
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "..", "..", "..", "app", "import", "tests", "data", "wamit_set.py")
SPREAD = int(os.environ.get("ROLLBACK_SPREAD", "5"))
WORKERS = int(os.environ.get("ROLLBACK_WORKERS", "4"))

READ = "FILE READ WAMIT-RESULTS 'run/' ship"
UIF_FIXTURE = os.path.join(HERE, "..", "fileread", "g1_uif.py")
UIF_READ = "FILE READ UIF-FORMATTED 'run/' G1"
SPECTRUM = "CREATE WAVE-SPECTRUM J1 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09"
SHORT = "CREATE SHORT-TERM-RESPONSE ( HEAVE ) ( 0 ) J 1 1 NONE"
STATISTICS = ["ASSIGN WAVE-STATISTICS 0 KEL-NA", "ASSIGN WAVE-STATISTICS 90 KEL-NA",
              "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.6", "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.4",
              "ASSIGN WAVE-SPECTRUM-SHAPE KEL-NA PIERSON-MOSKOWITZ ALL"]
LONG = "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( 0 90 )"
CURVE = "CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL"

# case: (commands that make the model before, the command under test)
CASES = {
    "fileread": ([], READ),
    "spectrum": ([READ], SPECTRUM),
    "short": ([READ, SPECTRUM], SHORT),
    "long": ([READ] + STATISTICS, LONG),
    "change": ([READ, CURVE], "CHANGE SN-CURVE T1 UNCERTAINTY 0.3"),
    "delshort": ([READ, SPECTRUM, SHORT], "DELETE SHORT-TERM-RESPONSE 1"),
    "dellong": ([READ] + STATISTICS + [LONG], "DELETE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE"),
    "delspectrum": ([READ, SPECTRUM], "DELETE WAVE-SPECTRUM J1"),
    "fullwamit": ([], READ),
    "fulluif": ([], UIF_READ),
}

# Scratch files are named by the user and the process and removed from
# their folder as soon as they are open; the injector matches them by
# pattern: the scratch interface file, and the files of the data handling
# system.
SCRATCH = ["*UIN", "*SCR[0-9]*"]
# What a refused command, or a session that could not start, says of a full
# disk.
FULL_DISK = re.compile(r"no space left on device|An error occured during initialization", re.IGNORECASE)
REFUSED = re.compile(r"the command is refused|The FILE READ command is terminated|The operation has been aborted|"
                     r"Cannot open")
# What a session says of a command that it took back, or left for the next
# open to take back; and of one that the model keeps.
UNDONE = re.compile(r"The command was undone|The command could not be undone now: it is undone")
KEPT = "The command could not be undone: the model file keeps it"
# The short writes: a disk that fills up under the three files, whose cuts
# pass ("short") or fail as well ("shortcuts": nothing the session writes
# or cuts after the short write reaches the disk).
SHORT_MODES = {"short": {}, "shortcuts": {"TEARWRITE_TRUNCATES": "1"}}

# What is compared: every table that these prints show (and, for a CHANGE,
# the changed object's own print).
PRINTS = ["PRINT OVERVIEW ALL", "PRINT DATA-SET"] + (["PRINT SN-CURVE T1"] if CASE == "change" else [])

FATAL = re.compile(r"FATAL|PROGRAMMING ERROR|RKERRO|Cannot Find body")
MASK = [
    (re.compile(r"[0-9]{1,2}-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|"
                r"Oct|Nov|Dec)-[0-9]{2,4}"), "<DATE>"),
    (re.compile(r"[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?"), "<TIME>"),
]

CHECKS = Checks(CASE)
fail = CHECKS.fail


def run(folder, commands, status="OLD", fault=None, timeout=300):
    """A line-mode session on model M in FOLDER; (exit code, output)."""
    env = dict(os.environ)
    env["TMPDIR"] = folder
    # Leaks are the other tests' matter; a killed session has none to show.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    if fault is not None:
        env["LD_PRELOAD"] = TEARWRITE
        env["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
        env.update(fault)
    done = subprocess.run([LISKAVOR, "-L", "/PREFIX=./", "/NAME=M", "/STATUS=" + status],
                          input="".join(c + "\n" for c in commands) + "EXIT\n", cwd=folder, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
                          timeout=timeout)
    return done.returncode, done.stdout


def copy_model(source, target):
    os.makedirs(target, exist_ok=True)
    for name in ("M.MOD", "M.JNL"):
        shutil.copy(os.path.join(source, name), os.path.join(target, name))
    os.symlink(os.path.join(BASE, "run"), os.path.join(target, "run"))


def prints(folder):
    """Reopens M and prints it; (masked prints, output of the session)."""
    commands = ["SET PRINT FILE pr x", "SET PRINT DESTINATION CSV-FILE"] + PRINTS
    code, out = run(folder, commands)
    path = os.path.join(folder, "prx.csv")
    text = open(path, errors="replace").read() if os.path.exists(path) else ""
    os.remove(path) if os.path.exists(path) else None
    for pattern, word in MASK:
        text = pattern.sub(word, text)
    if code != 0 or FATAL.search(out) or not text:
        return None, out
    return text, out


def journal_commands(folder):
    """The journal's command lines as they stood before the last session
    (the printing one) opened it."""
    lines = open(os.path.join(folder, "M.JNL"), errors="replace").read().split("\n")
    last = max((i for i, l in enumerate(lines) if l.startswith("%% Opened")), default=len(lines))
    return [l for l in lines[:last] if l.strip() and not l.startswith("%%")]


replays = {}


def replay(commands):
    """Prints of a fresh model given COMMANDS (cached)."""
    key = hashlib.sha256("\n".join(commands).encode()).hexdigest()
    if key not in replays:
        folder = tempfile.mkdtemp(dir=WORK, prefix="replay")
        os.symlink(os.path.join(BASE, "run"), os.path.join(folder, "run"))
        run(folder, [], status="NEW")
        code, out = run(folder, commands)
        replays[key] = prints(folder)[0] if code == 0 else None
    return replays[key]


def setup():
    os.makedirs(BASE)
    subprocess.run([sys.executable, FIXTURE, os.path.join(BASE, "run"), "ship"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run([sys.executable, UIF_FIXTURE, "G1.UIF"], cwd=os.path.join(BASE, "run"), check=True,
                   stdout=subprocess.DEVNULL)
    code, out = run(BASE, [], status="NEW")
    assert code == 0, out
    before, command = CASES[CASE]
    if before:
        code, out = run(BASE, before)
        assert code == 0, out
    after = os.path.join(WORK, "after")
    copy_model(BASE, after)
    code, out = run(after, [command])
    assert code == 0, out
    states = {}
    for name, folder in (("before", BASE), ("after", after)):
        copy_model(folder, os.path.join(WORK, "p" + name))
        states[name] = prints(os.path.join(WORK, "p" + name))[0]
        assert states[name], name
    assert states["before"] != states["after"], "the command changes nothing the prints show"
    return command, states


def count(command, target):
    folder = tempfile.mkdtemp(dir=WORK, prefix="count")
    copy_model(BASE, folder)
    counter = os.path.join(folder, "count.txt")
    run(folder, [command], fault={"TEARWRITE_NAME": target, "TEARWRITE_MODE": "count", "TEARWRITE_COUNT": counter})
    return int(open(counter).read()) if os.path.exists(counter) else 0


def traced(command, target, extra):
    """The files of the writes of a session of COMMAND to the files TARGET
    (with the injector's settings EXTRA), in order."""
    folder = tempfile.mkdtemp(dir=WORK, prefix="trace")
    copy_model(BASE, folder)
    trace = os.path.join(folder, "trace.txt")
    run(folder, [command], fault=dict(extra, TEARWRITE_NAME=target, TEARWRITE_MODE="count", TEARWRITE_TRACE=trace))
    return [line.split()[1] for line in open(trace)] if os.path.exists(trace) else []


def short_points(files):
    """The writes tried short: an even spread of them, and every journal
    write with the two before it (a command's commit record and the sync
    mark after it, before its line)."""
    points = set(spread(len(files), SPREAD))
    for n, name in enumerate(files, 1):
        if name == "M.JNL":
            points |= {k for k in (n - 2, n - 1, n) if k >= 1}
    return sorted(points)


# What a session says of the command it was given, or of the one it finds.
TOLD = [("undone", UNDONE), ("kept by the model", re.compile(KEPT)),
        ("not completed, undone", re.compile(r"was not completed: it has been undone")),
        ("completed", re.compile(r"was completed")), ("start refused", re.compile(r"during initialization")),
        ("close not journalled", re.compile(r"close could not be journalled"))]


def told(out):
    return ", ".join(name for name, pattern in TOLD if pattern.search(out)) or "nothing of it"


def point(command, states, target, mode, n):
    """One faulted run and its checks; a failure text or None."""
    where = "%s %s at write %d of %s" % (command, mode, n, target)
    folder = tempfile.mkdtemp(dir=WORK, prefix="pt")
    copy_model(BASE, folder)
    fault = {"TEARWRITE_NAME": target, "TEARWRITE_MODE": mode, "TEARWRITE_AT": str(n)}
    if mode in SHORT_MODES:
        fault.update(SHORT_MODES[mode], TEARWRITE_MODE="short")
    code, out = run(folder, [command], fault=fault)
    refused = REFUSED.search(out) is not None or UNDONE.search(out) is not None
    if mode == "enospc" or mode in SHORT_MODES:
        if FATAL.search(out) or os.path.exists(os.path.join(folder, "rkdump.dmp")):
            return where + ": the full disk ended in an internal error:\n" + out[-2000:]
        if code not in (0, 1):
            return where + ": the session ended with code %d" % code
        if code == 1 and not FULL_DISK.search(out):
            return where + ": the session failed without saying that the disk is full:\n" + out[-2000:]
    shown, reopen = prints(folder)
    if shown is None:
        return where + ": the model does not reopen and print cleanly:\n" + reopen[-2000:]
    state = next((name for name, text in states.items() if text == shown), None)
    if state is None:
        return where + ": the model is neither as before nor as after the command"
    if refused and state != "before":
        return where + ": the command was refused but the model holds it"
    if KEPT in out and state != "after":
        return where + ": the session says the model keeps the command, but it does not"
    if (mode == "enospc" or mode in SHORT_MODES) and code == 0 and state != "after":
        return where + ": the session ended well but the model does not hold the command"
    commands = journal_commands(folder)
    result = ("%s -> %s" % (where, state), commands)
    shutil.rmtree(folder, ignore_errors=True)
    return result, shown, "exit %d; %s; the next open: %s" % (code, told(out), told(reopen))


def crash_case():
    command, states = setup()
    plan = []
    if CASE.startswith("full"):
        targets = [("M.MOD", ("enospc",), SPREAD)] + [(name, ("enospc",), SPREAD) for name in SCRATCH]
    else:
        targets = [("M.MOD", ("tear", "enospc"), SPREAD), ("M.MOD-rollback", ("tear",), max(2, SPREAD // 2)),
                   ("M.JNL", ("tear",), max(SPREAD, 10))]
    for target, modes, points in targets:
        total = count(command, target)
        print("%s: %d writes to %s" % (command, total, target), flush=True)
        if target != "M.JNL" and total == 0:
            fail("%s writes nothing to %s" % (command, target))
        for mode in modes:
            plan += [(target, mode, n) for n in spread(total, points)]
    written = {}
    if not CASE.startswith("full"):
        for mode, extra in SHORT_MODES.items():
            files = written[mode] = traced(command, "M.*", extra)
            points = short_points(files)
            print("%s: %d writes to the model's files with %s, %d tried" % (command, len(files), mode, len(points)),
                  flush=True)
            plan += [("M.*", mode, n) for n in points]
    results = []
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        for outcome in pool.map(lambda p: point(command, states, *p), plan):
            if isinstance(outcome, str):
                fail(outcome)
            else:
                results.append(outcome)
    # The journal of each outcome replays to the same model.
    seen = {}
    for (where, commands), shown, _ in results:
        seen.setdefault(tuple(commands), (where, shown))
    for commands, (where, shown) in seen.items():
        if replay(list(commands)) != shown:
            fail(where + ": the journal replays to another model")
    # How each short write ended, and which file's write it was.
    for (where, _), _, note in results:
        mode, n = re.search(r" (\w+) at write (\d+) of ", where).groups()
        if mode in written:
            files = written[mode]
            print("%s (%s): %s" % (where, files[int(n) - 1] if int(n) <= len(files) else "?", note), flush=True)
    tally = {}
    for (where, _), _, _ in results:
        state = where.rsplit(" -> ", 1)[1]
        tally[state] = tally.get(state, 0) + 1
    print("%d faulted runs: %s" % (len(plan), tally), flush=True)


def kill_loop():
    """Long command files killed at random moments."""
    os.makedirs(BASE)
    subprocess.run([sys.executable, FIXTURE, os.path.join(BASE, "run"), "ship"], check=True,
                   stdout=subprocess.DEVNULL)
    code, out = run(BASE, [], status="NEW")
    assert code == 0, out
    code, out = run(BASE, [READ] + STATISTICS)
    assert code == 0, out
    rng = random.Random(int(os.environ.get("ROLLBACK_SEED", "59")))
    env = dict(os.environ, TMPDIR=BASE)
    for round_ in range(int(os.environ.get("ROLLBACK_ROUNDS", "5"))):
        commands = []
        for k in range(12):
            name = "S%d%d" % (round_, k)  # the series S<round>, number k
            commands += ["CREATE WAVE-SPECTRUM %s 'loop' JONSWAP SINGLE HS-TZ %d 8 3.3 0.07 0.09" % (name, 2 + k % 5),
                         "CREATE SHORT-TERM-RESPONSE ( HEAVE ) ( 0 ) S%d %d %d NONE" % (round_, k, k)]
            if k % 3 == 2:
                commands += ["CREATE WAVE-SPECTRUM D%d%d 'gone' JONSWAP SINGLE HS-TZ 3 7 3.3 0.07 0.09" % (round_, k),
                             "DELETE WAVE-SPECTRUM D%d%d" % (round_, k)]
        process = subprocess.Popen([LISKAVOR, "-L", "/PREFIX=./", "/NAME=M", "/STATUS=OLD"], cwd=BASE, env=env,
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   text=True)
        process.stdin.write("".join(c + "\n" for c in commands) + "EXIT\n")
        process.stdin.flush()
        try:
            process.wait(timeout=rng.uniform(0.5, 6.0))
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shown, out = prints(BASE)
        if shown is None:
            fail("round %d: the killed model does not reopen and print cleanly:\n%s" % (round_, out[-2000:]))
            return
        if replay(journal_commands(BASE)) != shown:
            fail("round %d: the reopened model differs from the replay of its journal" % round_)
    print("kill loop: %d rounds" % (round_ + 1), flush=True)


WORK = tempfile.mkdtemp(prefix="liskavor-rollback-", dir=os.environ.get("TMPDIR"))
BASE = os.path.join(WORK, "base")
with CHECKS.ending(WORK):
    if CASE == "killloop":
        kill_loop()
    else:
        crash_case()
