#!/usr/bin/env bash
# SIGTERM and SIGHUP (a logout, a shutdown) end a windowed session as they
# end one in line mode, and so does SIGINT (Ctrl-C in the terminal that
# started it): the model and the journal are closed ("%% Closed" ends the
# journal, no rollback file is left, the next open finds nothing to
# complain of), "Session ended by signal N" is said, and the exit code is
# 1. On Xvfb, driven by xdotool:
#  1. SIGTERM while the program waits, after a command done through its
#     dialog: the command stays; a SIGINT before it, which the program was
#     started with ignored (a background job of this script), stays
#     ignored; SIGINT, not ignored, while the program waits after a command
#     typed in the command field: the command stays;
#  2. SIGHUP while a message box of a dialog waits for its answer (Hs
#     "abc"), and SIGTERM while the tool bar's file chooser waits: the box
#     or chooser gives up and the session ends;
#  3. SIGTERM sent by the "!" line of a command file run from the command
#     field: the command in progress ends, the file's next line is not
#     run;
#  4. SIGTERM while the start-up dialog waits: the session ends before any
#     model is opened;
#  5. SIGINT while a command file run from the command field reads a large
#     WAMIT run, and SIGINT, SIGTERM and SIGHUP over and over until the
#     program has ended: the read, which does not stop for an interrupt,
#     completes and is in the model and the journal whole, the file's next
#     line is not run, the first signal is the one named.
# Usage: signal.sh LISKAVOR
set -u
liskavor="$1"

if [ -z "${WINDOWED_INNER:-}" ]; then
  export WINDOWED_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
dialog_session_begin

# closed_by NUMBER WHAT: the session $pid, sent signal NUMBER, ends by it as
# line mode ends: exit 1, the journal closed, the next open clean (its
# PRINT DATA-SET in reopen.txt).
closed_by() {
  if ! wait_for ended; then
    fail "$2: the session does not end after signal $1"
    kill -9 "$pid"
  fi
  wait "$pid"
  expect_code $? 1 "$2"
  expect_text run.txt "Session ended by signal $1: the model file and the journal are closed."
  trailer_ok "$journal" || { fail "$2: the journal is not closed"; tail -5 "$journal" | show /dev/stdin; }
  [ -e W.MOD-rollback ] && fail "$2: a rollback file is left"
  printf 'PRINT DATA-SET\nEXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=W /STATUS=OLD >reopen.txt 2>&1
  expect_code $? 0 "$2: the next open"
  expect_no_text reopen.txt "NOT BEEN CLOSED"
  expect_no_text reopen.txt "undone"
}
# ended_by SIGNAL NUMBER WHAT: SIGNAL sent to the session $pid ends it
# (closed_by).
ended_by() {
  kill -"$1" "$pid"
  closed_by "$2" "$3"
}

# This script's background jobs start with SIGINT ignored (no job
# control), as those of any script do; this starter gives the program
# SIGINT as a terminal gives it to a program started there.
liskavor_bin="$liskavor"
printf '#!/bin/sh\nexec env --default-signal=INT "%s" "$@"\n' "$liskavor_bin" >interruptible
chmod +x interruptible

# 1. Waiting, after Define > Frequency Range; an ignored SIGINT first.
dialog_session_start
kill -INT "$pid"
fill_frequency_range
ok_journals "DEFINE FREQUENCY-RANGE 0.2 1.5"
ended_by TERM 15 "SIGTERM while waiting"
journalled "DEFINE FREQUENCY-RANGE 0.2 1.5" || fail "the command before SIGTERM is lost"
liskavor="$PWD/interruptible"
dialog_session_start
command_mode
command_line "DEFINE FREQUENCY-RANGE 0.25 1.6"
wait_for journalled "DEFINE FREQUENCY-RANGE 0.25 1.6" || fail "the command field's command is not journalled"
ended_by INT 2 "SIGINT while waiting"
journalled "DEFINE FREQUENCY-RANGE 0.25 1.6" || fail "the command before SIGINT is lost"
liskavor="$liskavor_bin"

# 2. A box waits for its answer.
dialog_session_start
open_dialog 3 10 "Create Wave Spectrum"
fill "Name" "JS2"
fill "Hs" "abc"
xdotool key Return
wait_for box_open || fail "no box for Hs abc"
ended_by HUP 1 "SIGHUP while a box waits"
expect_no_text "$journal" "JS2"
dialog_session_start
read -r ax ay _ <<<"$(widget 'Read command input file')"
xdotool mousemove "$ax" "$ay" click 1
wait_for chooser_any || fail "no chooser from '@'"
ended_by TERM 15 "SIGTERM while a chooser waits"

# run_file NAME: "@NAME" typed in the command field of a new session; the
# boxes it shows ("Reading from file: NAME.JNL" first) are answered by
# $answerer.
run_file() {
  dialog_session_start
  command_mode
  answer_boxes "$pid" &
  answerer=$!
  xdotool mousemove "$fx" "$fy" click 1
  wait_until 10 keyboard_here
  xdotool type --delay 10 "@$1"
  wait_for command_shows "@$1" || fail "'@$1' did not reach the command field"
  xdotool key Return
}

# 3. A command file's "!" line signals the program that reads it.
printf '! kill -TERM $PPID\nDEFINE FREQUENCY-RANGE 0.3 1.7\n' >sig.JNL
run_file sig
closed_by 15 "SIGTERM from a command file"
wait "$answerer"
expect_no_text "$journal" "0.3 1.7"

# 4. The start-up dialog waits: nothing is opened or made.
ls -A >before.txt
rm -f dump.txt
"$liskavor" /PREFIX=./ >run.txt 2>&1 &
pid=$!
wait_for grep -q 'Cancel' dump.txt 2>/dev/null || fail "no start-up dialog"
kill -TERM "$pid"
wait_for ended || { fail "the start-up dialog does not end after SIGTERM"; kill -9 "$pid"; }
wait "$pid"
expect_code $? 1 "SIGTERM in the start-up dialog"
expect_text run.txt "Session ended by signal 15"
# Besides what this script and the message log write, the folder holds
# what it held.
listed() { grep -vx -e dump.txt -e run.txt -e before.txt -e after.txt -e 'LISKAVOR\.MLG.*' "$1"; }
ls -A >after.txt
[ "$(listed before.txt)" = "$(listed after.txt)" ] ||
  { fail "SIGTERM in the start-up dialog made files"; diff before.txt after.txt | show /dev/stdin; }

# 5. Inside a long command: FILE READ of a WAMIT run of 360 headings and 20
# field points, from a command file run in the command field. The rollback
# file is there while the read's transaction is open.
python3 "$here/../../app/import/tests/data/wamit_set.py" big box --nperiods 1 --nheadings 360 --points 20 \
  --files GDF,3,6,fpt >/dev/null || { echo "cannot write the large run"; exit 2; }
printf "FILE READ WAMIT-RESULTS 'big/' box\nDEFINE FREQUENCY-RANGE 0.3 1.7\n" >big.JNL
liskavor="$PWD/interruptible"
run_file big
wait_for test -e W.MOD-rollback || fail "the FILE READ did not begin"
kill -INT "$pid"
# More ending signals while the read goes on and the session closes.
(
  while kill -0 "$pid" 2>/dev/null; do
    for s in INT TERM HUP; do kill -"$s" "$pid" 2>/dev/null; sleep 0.02; done
  done
) &
storm=$!
closed_by 2 "SIGINT inside FILE READ"
wait "$storm" "$answerer"
expect_no_text "$journal" "0.3 1.7"
# FILE READ does not stop for an interrupt: the signal that came while it
# ran lets it complete, and it is in the model and the journal whole.
journalled "FILE READ WAMIT-RESULTS 'big/' box" || fail "the FILE READ under way at SIGINT is not journalled"
expect_text reopen.txt "Current data set is : BODY1"
liskavor="$liskavor_bin"
e2e_end "windowed signals"
