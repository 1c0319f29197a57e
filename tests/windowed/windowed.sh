#!/usr/bin/env bash
# The windowed program on Xvfb, driven by xdotool:
#  1. a command file run at start with a forced exit (model in a folder
#     whose name holds a blank and "!"): exit 0, the journal with its "%%"
#     header, the file's commands and its trailer;
#  2. a command file with a refused line: its error box is answered, exit 1,
#     also without a forced exit;
#  3. a click on "Toggle command input mode", EXIT and Return typed in the
#     command field: exit 0, the journal's trailer; the field is
#     trunc(line height x factor + 9) pixels high in the dumped units;
#  4. without STATUS the start-up dialog, titled with the program title:
#     Cancel ends with 0 and no journal, and so does Escape; OK with a
#     typed status opens the model;
#  5. Xvfb killed under the running program: exit 1 with the journal's
#     trailer, and the model opens again;
#  6. the journals with commands in them (W1's, W2's) replay in line mode
#     into models that print the same.
# Usage: windowed.sh LISKAVOR
set -u
liskavor="$1"

# The run stops its own X server on purpose: the checks' verdict comes
# back through a file.
if [ -z "${WINDOWED_INNER:-}" ]; then
  export WINDOWED_INNER=1
  WINDOWED_VERDICT="$(mktemp)"
  export WINDOWED_VERDICT
  bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
  verdict="$(cat "$WINDOWED_VERDICT")"
  rm -f "$WINDOWED_VERDICT"
  [ "$verdict" = 0 ]
  exit
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
windowed_begin

# 1. A command file and a forced exit.
# A prefix holds at most 32 characters: the folder is named relatively.
dir="mod els!"
mkdir -p "$dir"
printf 'DEFINE FREQUENCY-RANGE 0.2 1.5\nSELECT DATA-SET COMMON\n' >"$dir/run 1.cmd"
"$liskavor" "/PREFIX=$dir/" /NAME=W1 /STATUS=NEW "/COMMAND-FILE=$dir/run 1.cmd" /FORCED-EXIT=ON \
  >out1.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
wait "$pid"
expect_code $? 0 "command file and forced exit"
wait
[ -f "$dir/W1.JNL" ] || { fail "no journal in '$dir'"; show out1.txt; }
if [ -f "$dir/W1.JNL" ]; then
  head -1 "$dir/W1.JNL" | grep -q '^%%' || fail "journal without its header"
  expect_text "$dir/W1.JNL" "DEFINE FREQUENCY-RANGE 0.2 1.5"
  trailer_ok "$dir/W1.JNL" || { fail "journal without its trailer"; show "$dir/W1.JNL"; }
fi
[ -f "$dir/W1.MOD" ] || fail "no model file"

# 2. A refused line: the error box is answered, the exit code is 1.
printf 'DEFINE FREQUENCY-RANGE 0.2 1.5\nNO-SUCH-COMMAND\n' >bad.cmd
"$liskavor" /PREFIX=./ /NAME=W2 /STATUS=NEW /COMMAND-FILE=bad.cmd /FORCED-EXIT=ON >out2.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
wait "$pid"
expect_code $? 1 "command file with a refused line"
wait
[ -s boxes.txt ] || { fail "no error box was shown for the refused line"; show out2.txt; }
trailer_ok W2.JNL || fail "W2.JNL without its trailer"
# Without FORCED-EXIT too: the file given at start is its caller's, not
# one that a person ran from the command field.
"$liskavor" /PREFIX=./ /NAME=W3 /STATUS=NEW /COMMAND-FILE=bad.cmd >out2b.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
wait_for ended || { fail "a refused line of the command file given at start did not end the session"; kill "$pid"; }
wait "$pid"
expect_code $? 1 "command file with a refused line, without a forced exit"
wait

# 3. Command mode: toggle, type EXIT, Return.
rm -f dump.txt
"$liskavor" "/PREFIX=$dir/" /NAME=W1 /STATUS=OLD >out3.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
main_window_ready || fail "no main window"
read -r tx ty _ <<<"$(widget 'Toggle command input mode')"
xdotool mousemove "$tx" "$ty" click 1
wait_for awk -F'\t' '$3 == "input" && $9 == "1" { found = 1 } END { exit !found }' dump.txt ||
  { fail "no command field after the toggle"; show dump.txt; show out3.txt; }
read -r ux lh factor <<<"$(awk -F'\t' 'NR == 1 { print $2, $3, $4 }' dump.txt)"
field_h="$(awk -F'\t' '$3 == "input" && $9 == "1" { print $8; exit }' dump.txt)"
want_h="$(python3 -c "import math; print(math.trunc($lh * $factor + 9))")"
[ "$field_h" = "$want_h" ] || fail "command field $field_h px high, expected $want_h (units $ux $lh $factor)"
read -r fx fy _ <<<"$(awk -F'\t' '$3 == "input" && $9 == "1" { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' dump.txt)"
xdotool mousemove "$fx" "$fy" click 1
wait_until 10 keyboard_here
xdotool type --delay 20 "EXIT"
xdotool key Return
wait "$pid"
expect_code $? 0 "EXIT typed in the command field"
wait
trailer_ok "$dir/W1.JNL" || fail "journal of the command-mode session without its trailer"

# 4. The start-up dialog: Cancel, then OK with a typed status.
# The window that holds Cancel stands where the dump says.
start_up_placed() {
  window_placed "$(awk -F'\t' '$3 == "window" { w = $4 } { t = $4; gsub(/^ +| +$/, "", t) } t == "Cancel" { print w; exit }' dump.txt)"
}
rm -f dump.txt W3.JNL
"$liskavor" /PREFIX=./ /NAME=W3 >out4.txt 2>&1 &
pid=$!
wait_for grep -q 'Cancel' dump.txt 2>/dev/null || { fail "no start-up dialog"; show out4.txt; }
wait_for start_up_placed
# The dialog that holds Cancel bears the main window's title, the program's.
titles="$(awk -F'\t' '$3 == "window" { w = $4; if (main == "") main = w } { t = $4; gsub(/^ +| +$/, "", t) }
                      t == "Cancel" { print main "|" w; exit }' dump.txt)"
main_title="${titles%%|*}"
dialog_title="${titles#*|}"
[ -n "$dialog_title" ] && [ "$dialog_title" = "$main_title" ] && [ "$dialog_title" != "Dialog" ] ||
  fail "start-up dialog titled '$dialog_title', main window '$main_title'"
read -r cx cy _ <<<"$(widget 'Cancel')"
xdotool mousemove "$cx" "$cy" click 1
wait "$pid"
expect_code $? 0 "Cancel of the start-up dialog"
[ ! -e W3.JNL ] || fail "a journal after Cancel"

# Escape in the dialog, the pointer over it, does what Cancel does.
rm -f dump.txt
"$liskavor" /PREFIX=./ /NAME=W3 >out4e.txt 2>&1 &
pid=$!
wait_for grep -q 'Cancel' dump.txt 2>/dev/null || { fail "no start-up dialog (Escape)"; show out4e.txt; }
wait_for start_up_placed
read -r nx ny _ <<<"$(widget 'New')"
xdotool mousemove "$nx" "$ny"
wait_until 10 keyboard_here
xdotool key Escape
wait_for ended || { fail "Escape did not end the start-up dialog"; kill "$pid"; }
wait "$pid"
expect_code $? 0 "Escape in the start-up dialog"
[ ! -e W3.JNL ] || fail "a journal after Escape"

rm -f dump.txt
"$liskavor" /PREFIX=./ /NAME=W3 >out5.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
wait_for grep -q 'Cancel' dump.txt 2>/dev/null || { fail "no start-up dialog (second run)"; show out5.txt; }
wait_for start_up_placed
read -r nx ny _ <<<"$(widget 'New')"
xdotool mousemove "$nx" "$ny" click 1
wait_until 10 is_on New || fail "'New' not chosen in the start-up dialog"
read -r ox oy _ <<<"$(widget 'OK')"
xdotool mousemove "$ox" "$oy" click 1
wait_for test -f W3.MOD || fail "OK did not open the model"
wait_for grep -q 'Toggle command input mode' dump.txt
# 5. The display goes away under the running program.
# Our own Xvfb only: the wrapper that runs us started it.
if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID"; else fail "no Xvfb of our own to stop"; kill "$pid"; fi
wait "$pid"
expect_code $? 1 "the display lost"
trailer_ok W3.JNL || fail "W3.JNL without its trailer after the display was lost"
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=W3 /STATUS=OLD >out6.txt 2>&1
expect_code $? 0 "the model reopens after the lost display"
# The journals with commands replay in line mode (W3's holds none).
expect_replay W2
cd "$dir" && expect_replay W1
cd "$work" || exit 2

[ "$failures" -eq 0 ] && echo 0 >"$WINDOWED_VERDICT" || echo 1 >"$WINDOWED_VERDICT"
e2e_end "windowed program"
