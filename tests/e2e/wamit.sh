#!/usr/bin/env bash
# FILE READ of a WAMIT run in line mode: a synthetic run (geometry, added
# mass and damping beginning with the zero- and infinite-frequency lines,
# forces, motions, panel and field-point pressures, velocities and drift)
# becomes the model's body; a new run of the program then finds the body
# and its wave directions. A run without force or motion files is refused
# and ends the command file, as is a run whose motion file was cut short.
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

# 4. A results file cut short (a copy interrupted inside a number of the
# motion file's last line) is refused whole from piped input: exit 1, the
# model holds what it held (its size, its prints, as a copy that never met
# the read) and the journal has nothing of the command. (Copies of the
# model, in folders of their own.)
mkdir -p refused/kept && cd refused || exit 2
cp ../M1.MOD ../M1.JNL . && cp ../M1.MOD ../M1.JNL kept/ && cp -r ../run cut
python3 - <<'PY' || exit 2
text = open("cut/ship.4").read()
open("cut/ship.4", "w").write(text[:-5])
PY
journal_before="$(journal_body M1.JNL)"
size_before=$(stat -c %s M1.MOD)
printf "FILE READ WAMIT-RESULTS 'cut/' ship\nEXIT\n" >cut.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <cut.cmd >cut.txt 2>&1
expect_code $? 1 "FILE READ of a motion file cut short"
expect_text cut.txt "The WAMIT file ends inside its last line, line 36:"
expect_text cut.txt "cut/ship.4"
expect_no_text cut.txt "Transfer of body data completed"
[ "$(journal_body M1.JNL)" = "$journal_before" ] || fail "the refused read is in the journal"
[ "$(stat -c %s M1.MOD)" -eq "$size_before" ] || fail "the refused read changed the model's size"
model_prints ./ M1 refused "${replay_prints[@]}"
model_prints ./kept/ M1 kept "${replay_prints[@]}"
diff -u kept.masked refused.masked >prints.diff || { fail "the refused read changed the model"; show prints.diff; }
cd "$work" || exit 2

# The model's journal, every session above, replays to the same model.
expect_replay M1
e2e_end "wamit"
