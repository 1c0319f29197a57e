#!/usr/bin/env bash
# FILE READs refused in the main window's command field leave the session on
# the data set it had: on a model W that holds the body of a WAMIT run and
# a wave spectrum, a WAMIT run that is not there, one whose field pressures
# cannot fit (refused at the first pass over its .6 file), an interface file
# that is not there and one with a line that is no record are refused, each
# leaving W.MOD and W.JNL as they were, and each followed by PRINT MATRIX
# and PRINT DATA-SET; then CREATE SHORT-TERM-RESPONSE and PRINT OVERVIEW
# ALL. The list file of these prints is the one the same commands give in
# line mode on the model without the refused reads, and the short-term
# response is journalled.
# Usage: dataset.sh LISKAVOR
set -u
liskavor="$1"
if [ -z "${WINDOWED_INNER:-}" ]; then
  export WINDOWED_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
windowed_begin
python3 "$here/../../app/import/tests/data/wamit_set.py" run ship >/dev/null || { echo "cannot write the fixture"; exit 2; }
python3 "$here/../e2e/rollback/refusals.py" . || { echo "cannot write the refused files"; exit 2; }

uses=("PRINT MATRIX ADDED-MASS SINGLE-ELEMENT 33" "PRINT DATA-SET")
refused=("FILE READ WAMIT-RESULTS './nosuch/' x" "FILE READ WAMIT-RESULTS 'full/' box"
  "FILE READ UIF-FORMATTED '' NOSUCH" "FILE READ UIF-FORMATTED '' GARBLED")
created="CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE ) ( ONLY 0.0 ) JS 1 1 NONE"
last=("$created" "PRINT OVERVIEW ALL")
printf "FILE READ WAMIT-RESULTS 'run/' ship\nCREATE WAVE-SPECTRUM JS1 ' ' PIERSON-MOSKOWITZ SINGLE 3 8\nEXIT\n" |
  "$liskavor" -L /PREFIX=./ /NAME=W /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "the model"

# The reference: the same commands in line mode, without the refused reads.
mkdir ref
cp W.MOD W.JNL ref/
{
  printf "SET PRINT FILE '' pr\nSET PRINT DESTINATION FILE\n"
  for _ in "${refused[@]}"; do printf '%s\n' "${uses[@]}"; done
  printf '%s\n' "${last[@]}" EXIT
} | (cd ref && "$liskavor" -L /PREFIX=./ /NAME=W /STATUS=OLD >ref.txt 2>&1)
expect_code $? 0 "the reference in line mode"
expect_no_text ref/ref.txt "does not exist"
expect_text ref/pr.LIS "Added mass matrix"
expect_text ref/pr.LIS "Current data set is : BODY1"

"$liskavor" /PREFIX=./ /NAME=W /STATUS=OLD >run.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
main_window_ready || fail "no main window"
command_mode
command_line "SET PRINT FILE '' pr"
command_line "SET PRINT DESTINATION FILE"
for line in "${refused[@]}"; do
  cp W.MOD before.MOD
  cp W.JNL before.JNL
  command_line "$line"
  cmp -s W.MOD before.MOD || fail "after $line W.MOD is not as it was"
  cmp -s W.JNL before.JNL || fail "after $line W.JNL is not as it was"
  [ -e W.MOD-rollback ] && fail "after $line a rollback file is left"
  for use in "${uses[@]}"; do command_line "$use"; done
done
for use in "${last[@]}"; do command_line "$use"; done
command_exit "$pid"
wait

journalled "$created" || { fail "not journalled: $created"; show W.JNL; }
expect_no_text W.JNL "nosuch"
# The prints, the model's path and the dates aside.
listing() { grep -v 'Model file' "$1" | mask; }
if ! diff <(listing ref/pr.LIS) <(listing pr.LIS) >prints.diff; then
  fail "the prints after the refused reads differ from those without them"
  show prints.diff
fi
e2e_end "windowed data set"
