#!/usr/bin/env bash
# A heading typed at the one-choice direction lists of ASSIGN
# WAVE-STATISTICS and ASSIGN WAVE-DIRECTION-PROBABILITY, on a run with the
# headings 0, 10, ..., 180 of a ship or an FPSO: a number names the heading
# of that value however it is written (10 and 10.0 are heading 10.0, which
# the journal records), and a number that only begins a heading's text
# names none (5 is not 50.0, 18 is not 180.0): from piped input it is
# refused with exit 1 and the model keeps what it had. The statistics
# assigned by typing 10 are those of heading 10, and the journal replays.
# A matrix's frequency and a heading typed to other decimals than listed
# name the alternative equal to them at the fewer decimals of the two.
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

# on_copy NAME DIR COMMAND: COMMAND, then EXIT, on a copy of model NAME and
# its journal in folder DIR (the output in DIR/out.txt); its exit code.
on_copy() {
  mkdir -p "$2" && cp "$1.MOD" "$1.JNL" "$2/"
  printf '%s\nEXIT\n' "$3" | "$liskavor" -L /PREFIX="./$2/" /NAME="$1" /STATUS=OLD >"$2/out.txt" 2>&1
}

# typed | exit code | what the journal records (none: refused)
cases=("5|1|" "18|1|" "10|0|10.0" "10.0|0|10.0" "10.00|0|10.0")
for entry in "${cases[@]}"; do
  IFS='|' read -r typed code recorded <<<"$entry"
  for command in "ASSIGN WAVE-STATISTICS $typed OCC" "ASSIGN WAVE-DIRECTION-PROBABILITY $typed 1.0"; do
    dir="case_$(echo "$command" | cut -d' ' -f2)_$typed"
    on_copy M "$dir" "$command"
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

# Numbers at their precision. A run with the periods 25, 16, 15.32, 10, 5,
# 1.5 and 1.05 s lists the frequencies 2 pi / T as 0.251327, 0.392699,
# 0.41013, 0.628319, 1.25664, 4.18879 and 5.98399. A frequency typed to
# fewer or more decimals names the one frequency equal to it at the fewer
# decimals of the two (0.41 is 0.41013, 5.983986 the stored 2 pi / 1.05),
# and the journal records the listed frequency; 0.4 is both 0.392699 and
# 0.41013 and is refused naming them, 0.5 is none. The matrix printed is
# that of the period: its frequency is shown at three decimals.
python3 "$here/../../app/import/tests/data/wamit_set.py" prec fpso --periods 25,16,15.32,10,5,1.5,1.05 \
  --headings 0,90 --files GDF,1,3,4 >/dev/null || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=F /STATUS=NEW >newf.txt 2>&1
printf "FILE READ WAMIT-RESULTS 'prec/' fpso\nEXIT\n" | "$liskavor" -L /PREFIX=./ /NAME=F /STATUS=OLD >buildf.txt 2>&1
expect_code $? 0 "the run of the frequencies"
journal_body F.JNL >builtf.body
# typed | exit code | the frequency journalled, or the refusal | the frequency printed
cases=("0.41|0|0.41013|0.410" "4.1888|0|4.18879|4.189" "5.983986|0|5.98399|5.984"
  "0.4|1|Ambiguous input: 0.4 (0.392699, 0.41013)|" "0.5|1|Input: 0.5 does not match alternative list|")
for entry in "${cases[@]}"; do
  IFS='|' read -r typed code recorded printed <<<"$entry"
  dir="matrix_$typed"
  on_copy F "$dir" "PRINT MATRIX ADDED-MASS FULL-MATRIX $typed"
  expect_code $? "$code" "the frequency $typed"
  if [ -z "$printed" ]; then
    expect_text "$dir/out.txt" "$recorded"
    journal_body "$dir/F.JNL" | cmp -s builtf.body - || fail "the frequency $typed: the refused command is journalled"
  else
    expect_text "$dir/out.txt" "Matrix given for frequency:   $printed"
    [ "$(journal_body "$dir/F.JNL" | tail -n 1)" = "PRINT MATRIX ADDED-MASS FULL-MATRIX $recorded" ] ||
      fail "the frequency $typed: journalled as '$(journal_body "$dir/F.JNL" | tail -n 1)'"
  fi
done
# A heading typed to more decimals at the multiple-choice list of headings
# is journalled as the heading listed, a heading of equal value as typed;
# the journal replays.
printf 'PRINT RESPONSE-VARIABLE ( HEAVE ) ( 89.96 0 )\nEXIT\n' |
  "$liskavor" -L /PREFIX=./ /NAME=F /STATUS=OLD >headings.txt 2>&1
expect_code $? 0 "headings typed at their precision"
expect_text F.JNL ") ( INCLUDE 90.0"
replay_prints=("RESPONSE-VARIABLE ( HEAVE ) ( 0 90 )")
expect_replay F

e2e_end "numbers typed at lists of numbers"
