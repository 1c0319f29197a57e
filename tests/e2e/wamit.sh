#!/usr/bin/env bash
# FILE READ of a WAMIT run in line mode: a synthetic run (geometry, added
# mass and damping beginning with the zero- and infinite-frequency lines,
# forces, motions, panel and field-point pressures, velocities and drift)
# becomes the model's body; a new run of the program then finds the body
# and its wave directions. A run without force or motion files is refused
# and ends the command file.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --limits --limit-lines 1 >/dev/null ||
  { echo "cannot write the fixture"; exit 2; }

printf 'EXIT\n' >exit.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=NEW <exit.cmd >new.txt 2>&1
expect_code $? 0 "new model"

# 1. The read itself.
printf "FILE READ WAMIT-RESULTS 'run/' ship\nEXIT\n" >read.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <read.cmd >read.txt 2>&1
expect_code $? 0 "FILE READ of a WAMIT run"
expect_line read.txt "      Gravity and characteristic length read from WAMIT files."
expect_line read.txt "      2 lines with period 0 or -1 (infinite or zero frequency) skipped in"
expect_line read.txt "      Current body is now: BODY1"
expect_line read.txt "        Fluid velocities: read"
expect_no_text read.txt "ERROR"
expect_no_text read.txt "aborted"

# 2. What the model holds, seen by a new run: the body and the two wave
# directions.
for list in "SELECT DATA-SET ?" "ASSIGN WAVE-DIRECTION-PROBABILITY ?"; do
  name="$(echo "$list" | cut -d' ' -f1-2 | tr ' ' _)"
  printf '%s\n' "$list" >"$name.cmd"
  "$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <"$name.cmd" >"$name.txt" 2>&1
done
expect_line SELECT_DATA-SET.txt "      Your Current Body/Data Set is BODY1"
expect_text ASSIGN_WAVE-DIRECTION-PROBABILITY.txt "0.0    90.0"

# 3. A run with neither forces nor motions is refused.
printf "FILE READ WAMIT-RESULTS 'run/' nothing\nEXIT\n" >missing.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <missing.cmd >missing.txt 2>&1
expect_code $? 1 "FILE READ of a missing WAMIT run"
expect_text missing.txt "Error locating WAMIT results file:"
expect_text missing.txt "run/nothing.4"


# The model's journal, every session above, replays to the same model.
expect_replay M1
e2e_end "wamit"
