#!/usr/bin/env bash
# The long-term response without the Weibull fit beside the one with it, in
# whole sessions: a synthetic WAMIT run (.GDF, .1, .3, written by the import
# tests' fixture script) of 37 headings -180 to 180 in steps of 10 and
# PERIODS periods (30 unless given; their frequencies in equal steps from
# 0.15 to 2.0 rad/s), read into a model with the North Atlantic diagram
# KEL-NA at 36 of the headings (-170 to 180), each of probability 1/36. A
# session opens that model and runs
#   CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( FORCE3 FORCE5 ) ( * EXCLUDE -180 )
# or the same CREATE with NO-WEIBULL-FIT. callgrind counts the instructions
# of each whole session (and of a session without the command, to show
# what the command itself costs); the figure to watch is the ratio of the
# session without the fit to the one with it, which should stay within 1.5.
#
#   bench/run_longterm_nofit.sh [--periods N] [--keep DIR] [program ...]
#
# The default program is the Release build's (build-release/liskavor, made
# when missing). Given several programs (a build before and after a
# change), each gets its line. --keep DIR keeps each program's sessions in
# DIR/p<k>/<session>, with a print of what the CREATE stored
# (PRINT LONG-TERM-RESPONSE), for a comparison of the values.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
programs=()
periods=30
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --periods) periods=$2; shift 2 ;;
    --keep) keep=$(realpath -m "$2"); shift 2 ;;
    *) programs+=("$1"); shift ;;
  esac
done
source "$root/bench/release_build.sh"
listed=$(releasePrograms "${programs[@]}")
mapfile -t programs <<<"$listed"
command -v valgrind >/dev/null || { echo "valgrind is needed to count instructions" >&2; exit 2; }
export OPENBLAS_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$root/bench" /usr/bin/python3 - "$work" "$root/app/import/tests/data/wamit_set.py" "$periods" "$keep" \
  "${programs[@]}" <<'PY'
import math, os, shutil, subprocess, sys

from sessions import session

work, set_script, periods, keep = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
programs = sys.argv[5:]
os.chdir(work)

HEADINGS = list(range(-180, 181, 10))
STATISTICS = [h for h in HEADINGS if h != -180]
CREATE = "CREATE LONG-TERM-RESPONSE %s ( FORCE3 FORCE5 ) ( * EXCLUDE -180 )"
SESSIONS = [("fit", [CREATE % "RESPONSE-VARIABLE"]), ("nofit", [CREATE % "NO-WEIBULL-FIT"]), ("empty", [])]
PRINT = ["SET PRINT FILE res_ lt", "SET PRINT DESTINATION FILE",
         "PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( FORCE3 FORCE5 )"]

# The frequencies span the sea states of the diagram.
listed = ",".join("%.4f" % (2 * math.pi / (0.15 + (2.0 - 0.15) * k / (periods - 1))) for k in range(periods))
subprocess.check_call(["/usr/bin/python3", set_script, "run", "turbine", "--periods=" + listed,
                       "--headings=" + ",".join(str(h) for h in HEADINGS), "--files", "GDF,1,3"],
                      stdout=subprocess.DEVNULL)
build = ["FILE READ WAMIT-RESULTS '../../run/' turbine"]
build += ["ASSIGN WAVE-STATISTICS %.1f KEL-NA" % h for h in STATISTICS]
build += ["ASSIGN WAVE-SPECTRUM-SHAPE KEL-NA PIERSON-MOSKOWITZ ALL"]
build += ["ASSIGN WAVE-DIRECTION-PROBABILITY %.1f %.6f" % (h, 1.0 / len(STATISTICS)) for h in STATISTICS]

counts = {}
for k, program in enumerate(programs):
    model = os.path.abspath("p%d/model" % k)
    os.makedirs(model)
    session(program, model, build, status="NEW", log="build.txt")
    for name, lines in SESSIONS:
        folder = os.path.abspath("p%d/%s" % (k, name))
        os.makedirs(folder)
        shutil.copy(os.path.join(model, "M.MOD"), folder)
        counts[(k, name)] = session(program, folder, lines, count=True, log=name + ".txt")[1]
        if keep and lines:
            session(program, folder, PRINT, log="results.txt")

print("CREATE LONG-TERM-RESPONSE ( FORCE3 FORCE5 ) at 36 headings, KEL-NA, %d periods;" % periods)
print("instructions of whole sessions (callgrind), and net of a session without the CREATE")
print("%-10s %14s %14s %8s %14s %14s %8s  %s" % ("", "fit", "no fit", "ratio", "fit, net", "no fit, net", "ratio",
                                                   "program"))
for k, program in enumerate(programs):
    fit, nofit, empty = (counts[(k, n)] for n in ("fit", "nofit", "empty"))
    print("%-10s %12.1f M %12.1f M %8.2f %12.1f M %12.1f M %8.2f  %s" % (
        "p%d" % k, fit / 1e6, nofit / 1e6, nofit / fit, (fit - empty) / 1e6, (nofit - empty) / 1e6,
        (nofit - empty) / max(fit - empty, 1), program))
if keep:
    for k in range(len(programs)):
        target = os.path.join(keep, "p%d" % k)
        if os.path.exists(target):
            shutil.rmtree(target)
        shutil.copytree("p%d" % k, target)
PY
