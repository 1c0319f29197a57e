#!/usr/bin/env bash
# Lines typed into the main window's command field are a person's input,
# however the program was started (here with standard input from
# /dev/null, as a desktop starts it): a refused line is reported and the
# session goes on. A word that matches no command, an "@" request for a
# file that does not exist, whose line also holds a DEFINE, and a command
# file whose first line is refused: none ends the session, no DEFINE of
# theirs runs, and the command typed next is taken; EXIT then ends the
# session with exit 0.
# Usage: commandfield.sh LISKAVOR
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

printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=W /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"
rm -f W.JNL
printf 'PRINT NOSUCHTHING\nDEFINE FREQUENCY-RANGE 0.0077 2.5\n' >typo.cmd

"$liskavor" /PREFIX=./ /NAME=W /STATUS=OLD </dev/null >run.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
main_window_ready || { fail "no main window"; show run.txt; }
read -r tx ty _ <<<"$(widget 'Toggle command input mode')"
xdotool mousemove "$tx" "$ty" click 1
field_shown() { awk -F'\t' '$3 == "input" && $9 == "1" { found = 1 } END { exit !found }' dump.txt; }
wait_for field_shown || { fail "no command field after the toggle"; show run.txt; }
read -r fx fy _ <<<"$(awk -F'\t' '$3 == "input" && $9 == "1" { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' dump.txt)"

# Whether the session said TEXT (in a box or the message area): its
# message log holds every message.
said() { cat ./*.MLG 2>/dev/null | grep -qF "$1"; }
# typed LINE: LINE typed into the command field and entered, once the
# boxes of what was typed before are answered.
no_box() { [ -z "$(boxes_shown)" ]; }
typed() {
  wait_for no_box || fail "a message box stays open"
  xdotool mousemove "$fx" "$fy" click 1
  wait_until 10 keyboard_here
  xdotool type --delay 20 "$1"
  xdotool key Return
}

typed "NO-SUCH-COMMAND"
wait_for said "Input: NO-SUCH-COMMAND does not match alternative list" ||
  fail "no message for the word that matches no command"
typed "@missing DEFINE FREQUENCY-RANGE 0.0099 2.5"
wait_for said "Cannot open file: missing.JNL" || fail "no message for the missing file"
ended && fail "a refused line in the command field ended the session"
typed "@typo.cmd"
wait_for said "Line 1 of typo.cmd was refused: the rest of the command input file is not run." ||
  fail "no message naming the refused line of the command file"
ended && fail "a refused line of a command file run from the command field ended the session"
typed "DEFINE FREQUENCY-RANGE 0.0031 2.5"
defined() { grep -q '^DEFINE' W.JNL 2>/dev/null; }
wait_for defined || { fail "the command typed after the refusals was not taken"; show run.txt; }
typed "EXIT"
wait_for ended || { fail "EXIT did not end the session"; kill "$pid"; }
wait "$pid"
expect_code $? 0 "EXIT after refused lines in the command field"
wait
[ "$(journal_body W.JNL)" = "DEFINE FREQUENCY-RANGE 0.0031 2.5" ] ||
  { fail "the journal holds other commands than the one taken"; show W.JNL; }

e2e_end "command field"
