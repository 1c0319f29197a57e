"""Whole sessions of the program for the benchmark scripts."""
import os
import re
import resource
import subprocess
import sys


def session(program, folder, lines, status="OLD", count=False, log="out.txt"):
    """Runs PROGRAM on model M in FOLDER with LINES; its CPU seconds, and
    with COUNT the instructions callgrind counted (else None)."""
    # Input lines hold at most 999 characters: a long command goes on over
    # lines of at most 80, as a list may.
    wrapped = []
    for l in lines:
        words, current = l.split(" "), ""
        for w in words:
            if current and len(current) + 1 + len(w) > 80:
                wrapped.append(current)
                current = w
            else:
                current = w if not current else current + " " + w
        wrapped.append(current)
    script = os.path.join(folder, log.replace(".txt", ".cmd"))
    with open(script, "w") as f:
        f.write("\n".join(wrapped + ["EXIT"]) + "\n")
    argv = [program, "-L", "/PREFIX=./", "/NAME=M", "/STATUS=" + status]
    if count:
        argv = ["valgrind", "--tool=callgrind", "--callgrind-out-file=callgrind.out"] + argv
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(script, "rb") as cmd, open(os.path.join(folder, log), "wb") as out:
        code = subprocess.call(argv, stdin=cmd, stdout=out, stderr=subprocess.STDOUT, cwd=folder)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if code != 0:
        tail = open(os.path.join(folder, log), errors="replace").read().splitlines()[-12:]
        sys.exit("%s ended with code %d in %s:\n%s" % (program, code, folder, "\n".join(tail)))
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    instructions = None
    if count:
        text = open(os.path.join(folder, "callgrind.out")).read()
        instructions = int(re.search(r"^(?:summary|totals): (\d+)", text, re.M).group(1))
        os.remove(os.path.join(folder, "callgrind.out"))
    return cpu, instructions
