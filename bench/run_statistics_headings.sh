#!/usr/bin/env bash
# The statistics commands on the same number of direction-frequency pairs
# spread over 36 and over 360 headings: a synthetic WAMIT run (.GDF, .1,
# .3, .4, written by the import tests' fixture script) of 36 headings x 100
# periods and one of 360 headings x 10 periods, 3,600 pairs each, read into
# a model with four wave spectra and wave statistics at 36 directions.
# Each command runs in a session of its own on a copy of that model; its
# cost is the process CPU time of the session less that of the same
# session without the command (best of the runs), and with --callgrind
# also the instructions counted by callgrind, likewise net. A command's
# cost should not grow with the headings its pairs are spread over: the
# ratio of the 360-heading run to the 36-heading one should stay within 2.
#
#   bench/run_statistics_headings.sh [--runs N] [--callgrind] [--keep DIR] [program ...]
#
# The default program is the Release build's (build-release/liskavor, made
# when missing). Given several programs (a build before and after a
# change), each gets its table, and their runs take turns. --keep DIR keeps
# each program's sessions with their outputs (print files, PostScript) in
# DIR/p<k>/<headings>/<command>, for a comparison of what they wrote.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
programs=()
runs=3
callgrind=0
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --callgrind) callgrind=1; shift ;;
    --keep) keep=$(realpath -m "$2"); shift 2 ;;
    *) programs+=("$1"); shift ;;
  esac
done
source "$root/bench/release_build.sh"
listed=$(releasePrograms "${programs[@]}")
mapfile -t programs <<<"$listed"
export OPENBLAS_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$root/bench" /usr/bin/python3 - "$work" "$root/app/import/tests/data/wamit_set.py" "$runs" "$callgrind" \
  "$keep" "${programs[@]}" <<'PY'
import os, shutil, subprocess, sys

from sessions import session

work, set_script, runs, callgrind, keep = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "1", sys.argv[5]
programs = sys.argv[6:]
os.chdir(work)

MOTIONS = "SURGE SWAY HEAVE ROLL PITCH YAW"
# The 36 directions of the wave statistics, held by both runs.
STATISTICS = [10 * k for k in range(36)]
RUNS = {36: (100, ",".join(str(d) for d in STATISTICS)), 360: (10, ",".join(str(d) for d in range(360)))}

# Typed as the program lists them (10 alone would also abbreviate 100.0).
def typed(values):
    return " ".join("%.1f" % float(v) for v in values)

def directions(headings):
    return typed(RUNS[headings][1].split(","))

# Each command: the lines before it (also in the session without it), the
# command, and (with --keep) the lines of a later session that prints
# what the command stored.
def commands(headings):
    every = directions(headings)
    return [
        ("CREATE SHORT-TERM-RESPONSE, 6 variables, all directions, 4 spectra", [],
         ["CREATE SHORT-TERM-RESPONSE ( %s ) ( %s ) JS 1 4 NONE" % (MOTIONS, every)],
         ["SET PRINT FILE res_ st", "SET PRINT DESTINATION FILE",
          "PRINT SHORT-TERM-RESPONSE ( %s )" % " ".join(str(k) for k in range(1, 6 * headings + 1))]),
        ("PRINT RESPONSE-VARIABLE, 6 variables, all directions",
         ["SET PRINT FILE out_ rv", "SET PRINT DESTINATION FILE"],
         ["PRINT RESPONSE-VARIABLE ( %s ) ( %s )" % (MOTIONS, every)], []),
        ("RUN EQUATION-SOLVER, all directions", [],
         ["RUN EQUATION-SOLVER ( %s ) ORIGINAL-FREQUENCIES" % every],
         ["SET PRINT FILE res_ eq", "SET PRINT DESTINATION FILE",
          "PRINT RESPONSE-VARIABLE ( %s ) ( %s )" % (MOTIONS, every)]),
        ("DISPLAY RESPONSE-VARIABLE HEAVE, all directions, PostScript",
         ["SET DRAWING CHARACTER-TYPE HARDWARE", "SET PLOT FORMAT POSTSCRIPT", "SET PLOT FILE out_ dis",
          "SET DISPLAY DESTINATION FILE"],
         ["DISPLAY RESPONSE-VARIABLE HEAVE ( %s )" % every], []),
        ("CREATE LONG-TERM-RESPONSE, 36 directions", [],
         ["CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( %s ) ( %s )" % (MOTIONS, typed(STATISTICS))],
         ["SET PRINT FILE res_ lt", "SET PRINT DESTINATION FILE",
          "PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( %s )" % MOTIONS]),
    ]

# The data and one model per program and run.
for headings, (periods, listed) in RUNS.items():
    subprocess.check_call(["/usr/bin/python3", set_script, "run%d" % headings, "ship", "--nperiods", str(periods),
                           "--headings", listed, "--files", "GDF,1,3,4", "--regular-mass"], stdout=subprocess.DEVNULL)
build = ["FILE READ WAMIT-RESULTS '../../run%d/' ship"]
build += ["CREATE WAVE-SPECTRUM JS%d 'benchmark' JONSWAP SINGLE HS-TZ %d %d 3.3 0.07 0.09" % (k, k + 1, 5 + k)
          for k in range(1, 5)]
build += ["ASSIGN WAVE-STATISTICS %.1f KEL-NA" % d for d in STATISTICS]
build += ["ASSIGN WAVE-SPECTRUM-SHAPE KEL-NA PIERSON-MOSKOWITZ ALL"]
# A WAMIT run brings no body mass and no restoring, without which the
# equation solver refuses the body.
build += ["CHANGE MATRIX %s %d %s" % (matrix, 11 * i, value) for matrix, value in
          (("BODY-MATRIX", "1000.0"), ("RESTORING", "5000.0")) for i in range(1, 7)]
models = {}
for k, program in enumerate(programs):
    for headings in RUNS:
        folder = os.path.abspath("p%d/model%d" % (k, headings))
        os.makedirs(folder)
        session(program, folder, [build[0] % headings] + build[1:], status="NEW", log="build.txt")
        models[(k, headings)] = folder

def run(k, headings, name, setup, lines, count, results=None):
    folder = os.path.abspath("p%d/%d/%s" % (k, headings, name))
    if os.path.exists(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    shutil.copy(os.path.join(models[(k, headings)], "M.MOD"), folder)
    cost = session(programs[k], folder, setup + lines, count=count, log=name + ".txt")
    if results:
        session(programs[k], folder, results, log="results.txt")
    return cost

table = {}
for turn in range(runs):
    for headings in RUNS:
        for c, (label, setup, lines, results) in enumerate(commands(headings)):
            for k in range(len(programs)):
                for name, body in (("empty%d" % c, []), ("cmd%d" % c, lines)):
                    last = keep and turn == runs - 1 and body
                    cpu, _ = run(k, headings, name, setup, body, False, results if last else None)
                    key = (k, headings, c, name.startswith("cmd"))
                    table[key] = min(table.get(key, cpu), cpu)
counted = {}
if callgrind:
    for headings in RUNS:
        for c, (label, setup, lines, results) in enumerate(commands(headings)):
            for k in range(len(programs)):
                for name, body in (("cg_cmd%d" % c, lines), ("cg_empty%d" % c, [])):
                    counted[(k, headings, c, name.startswith("cg_cmd"))] = run(k, headings, name, setup, body, True)[1]

labels = [c[0] for c in commands(36)]
for k, program in enumerate(programs):
    print(program)
    print("%-62s %12s %12s %8s" % ("command (CPU net of an empty session, best of %d)" % runs, "36 headings",
                                    "360 headings", "ratio"))
    for c, label in enumerate(labels):
        net = {h: max(table[(k, h, c, True)] - table[(k, h, c, False)], 1e-4) for h in RUNS}
        line = "%-62s %10.3f s %10.3f s %8.2f" % (label, net[36], net[360], net[360] / net[36])
        if callgrind:
            ir = {h: max(counted[(k, h, c, True)] - counted[(k, h, c, False)], 1) for h in RUNS}
            line += "   instructions %8.1f M %8.1f M %6.2f" % (ir[36] / 1e6, ir[360] / 1e6, ir[360] / ir[36])
        print(line)
if keep:
    for k in range(len(programs)):
        target = os.path.join(keep, "p%d" % k)
        if os.path.exists(target):
            shutil.rmtree(target)
        shutil.copytree("p%d" % k, target)
PY
