#!/usr/bin/env bash
# What FILE READ brings is offered by the lists of the same session at
# once, as a new run of the program offers it: lists filled before the
# read (the wave statistics through DELETE, the wave directions through a
# listing) and the option of a scatter diagram, which a model without
# diagrams does not offer until the read brings one. A journal of a read
# and of the commands of a later run replays as one session.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/fileread/g1_uif.py" G1.UIF || { echo "cannot write the fixture"; exit 2; }

# Before the read: no scatter diagram left, and the lists of wave
# statistics and directions filled (empty).
cat >before.cmd <<'CMD'
DELETE WAVE-STATISTICS KEL-NA
DELETE WAVE-STATISTICS KEL-WW
ASSIGN WAVE-DIRECTION-PROBABILITY ?
..
FILE READ UIF-FORMATTED '' G1
CMD
# After it: the diagram, the body and its directions in use.
cat >after.cmd <<'CMD'
DELETE WAVE-STATISTICS ?
..
SELECT DATA-SET ?
..
ASSIGN WAVE-DIRECTION-PROBABILITY ?
..
CREATE WAVE-SPECTRUM W 'from scatter' GENERAL-GAMMA SCATTER-DIAGRAM SCAT1 5 4
ASSIGN WAVE-STATISTICS 90 SCAT1
ASSIGN WAVE-DIRECTION-PROBABILITY 90 1
CMD

for name in ONE TWO; do
  printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=$name /STATUS=NEW >new_$name.txt 2>&1
  expect_code $? 0 "new model $name"
done

# 1. All in one session.
cat before.cmd after.cmd >one.cmd
echo EXIT >>one.cmd
"$liskavor" -L /PREFIX=./ /NAME=ONE /STATUS=OLD <one.cmd >one.txt 2>&1
expect_code $? 0 "the read and its use in one session"
expect_no_text one.txt "does not match"
expect_no_text one.txt "Input file error"
expect_text one.txt "SCAT1"
expect_text one.txt "BODY1    COMMON"
expect_text one.txt "0.0    90.0"
expect_text one.txt "The spectra are named from W1"

# 2. The same in two sessions, whose journal replays as one.
{ cat before.cmd; echo EXIT; } >two_a.cmd
{ cat after.cmd; echo EXIT; } >two_b.cmd
"$liskavor" -L /PREFIX=./ /NAME=TWO /STATUS=OLD <two_a.cmd >two_a.txt 2>&1
expect_code $? 0 "the read"
"$liskavor" -L /PREFIX=./ /NAME=TWO /STATUS=OLD <two_b.cmd >two_b.txt 2>&1
expect_code $? 0 "its use in a later session"
if [ "$(journal_body ONE.JNL)" != "$(journal_body TWO.JNL)" ]; then
  fail "one session and two journal differently"
  diff <(journal_body ONE.JNL) <(journal_body TWO.JNL)
fi
expect_replay TWO "DATA-SET" "OVERVIEW ALL" "WAVE-STATISTICS ( SCAT1 )"

e2e_end "lists after FILE READ"
