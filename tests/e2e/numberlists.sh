#!/usr/bin/env bash
# A heading typed at the one-choice direction lists of ASSIGN
# WAVE-STATISTICS and ASSIGN WAVE-DIRECTION-PROBABILITY, on a run with the
# headings 0, 10, ..., 180 of a ship or an FPSO: a number names the heading
# of that value however it is written (10 and 10.0 are heading 10.0, which
# the journal records), and a number that only begins a heading's text
# names none (5 is not 50.0, 18 is not 180.0): from piped input it is
# refused with exit 1 and the model keeps what it had. The statistics
# assigned by typing 10 are those of heading 10, and the journal replays.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run fpso --periods 25,20,16,13,11,9,7,5,4 \
  --headings "$(seq -s, 0 10 180)" --files GDF,1,3,4 >/dev/null || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"
cat >build.cmd <<'CMD'
FILE READ WAMIT-RESULTS 'run/' fpso
CREATE WAVE-STATISTICS OCC 'occurrences' SCATTER-DIAGRAM OCCURENCE ( 2 7 750 8 10 250 )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <build.cmd >build.txt 2>&1
expect_code $? 0 "the model's run and statistics"
journal_body M.JNL >built.body

# typed | exit code | what the journal records (none: refused)
cases=("5|1|" "18|1|" "10|0|10.0" "10.0|0|10.0" "10.00|0|10.0")
for entry in "${cases[@]}"; do
  IFS='|' read -r typed code recorded <<<"$entry"
  for command in "ASSIGN WAVE-STATISTICS $typed OCC" "ASSIGN WAVE-DIRECTION-PROBABILITY $typed 1.0"; do
    dir="case_$(echo "$command" | cut -d' ' -f2)_$typed"
    mkdir -p "$dir" && cp M.MOD M.JNL "$dir/"
    printf '%s\nEXIT\n' "$command" | "$liskavor" -L /PREFIX="./$dir/" /NAME=M /STATUS=OLD >"$dir/out.txt" 2>&1
    expect_code $? "$code" "$command"
    if [ -z "$recorded" ]; then
      expect_text "$dir/out.txt" "Input: $typed does not match alternative list"
      journal_body "$dir/M.JNL" | cmp -s built.body - || fail "$command: the refused command is journalled"
    else
      expect_no_text "$dir/out.txt" "Ambiguous input"
      want="${command/ $typed / $recorded }"
      [ "$(journal_body "$dir/M.JNL" | tail -n 1)" = "$want" ] ||
        { fail "$command: journalled as '$(journal_body "$dir/M.JNL" | tail -n 1)', expected '$want'"; }
    fi
  done
done

# The same typed in a command file given at start.
printf 'ASSIGN WAVE-STATISTICS 10 OCC\nASSIGN WAVE-DIRECTION-PROBABILITY 10 1.0\n' >assign.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE=assign.cmd /FORCED-EXIT=ON </dev/null >assign.txt 2>&1
expect_code $? 0 "the command file"
journal_body M.JNL | tail -n 2 >assigned.tail
printf 'ASSIGN WAVE-STATISTICS 10.0 OCC\nASSIGN WAVE-DIRECTION-PROBABILITY 10.0 1.0\n' | cmp -s - assigned.tail ||
  { fail "the command file is journalled otherwise"; show assigned.tail; }

# Heading 10 has the statistics: its long-term response is made for it.
cat >ltr.cmd <<'CMD'
ASSIGN WAVE-SPECTRUM-SHAPE OCC PIERSON-MOSKOWITZ ALL
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( 10 )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <ltr.cmd >ltr.txt 2>&1
expect_code $? 0 "the long-term response at heading 10"
expect_text ltr.txt "Establishing environmental data for  1 wave directions"
expect_text ltr.txt "Forward speed   0.0000 and wave direction   10.000"

replay_prints=("LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )")
expect_replay M

e2e_end "numbers typed at lists of numbers"
