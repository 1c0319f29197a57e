#!/usr/bin/env bash
# Start-up and EXIT of the program in line mode: a new model, then the
# same model opened again, each run 11 times in a scratch folder. Prints
# the median CPU time (user + system, from the kernel's accounting of the
# child) and the median wall time of each.
#
#   bench/run_startup.sh [path/to/liskavor] [runs]
#
# The default program is the Release build's (build-release/liskavor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build-release/liskavor}")
runs=${2:-11}
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
/usr/bin/python3 - "$program" "$runs" <<'PY'
import os, resource, statistics, subprocess, sys, time

program, runs = sys.argv[1], int(sys.argv[2])

def run(status):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    with open("exit.cmd", "rb") as cmd, open("out.txt", "wb") as out:
        code = subprocess.call([program, "-L", "/PREFIX=./", "/NAME=M1", "/STATUS=" + status],
                               stdin=cmd, stdout=out, stderr=subprocess.STDOUT)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if code != 0:
        sys.exit("the program ended with code %d; its output is in out.txt" % code)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu * 1000.0, wall * 1000.0

with open("exit.cmd", "w") as f:
    f.write("EXIT\n")
for label, status in (("new model", "NEW"), ("existing model", "OLD")):
    cpu, wall = [], []
    for _ in range(runs):
        if status == "NEW":
            for name in os.listdir("."):
                if name != "exit.cmd":
                    os.remove(name)
        c, w = run(status)
        cpu.append(c)
        wall.append(w)
    print("%-15s start and EXIT, median of %d: CPU %.1f ms (user + system), wall %.1f ms"
          % (label, runs, statistics.median(cpu), statistics.median(wall)))
PY
