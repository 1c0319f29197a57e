"""What the rollback tests share: line-mode sessions on a model in a folder,
with a write injector preloaded when asked (tests/support/tearwrite.cpp),
the model's files, and the checks of a script."""
import contextlib
import hashlib
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

# Writes the WAMIT run that the models read.
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app", "import", "tests", "data",
                       "wamit_set.py")
READ = "FILE READ WAMIT-RESULTS 'run/' ship"
SPECTRUM = "CREATE WAVE-SPECTRUM J1 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09"
# The journal writes the command in its own words: its first three.
SPECTRUM_LINE = "CREATE WAVE-SPECTRUM J1"
# What a model that holds J1 says when the same spectrum is created again.
HOLDS_J1 = "matches the name of an existing Wave Spectrum"
FATAL = re.compile(r"FATAL|PROGRAMMING ERROR|RKERRO|Cannot Find body")
# The prints compared: every table that shows the model's spectra.
PRINTS = ["SET PRINT FILE pr x", "SET PRINT DESTINATION CSV-FILE", "PRINT OVERVIEW ALL", "PRINT DATA-SET"]
# Dates and times of the prints, masked.
MASK = [(re.compile(r"[0-9]{1,2}-[A-Za-z]{3}-[0-9]{2,4}"), "<DATE>"),
        (re.compile(r"[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?"), "<TIME>")]
# The session ends here as if killed: what the commands before it left,
# before the close writes the end of a plot file.
KILLED = "! kill -9 $PPID"
# What line mode shows when it waits for the next command.
PROMPT = "\n# "
# The output files of the tests of print and plot files: the S-N curve a
# drawing shows, the print and the drawing, and for each kind of file
# (kind, the commands that choose the file, the command, the file).
CURVE = "CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL"
PRINT = "PRINT OVERVIEW ALL"
DISPLAY = "DISPLAY SN-CURVE ( T1 )"
PLOT = ["SET PLOT FILE '' pl", "SET DISPLAY DESTINATION FILE"]
KINDS = [
    ("list", ["SET PRINT FILE '' out", "SET PRINT DESTINATION FILE"], PRINT, "out.LIS"),
    ("comma-separated", ["SET PRINT FILE '' out", "SET PRINT DESTINATION CSV-FILE"], PRINT, "out.csv"),
    ("PostScript", ["SET PLOT FORMAT POSTSCRIPT"] + PLOT, DISPLAY, "pl.PS"),
    ("CGM", ["SET PLOT FORMAT CGM-BINARY"] + PLOT, DISPLAY, "pl.CGM"),
    ("HP-GL/2", ["SET PLOT FORMAT HPGL-2"] + PLOT, DISPLAY, "pl.HPG2"),
]
# The pen plotter's file, drawn as the others are.
PEN_PLOTTER = ("HP-GL", ["SET PLOT FORMAT HPGL-7550"] + PLOT, DISPLAY, "pl.HP70")


class Checks:
    """The checks of the test script NAME: each failed one is said at once
    (fail) and kept in the list failures, and the script ends with a
    summary (ending). A script reads

        CHECKS = Checks("name")
        fail = CHECKS.fail
        ...
        with CHECKS.ending(work):
            main(work)
    """

    def __init__(self, name):
        self.name = name
        self.failures = []

    def fail(self, text):
        self.failures.append(text)
        print("FAIL:", text, flush=True)

    @contextlib.contextmanager
    def ending(self, work):
        """The script's checks, run inside the with block on files under
        WORK: WORK is then removed unless a check failed, the summary is
        printed, and the script exits, with 1 after a failed check. A block
        ended by an exception removes WORK the same way and ends the
        script with the exception's traceback (exit 1) instead."""
        try:
            yield
        finally:
            if not self.failures:
                shutil.rmtree(work, ignore_errors=True)
        print("%s: %s" % (self.name, "all checks passed" if not self.failures else
                          "%d failures (work kept in %s)" % (len(self.failures), work)))
        sys.exit(1 if self.failures else 0)


def masked(text):
    """TEXT with its dates and times masked."""
    for pattern, word in MASK:
        text = pattern.sub(word, text)
    return text


def spread(total, points):
    """An even spread of POINTS of the numbers 1 .. TOTAL (all of them when
    there are no more)."""
    if total <= points:
        return list(range(1, total + 1))
    return sorted({1 + round(k * (total - 1) / (points - 1)) for k in range(points)})


def lines(commands):
    """The input of a session of COMMANDS that then ends."""
    return "".join(c + "\n" for c in commands) + "EXIT\n"


def joined(output):
    """OUTPUT of a session with a message line longer than the screen, which
    goes on in the next line, made one again."""
    return re.sub(r" &\n *& ", "", output)


def files(folder, names=("M.MOD", "M.JNL", "M.MOD-rollback")):
    """The bytes of the model's files in FOLDER (None for a missing one)."""
    out = {}
    for name in names:
        path = os.path.join(folder, name)
        out[name] = open(path, "rb").read() if os.path.exists(path) else None
    return out


def journal_lines(folder, start, name="M.JNL"):
    text = open(os.path.join(folder, name), errors="replace").read()
    return sum(1 for line in text.split("\n") if line.startswith(start))


class Sessions:
    """Sessions of LISKAVOR with the injector INJECTOR, in folders under
    WORK, which holds the WAMIT run in run/."""

    def __init__(self, liskavor, injector, work, clock=None):
        """CLOCK: the moment (seconds since 1970) that every session with
        the injector takes for now, so that a write counted in one session
        is the same write in the next (tests/support/tearwrite.cpp); None:
        the real clock. A moment of the test's own day keeps the dates in
        the files as those of the sessions on the real clock."""
        self.liskavor = liskavor
        self.injector = injector
        self.work = work
        self.clock = clock

    def make_base(self):
        """Folder A of WORK with a model M that holds the WAMIT run, written
        to run/ first."""
        subprocess.run([sys.executable, FIXTURE, os.path.join(self.work, "run"), "ship"], check=True,
                       stdout=subprocess.DEVNULL)
        base = os.path.join(self.work, "A")
        self.copy(self.work, base, names=())
        for status, commands in (("NEW", []), ("OLD", [READ])):
            code, out = self.run(base, commands, status=status)
            assert code == 0, out
        return base

    def session(self, folder, status="OLD", prefix="./", fault=None, name="M", user=(), environ=None):
        """The command line and environment of a line-mode session on model
        NAME of PREFIX in FOLDER (as another user when USER gives the
        command that runs it so), with TMPDIR=FOLDER unless ENVIRON, added
        to its environment, says otherwise, and the injector's FAULT."""
        env = dict(os.environ, TMPDIR=folder)
        env.update(environ or {})
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        if fault is not None:
            env["LD_PRELOAD"] = self.injector
            env["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
            if self.clock is not None:
                env["TEARWRITE_CLOCK"] = str(self.clock)
            env.update(fault)
        return list(user) + [self.liskavor, "-L", "/PREFIX=" + prefix, "/NAME=" + name, "/STATUS=" + status], env

    def run(self, folder, commands, status="OLD", **options):
        """A line-mode session of COMMANDS in FOLDER (STATUS and the other
        options as session's); (exit code, output)."""
        argv, env = self.session(folder, status, **options)
        done = subprocess.run(argv, input=lines(commands), cwd=folder, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace", timeout=300)
        return done.returncode, joined(done.stdout)

    def copy(self, source, target, names=("M.MOD", "M.JNL")):
        os.makedirs(target, exist_ok=True)
        for name in names:
            if os.path.exists(os.path.join(source, name)):
                shutil.copy(os.path.join(source, name), os.path.join(target, name))
        if not os.path.exists(os.path.join(target, "run")):
            os.symlink(os.path.join(self.work, "run"), os.path.join(target, "run"))

    def holds_spectrum(self, folder):
        """Whether the model in FOLDER holds J1: creating it again is refused
        as existing (in a copy, so that the model is not changed)."""
        probe = tempfile.mkdtemp(dir=self.work, prefix="probe")
        self.copy(folder, probe)
        code, out = self.run(probe, [SPECTRUM])
        shutil.rmtree(probe, ignore_errors=True)
        if FATAL.search(out):
            return None, out
        return HOLDS_J1 in out, out

    def count_writes(self, folder, commands, target, name="M"):
        """Writes of a session of COMMANDS on model NAME to the files matching
        TARGET."""
        probe = tempfile.mkdtemp(dir=self.work, prefix="count")
        self.copy(folder, probe, names=(name + ".MOD", name + ".JNL"))
        counter = os.path.join(probe, "count.txt")
        self.run(probe, commands, name=name,
                 fault={"TEARWRITE_NAME": target, "TEARWRITE_MODE": "count", "TEARWRITE_COUNT": counter})
        total = int(open(counter).read()) if os.path.exists(counter) else 0
        shutil.rmtree(probe, ignore_errors=True)
        return total

    def prints(self, folder):
        """The prints of the model in FOLDER (in a copy), dates and times
        masked; None when they cannot be made."""
        probe = tempfile.mkdtemp(dir=self.work, prefix="prints")
        self.copy(folder, probe)
        code, out = self.run(probe, PRINTS)
        path = os.path.join(probe, "prx.csv")
        text = open(path, errors="replace").read() if os.path.exists(path) else ""
        shutil.rmtree(probe, ignore_errors=True)
        return masked(text) if code == 0 and text and not FATAL.search(out) else None

    def replayed(self, folder, journal="M.JNL"):
        """The prints of a fresh model given the commands of the journal in
        FOLDER; None when they are refused."""
        lines = open(os.path.join(folder, journal), errors="replace").read().split("\n")
        commands = [line for line in lines if line.strip() and not line.startswith("%%")]
        fresh = os.path.join(self.work, "replay" + hashlib.sha256("\n".join(commands).encode()).hexdigest()[:12])
        if not os.path.exists(fresh):
            self.copy(self.work, fresh, names=())
            code, out = self.run(fresh, [], status="NEW")
            assert code == 0, out
            code, out = self.run(fresh, commands)
            if code != 0:
                shutil.rmtree(fresh, ignore_errors=True)
                return None
        return self.prints(fresh)

    def kill_in_commit(self, folder):
        """A session in FOLDER killed as it writes the journal line of the
        spectrum (journal writes: its header at the open, then the command's
        line), with the commit record on disk."""
        self.run(folder, [SPECTRUM], fault={"TEARWRITE_NAME": "M.JNL", "TEARWRITE_MODE": "kill", "TEARWRITE_AT": "2"})
        assert os.path.exists(os.path.join(folder, "M.MOD-rollback")), "the killed session left no rollback file"


class CurveModels:
    """Copies of one new model M that holds the S-N curve T1 the displays
    draw, made by SESSIONS in WORK, each in a folder of its own."""

    def __init__(self, sessions, work):
        self.sessions = sessions
        self.work = work
        self.model = os.path.join(work, "model")
        os.makedirs(self.model)
        code, out = sessions.run(self.model, [CURVE], status="NEW")
        assert code == 0, out

    def fresh(self, name, old=None):
        """Folder NAME with a copy of the model (and the file OLD holding
        OLD_BYTES when given)."""
        folder = os.path.join(self.work, name)
        self.sessions.copy(self.model, folder)
        if old is not None:
            with open(os.path.join(folder, old), "wb") as f:
                f.write(OLD_BYTES)
        return folder


# What an old file of a name, that a new file moves aside, holds.
OLD_BYTES = b"an old file\n"


class Terminal:
    """LISKAVOR in line mode on a pseudo-terminal, on model M in FOLDER, with
    ENV added to its environment."""

    def __init__(self, liskavor, folder, env=None):
        environment = dict(os.environ, TMPDIR=folder)
        environment["ASAN_OPTIONS"] = (environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        if env:
            environment.update(env)
        if "LD_PRELOAD" in environment:
            environment["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execve(liskavor, [liskavor, "-L", "/PREFIX=./", "/NAME=M", "/STATUS=OLD"], environment)
        self.seen = ""

    def read_until(self, text, timeout=120):
        """Output up to and including TEXT (None when the session ended or
        the time ran out first)."""
        end = time.time() + timeout
        while text not in self.seen:
            left = end - time.time()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                continue
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return None
            if not chunk:
                return None
            self.seen += chunk.decode(errors="replace").replace("\r", "")
        at = self.seen.index(text) + len(text)
        part, self.seen = self.seen[:at], self.seen[at:]
        return part

    def command(self, line, timeout=120):
        """The output of LINE, up to the next prompt."""
        os.write(self.fd, (line + "\n").encode())
        return self.read_until(PROMPT, timeout)

    def exit(self):
        """Ends the session with EXIT; its exit code."""
        os.write(self.fd, b"EXIT\n")
        if self.read_until("terminated") is None:
            os.kill(self.pid, 9)
        return self.finish()

    def kill(self):
        """Ends the session at once."""
        os.kill(self.pid, 9)
        return self.finish()

    def finish(self):
        """Exit code of the session."""
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)
