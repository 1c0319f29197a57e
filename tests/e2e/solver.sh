#!/usr/bin/env bash
# RUN EQUATION-SOLVER on a body read from a WAMIT run, which brings no body
# mass and no restoring matrix: from piped input the run is refused with
# exit 1, names the matrix and how to give it, is not journalled and leaves
# the motions as read. Given the two matrices element by element with
# CHANGE MATRIX (which makes a matrix the body does not have yet), the same
# run is taken and the session replays from its journal.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --regular-mass >/dev/null ||
  { echo "cannot write the fixture"; exit 2; }

session() { "$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD >"$1.txt" 2>&1; }
# The heave table of a PRINT RESPONSE-VARIABLE session's output.
heave_table() { sed -n '/^HEAVE /,/^$/p' "$1"; }

printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"
printf "FILE READ WAMIT-RESULTS 'run/' ship\nEXIT\n" | session read
expect_code $? 0 "FILE READ of a WAMIT run"
printf 'PRINT RESPONSE-VARIABLE ( HEAVE ) 90.0\nEXIT\n' | session before
heave_table before.txt >before.table
[ -s before.table ] || { fail "no heave table printed"; show before.txt; }
journal_body M1.JNL >read.body

# 1. Without body mass: refused, nothing changed, nothing journalled.
printf 'RUN EQUATION-SOLVER 90.0 ORIGINAL-FREQUENCIES\nEXIT\n' | session refused
expect_code $? 1 "the solver without body mass"
expect_text refused.txt "** Body BODY1 has no body mass matrix,"
expect_text refused.txt "CHANGE MATRIX BODY-MATRIX ij value (ij from 11 to 66)."
expect_text refused.txt "The equation solver is terminated"
expect_no_text refused.txt "The motions are solved"
journal_body M1.JNL | cmp -s read.body - || fail "the refused run is journalled"
[ -e M1.MOD-rollback ] && fail "a rollback file is left"
printf 'PRINT RESPONSE-VARIABLE ( HEAVE ) 90.0\nEXIT\n' | session after
heave_table after.txt >after.table
cmp -s before.table after.table || { fail "the motions changed"; show after.table; }

# 2. With body mass but neither restoring nor anchoring: refused likewise.
{
  for e in 11 22 33 44 55 66; do echo "CHANGE MATRIX BODY-MATRIX $e 1000.0"; done
  echo "EXIT"
} | session mass
expect_code $? 0 "CHANGE MATRIX BODY-MATRIX"
expect_text mass.txt "Body mass matrix created: its other elements are 0."
expect_no_text mass.txt "contains INT data"
expect_no_text mass.txt "does not exist"
printf 'RUN EQUATION-SOLVER 90.0 ORIGINAL-FREQUENCIES\nEXIT\n' | session norestoring
expect_code $? 1 "the solver without restoring"
expect_text norestoring.txt "** Body BODY1 has neither a restoring nor an anchoring matrix,"
expect_text norestoring.txt "CHANGE MATRIX RESTORING ij value (ij from 11 to 66)."

# 3. With both, the run is taken and replaces the motions.
{
  for e in 11 22 33 44 55 66; do echo "CHANGE MATRIX RESTORING $e 5000.0"; done
  echo "RUN EQUATION-SOLVER 90.0 ORIGINAL-FREQUENCIES"
  echo "PRINT RESPONSE-VARIABLE ( HEAVE ) 90.0"
  echo "EXIT"
} | session solved
expect_code $? 0 "the solver with body mass and restoring"
expect_text solved.txt "The motions are solved for Froude number 0.0"
expect_no_text solved.txt "contains INT data"
heave_table solved.txt >solved.table
cmp -s before.table solved.table && fail "the solved motions are those read"

expect_replay M1 "RESPONSE-VARIABLE ( HEAVE ) 90.0" "MATRIX BODY-MASS" "MATRIX RESTORING"
e2e_end "solver"
