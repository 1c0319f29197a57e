#!/usr/bin/env bash
# Start-up and EXIT of the program in line mode: a new model, then the
# same model opened again, each run 11 times in a scratch folder. Prints
# the median CPU time (user + system, from the kernel's accounting of the
# child), the median wall time and the median count of page faults (pages
# the program touched, minor and major) of each.
#
#   bench/run_startup.sh [path/to/liskavor ...] [runs]
#
# The default program is the Release build's (build-release/liskavor).
# Given several programs (a build before and after a change, say), their
# runs take turns, so that a machine whose load changes meanwhile weighs
# on all of them alike.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
programs=()
runs=11
for arg in "$@"; do
  if [[ "$arg" =~ ^[0-9]+$ ]]; then runs=$arg; else programs+=("$arg"); fi
done
[ ${#programs[@]} -gt 0 ] || programs=("$root/build-release/liskavor")
for i in "${!programs[@]}"; do
  programs[$i]=$(realpath "${programs[$i]}")
  [ -x "${programs[$i]}" ] || { echo "no program at ${programs[$i]}" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
/usr/bin/python3 - "$runs" "${programs[@]}" <<'PY'
import os, resource, statistics, subprocess, sys, time

runs, programs = int(sys.argv[1]), sys.argv[2:]
folders = [os.path.abspath("p%d" % k) for k in range(len(programs))]

def run(program, folder, status):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    with open("exit.cmd", "rb") as cmd, open(os.path.join(folder, "out.txt"), "wb") as out:
        code = subprocess.call([program, "-L", "/PREFIX=./", "/NAME=M1", "/STATUS=" + status],
                               stdin=cmd, stdout=out, stderr=subprocess.STDOUT, cwd=folder)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if code != 0:
        sys.exit("%s ended with code %d; its output is in out.txt" % (program, code))
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    faults = (after.ru_minflt - before.ru_minflt) + (after.ru_majflt - before.ru_majflt)
    return cpu * 1000.0, wall * 1000.0, faults

with open("exit.cmd", "w") as f:
    f.write("EXIT\n")
for folder in folders:
    os.mkdir(folder)
for label, status in (("new model", "NEW"), ("existing model", "OLD")):
    cpu = [[] for _ in programs]
    wall = [[] for _ in programs]
    faults = [[] for _ in programs]
    for _ in range(runs):
        for k, program in enumerate(programs):
            if status == "NEW":
                for name in os.listdir(folders[k]):
                    os.remove(os.path.join(folders[k], name))
            c, w, f = run(program, folders[k], status)
            cpu[k].append(c)
            wall[k].append(w)
            faults[k].append(f)
    for k, program in enumerate(programs):
        shown = "" if len(programs) == 1 else "  " + program
        print("%-15s start and EXIT, median of %d: CPU %.1f ms (user + system), wall %.1f ms, %d page faults%s"
              % (label, runs, statistics.median(cpu[k]), statistics.median(wall[k]),
                 statistics.median(faults[k]), shown))
PY
