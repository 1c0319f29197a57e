#!/usr/bin/env bash
# FILE READ in line mode: a formatted results file with one body and a
# scatter diagram goes into a new model; the body, its wave directions and
# the diagram are then offered by the commands that list them, in a later
# run of the program as well. Reading the file a second time adds a second
# single body in the next directory and skips the diagram that exists. A
# diagram whose direction record is missing is read into a model of its
# own, stored for no direction and named at the read's end. One at a
# heading of -90 degrees is assigned to that direction.
set -u
liskavor="$1"
# A preloaded library that fails the writes to one named file (see
# tests/support/failwrite.cpp).
failwrite="${2:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/fileread/g1_uif.py" G1.UIF || { echo "cannot write the fixture"; exit 2; }

printf 'EXIT\n' >exit.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=NEW <exit.cmd >new.txt 2>&1
expect_code $? 0 "new model"

# 1. The read itself.
printf "FILE READ UIF-FORMATTED '' G1\nEXIT\n" >read.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <read.cmd >read.txt 2>&1
expect_code $? 0 "FILE READ"
expect_line read.txt "      Transferring data for body BODY1"
expect_line read.txt "      Transfer of body data completed"
expect_line read.txt "      Current body is now: BODY1"
expect_line read.txt "      Transferring scatter diagrams"
expect_line read.txt "      Total number occurencies in the scatter diagram:       10"
expect_no_text read.txt "ERROR"

# 2. What the model holds, seen by a new run: the current body, the body
# among the data sets, the two wave directions and the diagram.
for list in "SELECT DATA-SET ?" "ASSIGN WAVE-DIRECTION-PROBABILITY ?" "DELETE WAVE-STATISTICS ?"; do
  name="$(echo "$list" | cut -d' ' -f1-2 | tr ' ' _)"
  printf '%s\n' "$list" >"$name.cmd"
  "$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <"$name.cmd" >"$name.txt" 2>&1
done
expect_line SELECT_DATA-SET.txt "      Your Current Body/Data Set is BODY1"
expect_text SELECT_DATA-SET.txt "BODY1    COMMON"
expect_text ASSIGN_WAVE-DIRECTION-PROBABILITY.txt "0.0    90.0"
expect_text DELETE_WAVE-STATISTICS.txt "SCAT1"

# 3. The same file again: a second single body, the diagram skipped.
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <read.cmd >again.txt 2>&1
expect_code $? 0 "second FILE READ"
expect_line again.txt "      Current body is now: BODY2"
expect_text again.txt "Wave statistics SCAT1        already exists"

# 4. A file that is not there is refused and ends the command file.
printf "FILE READ UIF-FORMATTED '' NOFILE\nEXIT\n" >missing.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <missing.cmd >missing.txt 2>&1
expect_code $? 1 "FILE READ of a missing file"
expect_text missing.txt "Cannot open Result Interface File"
expect_text missing.txt "NOFILE.UIF"

# 5. A scratch file that fails is no fault of the results file: the
# refusal says which file failed and why, and does not name G1.UIF. The
# scratch interface file cannot be written (a full disk: its folder is
# named), or cannot be made (its folder is gone: "Cannot open scratch uin
# file").
# (A copy of the model, in a folder of its own: its journal stays apart.)
mkdir scratch && cd scratch || exit 2
cp ../G1.UIF ../M1.MOD .
printf "FILE READ UIF-FORMATTED '' G1\nEXIT\n" >full.cmd
FAILWRITE_NAME='*UIN' LD_PRELOAD="$failwrite" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  "$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <full.cmd >full.txt 2>&1
expect_code $? 1 "FILE READ with a full disk under the scratch file"
expect_text full.txt "File $TMPDIR/"
expect_text full.txt "UIN could not be written:"
expect_text full.txt "No space left on device"
# The scratch file was made: only its write failed, which ends the input.
expect_no_text full.txt "Cannot open scratch uin file"
expect_text full.txt "WRITE FAILURE -- FORCED EXIT OF PROGRAM"
mkdir gone
printf "! rmdir \"\$TMPDIR\"\nFILE READ UIF-FORMATTED '' G1\nEXIT\n" >gone.cmd
TMPDIR="$PWD/gone" "$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <gone.cmd >gone.txt 2>&1
expect_code $? 1 "FILE READ without a folder for the scratch file"
[ ! -e gone ] || fail "the scratch folder was not removed under the session"
expect_text gone.txt "Cannot open scratch uin file"
for f in full.txt gone.txt; do
  expect_no_text "$f" "Cannot open Result Interface File"
  expect_no_text "$f" "G1.UIF"
done
cd "$work" || exit 2

# 6. A scatter diagram whose direction record is missing (result reference
# 999, which no WDRESREF record gives) is read all the same: stored for no
# direction, its text saying so (not direction 0), and named in the
# read's closing message by its line.
python3 "$here/fileread/g1_uif.py" D1.UIF 999 || { echo "cannot write the fixture"; exit 2; }
"$liskavor" -L /PREFIX=./ /NAME=M2 /STATUS=NEW <exit.cmd >new2.txt 2>&1
expect_code $? 0 "new model M2"
cat >nodirection.cmd <<'CMD'
FILE READ UIF-FORMATTED '' D1
SET PRINT FILE nd_ stats
SET PRINT DESTINATION FILE
PRINT WAVE-STATISTICS SCAT1
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M2 /STATUS=OLD <nodirection.cmd >nodirection.txt 2>&1
expect_code $? 0 "FILE READ of a diagram without its direction record"
expect_line nodirection.txt "    * The read stored 1 scatter diagram of the Results Interface File"
expect_line nodirection.txt "      without a wave direction:"
expect_line nodirection.txt "        line 99, WSCATTER 1, 1 (SCAT1): WDRESREF 999 is not in the file"
expect_line nodirection.txt "      Total number occurencies in the scatter diagram:       10"
expect_no_text nodirection.txt "ERROR"
expect_text nd_stats.LIS "Scatter diagram for unknown wave direction"
expect_no_text nd_stats.LIS "direction: "

# 7. A diagram at a heading of -90 degrees goes to the file's direction of
# -90, where the statistics of a long-term response find it.
python3 "$here/fileread/g1_uif.py" N1.UIF 4 -90 || { echo "cannot write the fixture"; exit 2; }
"$liskavor" -L /PREFIX=./ /NAME=M3 /STATUS=NEW <exit.cmd >new3.txt 2>&1
expect_code $? 0 "new model M3"
cat >negative.cmd <<'CMD'
FILE READ UIF-FORMATTED '' N1
ASSIGN WAVE-DIRECTION-PROBABILITY -90 1
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( -90 )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M3 /STATUS=OLD <negative.cmd >negative.txt 2>&1
expect_code $? 0 "a long-term response over a diagram at -90 degrees"
expect_line negative.txt "      Forward speed   0.0000 and wave direction  -90.000"
expect_no_text negative.txt "have not been assigned"

# The models' journals, every session above, replay to the same models.
expect_replay M1
expect_replay M2
expect_replay M3
e2e_end "fileread"
