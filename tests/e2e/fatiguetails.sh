#!/usr/bin/env bash
# An S-N curve whose two tails both lack a fatigue damage formula (the second
# and the third segment both "Arbitrary tail") gives no damage, and a damage
# of 0 in its place would read as no damage at all. Every command that would
# store or print such a damage is refused naming the curve and its tails:
# CREATE and CHANGE LONG-TERM-FATIGUE, PRINT SHORT-TERM-FATIGUE and the
# Weibull PRINT LONG-TERM-FATIGUE. From a pipe the refused line ends the
# session with exit 1; the model prints as before, the journal holds none of
# them, and no damage of 0 is printed anywhere.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --periods 25,16,11,8,6,4 --headings 0,90,180 \
  >/dev/null || { echo "cannot write the WAMIT run"; exit 2; }

"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >build.txt 2>&1 <<'CMD'
FILE READ WAMIT-RESULTS 'run/' ship
ASSIGN WAVE-STATISTICS 0 KEL-NA
ASSIGN WAVE-DIRECTION-PROBABILITY 0 1
CREATE SN-CURVE T2 USER 'two slopes' 3 1.0 7 ARBITRARY-TAIL 5 ARBITRARY-TAIL 8 5
CREATE SN-CURVE S1 USER 'one slope' 3 100 7 ALIGNED-WITH-FIRST
CREATE LONG-TERM-FATIGUE ( HEAVE ) ( 0 ) S1
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( 0 )
CREATE WAVE-SPECTRUM JS1 'sea' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE RESPONSE-SPECTRUM ( HEAVE ) ( 0 ) ( JS1 ) NONE
EXIT
CMD
expect_code $? 0 "building the model"

prints=("OVERVIEW ALL" "LONG-TERM-FATIGUE RAYLEIGH ( HEAVE ) ( 3600 ) FULL")
model_prints ./ M before "${prints[@]}"
journal_body M.JNL | grep -v "^SET PRINT" >journal.before

refusals=(
  "CREATE LONG-TERM-FATIGUE ( PITCH ) ( 0 ) T2"
  "CHANGE LONG-TERM-FATIGUE ( HEAVE ) ( 0 ) T2"
  "PRINT SHORT-TERM-FATIGUE ( 3600 ) ( 1 ) T2"
  "PRINT LONG-TERM-FATIGUE WEIBULL ( HEAVE ) T2 ( 3600 )"
)
n=0
for command in "${refusals[@]}"; do
  n=$((n + 1))
  printf 'SET PRINT FILE %s r%d\nSET PRINT DESTINATION FILE\n%s\nEXIT\n' "''" "$n" "$command" >"r$n.cmd"
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <"r$n.cmd" >"r$n.txt" 2>&1
  code=$?
  expect_code "$code" 1 "$command"
  expect_text "r$n.txt" "S-N curve T2 has tail options without a fatigue damage formula:"
  expect_text "r$n.txt" "Arbitrary tail (second segment) and Arbitrary tail (third segment)."
  expect_no_text "r$n.txt" "0.000E+00"
  [ ! -s "r$n.LIS" ] || { fail "$command left a print in r$n.LIS"; show "r$n.LIS"; }
done

journal_body M.JNL | grep -v "^SET PRINT" >journal.after
diff -u journal.before journal.after >journal.diff || { fail "the journal took a refused command:"; show journal.diff; }
model_prints ./ M after "${prints[@]}"
diff -u before.masked after.masked >model.diff || { fail "the model prints otherwise after the refusals:"; show model.diff; }
grep -q "S1" after.masked || { fail "the fatigue made over S1 is not printed"; show after.masked; }

e2e_end "fatiguetails"
