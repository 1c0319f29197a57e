#!/usr/bin/env bash
# A long-term response made without the Weibull fit (NO-WEIBULL-FIT) has no
# Weibull distribution: its records store a scale of 0, which the Weibull
# PRINT LONG-TERM-FATIGUE took for a distribution and printed a damage of
# 0.000E+00 at each direction and All inc., with exit 0 and no word. Each
# such print is now refused naming the response, before anything prints,
# also when it is one of several chosen. From a pipe the refused line ends
# the session with exit 1; the journal holds none of them.
#
# The responses of a fitted variable still give their damage, and a fitted
# variable with no response at all (ZERO, HEAVE times 0) keeps its damage of
# 0: it has no response cycles to count.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --periods 25,16,11,8,6,4 --headings 0,90,180 \
  >/dev/null || { echo "cannot write the WAMIT run"; exit 2; }

"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >build.txt 2>&1 <<'CMD'
FILE READ WAMIT-RESULTS 'run/' ship
ASSIGN WAVE-STATISTICS 90 KEL-NA
ASSIGN WAVE-DIRECTION-PROBABILITY 90 1
CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL
CREATE RESPONSE-VARIABLE ZERO 'no response' GENERAL-COMBINATION ( HEAVE 0 )
CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ( HEAVE ) ( 90 )
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( PITCH ZERO ) ( 90 )
EXIT
CMD
expect_code $? 0 "building the model"
journal_body M.JNL | grep -v "^SET PRINT" >journal.before

# print NAME DESTINATION ARGUMENTS: "PRINT LONG-TERM-FATIGUE WEIBULL"
# ARGUMENTS to the screen (NAME.txt) or to the file NAME.LIS.
print() {
  printf 'SET PRINT FILE %s %s\nSET PRINT DESTINATION %s\nPRINT LONG-TERM-FATIGUE WEIBULL %s\nEXIT\n' "''" "$1" \
    "$2" "$3" >"$1.cmd"
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <"$1.cmd" >"$1.txt" 2>&1
}

refusals=("( HEAVE ) T1 ( 1 )" "( PITCH HEAVE ) T1 ( 3600 )")
n=0
for args in "${refusals[@]}"; do
  n=$((n + 1))
  print "r$n" SCREEN "$args"
  expect_code $? 1 "$args"
  expect_text "r$n.txt" "Long term response HEAVE was made without the Weibull fit:"
  expect_text "r$n.txt" "No Weibull fatigue damage can be computed from it: the command is refused."
  expect_no_text "r$n.txt" "Long term response PITCH was made"
  expect_no_text "r$n.txt" "Long term fatigue for:"
  expect_no_text "r$n.txt" "E+0"
done

journal_body M.JNL | grep -v "^SET PRINT" >journal.after
diff -u journal.before journal.after >journal.diff || { fail "the journal took a refused command:"; show journal.diff; }

print fitted FILE "( PITCH ZERO ) T1 ( 3600 )"
expect_code $? 0 "the fitted responses"
/usr/bin/python3 - <<'PY' || fail "the damages of the fitted responses"
import re, sys

# variable: its rows "HEADING Prob Mean-rate Duration Damage"
rows, name = {}, None
for line in open("fitted.LIS"):
    m = re.match(r"\s*Long term fatigue for: (\S+)", line)
    if m:
        name = m.group(1)
    f = line.split()
    if name and len(f) >= 4 and re.match(r"-?[0-9.]+E[+-][0-9]+$", f[-1]):
        rows.setdefault(name, []).append(float(f[-1]))
bad = []
if sorted(rows) != ["PITCH", "ZERO"]:
    bad.append("tables of %s" % sorted(rows))
if not rows.get("PITCH") or min(rows["PITCH"]) <= 0:
    bad.append("PITCH damages %s" % rows.get("PITCH"))
if rows.get("ZERO") != [0.0]:
    bad.append("ZERO damages %s" % rows.get("ZERO"))
for b in bad:
    print(b)
sys.exit(1 if bad else 0)
PY


e2e_end "fatiguenofit"
