#!/usr/bin/env bash
# A refused command is never reported as done.
#
# 1. Every command that takes a list of names, given a name that matches
#    nothing beside one that matches (inside the parentheses of a
#    selection, where a name that matched nothing used to be a mere note):
#    from a pipe the line is refused, the session ends with exit 1, nothing
#    is journalled and the next line is not run. So are the long-term
#    fatigue prints of nothing, or of a name that matches nothing alone, and
#    CREATE and CHANGE of long-term results for a variable that already has
#    them, or has none.
# 2. A long-term fatigue refused for a direction without wave statistics
#    names the long-term fatigue, not a workability analysis.
# 3. A display whose values, or whose axis, reach 1.0E+30 is refused saying
#    so at the terminal, before the graphics package is reached.
# 4. A description longer than the 72 characters stored is cut to them by
#    its field, which says so, and the command goes on with it.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/printall/p1_uif.py" P1.UIF || { echo "cannot write the fixture"; exit 2; }
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1 <<'CMD'
FILE READ UIF-FORMATTED '' P1
CREATE WAVE-SPECTRUM J1 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE WAVE-SPECTRUM JS1 'first of a series' JONSWAP SINGLE HS-TZ 2 6 3.3 0.07 0.09
CREATE SPECIFIC-POINT P1 'deck point' 10 0 5
CREATE SPEED-REDUCTION-CURVE SPD1 'curve' ( 1 0.1 2 0.2 )
CREATE RESPONSE-SPECTRUM ( HEAVE PITCH ) ( 0 90 ) ( J1 ) NONE
CREATE RESPONSE-CO-SPECTRUM HEAVE PITCH ( 0 ) ( J1 ) NONE
CREATE SHORT-TERM-RESPONSE ( HEAVE ) ( 0 ) JS 1 1 NONE
ASSIGN WAVE-STATISTICS 0 SCAT1
ASSIGN WAVE-STATISTICS 90 SCAT1
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.6
ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.4
ASSIGN WAVE-SPECTRUM-SHAPE SCAT1 PIERSON-MOSKOWITZ ALL
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( 0 90 )
CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL
CREATE LONG-TERM-FATIGUE ( HEAVE ) ( 0 90 ) T1
CREATE WORKABILITY W1 'ops at sea' ( HEAVE 2.5 ROLL 1.0 ) ( 0 90 )
CREATE RESPONSE-VARIABLE ZERO 'no response' GENERAL-COMBINATION ( HEAVE 0 )
CREATE WAVE-SPREADING-FUNCTION CP4 cosine COSINE-POWER 4
EXIT
CMD
expect_code $? 0 "building the model"
cp M.MOD model.MOD
journal_body M.JNL >journal.before
cp M.JNL model.JNL

# refused NAME COMMAND [TEXT]: COMMAND from a pipe, followed by a command
# that would print "Data set", is refused: exit 1, TEXT (when given) on the
# terminal, the next command not run, the journal as before. Each run
# starts from the model as built.
refused() {
  cp model.MOD M.MOD
  cp model.JNL M.JNL
  printf '%s\nPRINT DATA-SET\nEXIT\n' "$2" | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >"$1.txt" 2>&1
  local rc=$?
  if [ "$rc" -ne 1 ]; then
    fail "$2: exit code $rc, expected 1"
    show "$1.txt"
    return
  fi
  [ -z "${3:-}" ] || expect_text "$1.txt" "$3"
  expect_text "$1.txt" "line 1 of standard input was refused"
  expect_no_text "$1.txt" "Data set"
  journal_body M.JNL | diff -q journal.before - >/dev/null || { fail "$2: journalled"; show M.JNL; }
}

# 1. COMMAND (with {} for the selection) | a name it takes | one that
#    matches nothing in its list: each kind of list once, under each verb
#    that takes lists.
lists=(
  "PRINT LONG-TERM-FATIGUE WEIBULL {} T1 ( 3600 )|HEAVE|ROLL"
  "PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE {}|HEAVE|ROLL"
  "PRINT RESPONSE-VARIABLE {} ( 0 90 )|HEAVE|XX"
  "PRINT RESPONSE-VARIABLE ( HEAVE ) {}|0|45"
  "PRINT RESPONSE-SPECTRUM {}|1|99"
  "PRINT RESPONSE-CO-SPECTRUM {}|1|99"
  "PRINT SHORT-TERM-STATISTICS RAYLEIGH SEA-STATE-DURATION ( 10800 ) {}|1|99"
  "PRINT SPECIFIC-POINT {}|P1|XX"
  "PRINT SPEED-REDUCTION {}|SPD1|XX"
  "PRINT WORKABILITY-ANALYSIS {}|W1|XX"
  "PRINT SN-CURVE {}|T1|XX"
  "PRINT WAVE-STATISTICS {}|SCAT1|XX"
  "PRINT WAVE-SPECTRUM {}|J1|XX"
  "DISPLAY RESPONSE-VARIABLE {} ( 0 )|HEAVE|XX"
  "DISPLAY SHORT-TERM-RESPONSE {}|1|99"
  "DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE {} WAVE-DIRECTION 8|HEAVE|ROLL"
  "DISPLAY SN-CURVE {}|T1|XX"
  "DELETE LONG-TERM-FATIGUE {}|HEAVE|ROLL"
  "DELETE SHORT-TERM-RESPONSE {}|1|99"
  "DELETE RESPONSE-VARIABLE {}|ZERO|XX"
  "DELETE WAVE-STATISTICS {}|SCAT1|XX"
  "DELETE WAVE-SPREADING-FUNCTION {}|CP4|XX"
  "CREATE RESPONSE-SPECTRUM ( HEAVE ) ( 0 ) {} NONE|J1|XX"
  "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE {} ( 0 90 )|PITCH|XX"
  "CREATE WORKABILITY W2 'w' ( HEAVE 2.5 ) {}|0|45"
  "CHANGE LONG-TERM-FATIGUE {} ( 0 90 ) T1|HEAVE|XX"
)
n=0
for entry in "${lists[@]}"; do
  IFS='|' read -r command good bad <<<"$entry"
  n=$((n + 1))
  refused "l$n" "${command//\{\}/( $good $bad )}" "Cannot match: $bad"
done

# The long-term fatigue prints of a name alone that matches nothing, and of
# nothing at all; CREATE and CHANGE of long-term results that cannot be
# made, also beside one that can.
refused w1 "PRINT LONG-TERM-FATIGUE WEIBULL ( ROLL ) T1 ( 1 )" "Response Variable Name: Cannot match: ROLL"
refused w2 "PRINT LONG-TERM-FATIGUE WEIBULL ( ) T1 ( 1 )" "No long term response selected"
refused w3 "PRINT LONG-TERM-FATIGUE ( ) ( 3600 ) FULL" "No response variables selected"
refused c1 "CREATE LONG-TERM-FATIGUE ( PITCH HEAVE ) ( 0 90 ) T1" "Long term fatigue already exist for HEAVE"
expect_text c1.txt "No long term fatigue is created: the command is refused."
expect_no_text c1.txt "Creating long term fatigue for variable PITCH"
refused c2 "CHANGE LONG-TERM-FATIGUE ( HEAVE PITCH ) ( 0 90 ) T1" "Long term fatigue does not exist for PITCH"
expect_text c2.txt "No long term fatigue is changed: the command is refused."
refused c3 "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( PITCH HEAVE ) ( 0 90 )" \
  "Long term response already exist for HEAVE"
refused c4 "CHANGE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE PITCH ) ( 0 90 )" \
  "Long term response does not exist for PITCH"

# 2.-4. On a WAMIT run with three headings, statistics at 90 degrees only.
python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --periods 25,16,11,8,6,4 --headings 0,90,180 \
  >/dev/null || { echo "cannot write the WAMIT run"; exit 2; }
rm -f M.MOD M.JNL
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >build2.txt 2>&1 <<'CMD'
FILE READ WAMIT-RESULTS 'run/' ship
ASSIGN WAVE-STATISTICS 90 KEL-NA
ASSIGN WAVE-DIRECTION-PROBABILITY 90 1
CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL
CREATE RESPONSE-VARIABLE BIG 'one huge' USER-SPECIFIED ZERO-SPEED 1000 ( 0 0.5 1 0 0 1.0 1E+30 0 0 1.5 2 0 )
CREATE RESPONSE-VARIABLE ALIKE 'all near' USER-SPECIFIED ZERO-SPEED 1000 ( 0 0.5 8E+29 0 0 1.0 8E+29 0 0 1.5 8E+29 0 )
SET PLOT FORMAT POSTSCRIPT
SET PLOT FILE pt_ a
SET DISPLAY DESTINATION FILE
EXIT
CMD
expect_code $? 0 "building the WAMIT model"
cp M.MOD model.MOD
cp M.JNL model.JNL
journal_body M.JNL >journal.before

# 2. Over every direction: 0 has no wave statistics.
refused e1 "CREATE LONG-TERM-FATIGUE ( HEAVE ) * T1" "Cannot calculate long term fatigue"
expect_text e1.txt "Wave statistics have not been assigned to wave direction"
expect_no_text e1.txt "workability"

# 3. Values at 1.0E+30, and identical values whose axis would reach it.
refused d1 "DISPLAY RESPONSE-VARIABLE BIG ( 0 )" \
  "has Y values of 1.0E+30 or more in magnitude, which cannot be drawn."
expect_text d1.txt "Graph number 1 with legend: BIG"
refused d2 "DISPLAY RESPONSE-VARIABLE ALIKE ( 0 )" "The Y axis would run from 4.0E+29 to 1.2E+30"
expect_text d2.txt "An axis that reaches 1.0E+30 in magnitude cannot be drawn."
for d in d1 d2; do
  expect_text $d.txt "No display has been performed."
  expect_no_text $d.txt "VORP ERROR"
done
[ ! -e pt_a.PS ] || fail "a refused display left pt_a.PS"

# 4. Descriptions of 73 to 80 characters: cut to the 72 kept, saying so,
# and the commands go on; the journal replays the text kept.
long="$(printf 'D%.0s' $(seq 1 80))"
kept="${long:0:72}"
cp model.MOD M.MOD
cp model.JNL M.JNL
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >descr.txt 2>&1 <<CMD
CREATE SN-CURVE T9 USER '${long:0:73}' 3 100 7 DEFAULT-TAIL
CREATE RESPONSE-VARIABLE ZZ '$long' GENERAL-COMBINATION ( HEAVE 0 )
CREATE WAVE-SPECTRUM J9 '${long:0:75}' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
SET PRINT DESTINATION SCREEN
PRINT SN-CURVE ( T9 )
EXIT
CMD
expect_code $? 0 "long descriptions"
expect_text descr.txt "Description: ${long:0:73} has been truncated to $kept (72 characters)"
expect_text descr.txt "Description: $long has been truncated to $kept (72 characters)"
expect_no_text descr.txt "truncated to 72 characters"
expect_text descr.txt "SN-curve T9 created"
expect_text descr.txt "T9               ${kept:0:40}"
[ "$(journal_body M.JNL | grep -c "^ *$kept\( \|\$\)")" -eq 3 ] || { fail "the journal does not hold the texts kept"; show M.JNL; }

e2e_end "refusals"
