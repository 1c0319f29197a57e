#!/usr/bin/env bash
# The environment commands in line mode: a new model starts with its
# selection lists filled, CHANGE and DELETE offer SN-CURVE, S-N curves and
# spreading functions are created, shown, changed and deleted, and the
# refusals end a command file with exit code 1 and their messages (each in
# a run of its own, since the first refused line ends the input).
set -u
liskavor="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/liskavor-e2e.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
mkdir tmp
export TMPDIR="$work/tmp"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_line() { grep -qF -- "$2" "$1" || { fail "missing '$2' in $1"; sed 's/^/    | /' "$1"; }; }
refute_line() { ! grep -qF -- "$2" "$1" || fail "unexpected '$2' in $1"; }

# A fresh model file named $1.
new_model() {
  rm -f "$1.MOD" "$1.JNL"
  printf 'EXIT\n' >exit.cmd
  "$liskavor" -L /PREFIX=./ /NAME="$1" /STATUS=NEW <exit.cmd >"new_$1.txt" 2>&1
}
# Runs the lines of stdin on model $1 into out file $2; the exit code is
# the program's.
run() {
  rm -f "$1.JNL"
  cat >"$2.cmd"
  "$liskavor" -L /PREFIX=./ /NAME="$1" /STATUS=OLD <"$2.cmd" >"$2" 2>&1
}

# 1. A new model starts without a refused list, and CHANGE and DELETE offer
# SN-CURVE (the library curves are there).
new_model M1
for text in "is illegal" "ZbCbkFill: Error returned"; do
  refute_line new_M1.txt "$text"
  refute_line LISKAVOR.MLG "$text"
done
expect_line new_M1.txt "Initialization completed correctly"
for verb in CHANGE DELETE; do
  printf '%s ?\n' "$verb" | run M1 "list_$verb.txt"
  grep -q "\bSN-CURVE\b" "list_$verb.txt" || fail "'$verb ?' does not list SN-CURVE"
done

# 2. S-N curves of each form, what CHANGE shows of them, and their deletion.
new_model M2
run M2 curves.txt <<'EOF'
CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL
CREATE SN-CURVE T3 USER three 3 100 7 ARBITRARY-TAIL 5 ARBITRARY-TAIL 8 5
CREATE SN-CURVE L1 LOGA 'log-linear text' 3 12.164 7 DEFAULT-TAIL
CREATE SN-CURVE S1 STOCHASTIC 'stochastic' 3 12.5 0.2 7 DEFAULT-TAIL
CHANGE SN-CURVE S1 ?







CHANGE SN-CURVE L1 ?






CHANGE SN-CURVE T1 UNCERTAINTY 0.3
CHANGE SN-CURVE T1 ?







DELETE SN-CURVE ( T1 T3 )
EXIT
EOF
rc=$?
[ "$rc" -eq 0 ] || fail "S-N curve session: exit code $rc"
for name in T1 T3 L1 S1; do expect_line curves.txt "SN-curve $name created"; done
expect_line curves.txt "Log(K0) (no safety factor included)? /12.5/"
expect_line curves.txt "Standard deviation of log(K0)? /0.2/"
expect_line curves.txt "Description? /log-linear text/"
expect_line curves.txt "Log(A0) (including safety factor)? /12.164/"
# The uncertainty makes the user curve stochastic with its parameters:
# logK0 = logA0 + 2 SLK = 13 + 0.6.
expect_line curves.txt "SN-curve T1 modified"
expect_line curves.txt "Type of curve? /STOCHASTIC/"
expect_line curves.txt "Log(K0) (no safety factor included)? /13.6/"
expect_line curves.txt "Standard deviation of log(K0)? /0.3/"
expect_line curves.txt "SN-curve T1 deleted"
expect_line curves.txt "SN-curve T3 deleted"
printf 'CHANGE SN-CURVE ?\n' | run M2 left.txt
grep -q "\bL1\b" left.txt || fail "L1 is no longer offered"
grep -q "\bT3\b" left.txt && fail "the deleted T3 is still offered"

# 3. Refusals of inconsistent curves, each in a run of its own.
refusal() {
  local out="$1" line="$2"
  shift 2
  printf '%s\nEXIT\n' "$line" | run M2 "$out"
  local rc=$?
  [ "$rc" -eq 1 ] || fail "'$line': exit code $rc, expected 1"
  for text in "$@"; do expect_line "$out" "$text"; done
}
refusal m1.txt "CREATE SN-CURVE T2 USER x 3 100 7 ARBITRARY-TAIL 2.9 ARBITRARY-TAIL 8 5" \
  "Non-consistent value of M1       =   2.90     <= m0" "SN-curve T2 is NOT created"
refusal logn1.txt "CREATE SN-CURVE T2 USER x 3 100 7 ARBITRARY-TAIL 5 HORISONTAL-TAIL 7" \
  "Non-consistent value of logN1    =   7.00     <= logN0" "SN-curve T2 is NOT created"

# 4. Spreading functions: a table stored sorted and shown in degrees, a
# cosine power, and the refusals.
new_model M3
run M3 spread.txt <<'EOF'
CREATE WAVE-SPREADING-FUNCTION SP1 'user spread' USER-DEFINED ( 30 1 -30 2 0 3 )
CHANGE WAVE-SPREADING-FUNCTION SP1 'user spread' USER-DEFINED ( LIST )
CREATE WAVE-SPREADING-FUNCTION CP4 cosine COSINE-POWER 4
CHANGE WAVE-SPREADING-FUNCTION CP4 ?




EXIT
EOF
rc=$?
[ "$rc" -eq 0 ] || fail "spreading session: exit code $rc"
python3 - spread.txt <<'PY' || fail "the table is not shown sorted in degrees"
import re, sys
rows = re.findall(r'^(-?[0-9.]+) +([0-9.]+) *$', open(sys.argv[1]).read(), re.M)
assert [(float(d), float(w)) for d, w in rows] == [(-30, 2), (0, 3), (30, 1)], rows
PY
expect_line spread.txt "Power? /4/"
printf 'CREATE WAVE-SPREADING-FUNCTION SP2 x USER-DEFINED ( )\nEXIT\n' | run M3 empty.txt
[ $? -eq 1 ] || fail "an empty table was accepted"
expect_line empty.txt "No wave directions specified"
expect_line empty.txt "The wave spreading function is not stored"
printf 'CREATE WAVE-SPREADING-FUNCTION PDPM1 x COSINE-POWER 2\nEXIT\n' | run M3 shape.txt
[ $? -eq 1 ] || fail "the shape function's name was accepted"
expect_line shape.txt "Function PDPM1        already exists"
expect_line shape.txt "as function type: WAV-SHA-PM"

# 5. The standard wave statistics deleted.
run M3 stats.txt <<'EOF'
DELETE WAVE-STATISTICS ( KEL-NA KEL-WW )
EXIT
EOF
rc=$?
[ "$rc" -eq 0 ] || fail "wave statistics deletion: exit code $rc"
printf 'DELETE WAVE-STATISTICS ?\n' | run M3 nostats.txt
grep -q "KEL-NA" nostats.txt && fail "KEL-NA is still offered"

# 6. Wave statistics: occurrences shown again, probabilities with their
# total, a Nordenstrom model reopened, spreading kept through a CHANGE of
# the number of cells.
new_model M4
{
  cat <<'EOF'
CREATE WAVE-STATISTICS OC1 'three cells' SCATTER-DIAGRAM OCCURENCE ( 1 5 3 2 6 1 3 7 4 )
CREATE WAVE-STATISTICS PR1 'probabilities' SCATTER-DIAGRAM PROBABILITY ( 1.0 5 0.5 1.0005 6 0.2 1.002 7 0.28 )
CHANGE WAVE-STATISTICS OC1 'three cells' SCATTER-DIAGRAM ( LIST )
CREATE WAVE-STATISTICS NS1 nord NORDENSTROM ( 4 0.2 0.5 1.1 1.4 6 0.5 1.0 1.2 1.5 8 0.3 1.5 1.3 1.6 ) 20 LOG-NORMAL 3 2.83 0.44 0.12 11 21.0 1.68 0.75 0.143
CREATE WAVE-SPREADING-FUNCTION SP1 cosine COSINE-POWER 2
ASSIGN WAVE-SPREADING-FUNCTION OC1 SP1 ALL
CHANGE WAVE-STATISTICS OC1 'four cells' SCATTER-DIAGRAM ( 1 5 3 2 6 1 3 7 4 4 8 2 )
ASSIGN WAVE-SPREADING-FUNCTION OC1 ?


CHANGE WAVE-STATISTICS NS1 ?
EOF
  for i in $(seq 14); do echo; done
  echo EXIT
} | run M4 wst.txt
rc=$?
[ "$rc" -eq 0 ] || fail "wave statistics session: exit code $rc"
expect_line wst.txt "Total probability of scatter diagram PR1 is:  0.980"
refute_line wst.txt "Total probability of scatter diagram OC1"
python3 - wst.txt <<'PY' || fail "the occurrences are not shown again"
import re, sys
rows = re.findall(r'^([0-9.]+) +([0-9.]+) +([0-9]+) *$', open(sys.argv[1]).read(), re.M)
assert [(float(h), float(t), int(n)) for h, t, n in rows] == [(1, 5, 3), (2, 6, 1), (3, 7, 4)], rows
PY
expect_line wst.txt "The number of wave statistics data for OC1 has changed. Check assigned"
expect_line wst.txt "Wave Spreading? /SP1/"
expect_line wst.txt "TZ Distribution? /LOG-NORMAL/"
expect_line wst.txt "Steepness? /0.143/"

# 7. Refused diagrams, each in a run of its own.
refused() {
  local out="$1" line="$2"
  shift 2
  printf '%s\nEXIT\n' "$line" | run M4 "$out"
  local rc=$?
  [ "$rc" -eq 1 ] || fail "'$line': exit code $rc, expected 1"
  for text in "$@"; do expect_line "$out" "$text"; done
}
refused nocells.txt "CREATE WAVE-STATISTICS NC x SCATTER-DIAGRAM PROBABILITY ( )" \
  "No cells in the diagram specified. The" "scatter diagram is not stored"
refused total0.txt "CREATE WAVE-STATISTICS Z0 x SCATTER-DIAGRAM OCCURENCE ( 1 5 0 2 6 0 )" \
  "The total number of occurrences is not above 0. The" "scatter diagram is not stored"
refused negative.txt "CREATE WAVE-STATISTICS N1 x SCATTER-DIAGRAM OCCURENCE ( 1 5 3 2 6 -1 )" \
  "The number of occurrences of cell   2 is negative. The" "scatter diagram is not stored"
refused kelna.txt "CHANGE WAVE-STATISTICS KEL-NA ?" "KEL-NA scatter can not be changed."
printf 'CHANGE WAVE-STATISTICS ?\n' | run M4 names.txt
for name in Z0 N1 NC; do grep -q "\b$name\b" names.txt && fail "the refused $name was stored"; done

[ "$failures" -eq 0 ] || exit 1
echo "molib: all checks passed"
