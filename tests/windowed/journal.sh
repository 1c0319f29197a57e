#!/usr/bin/env bash
# A windowed session through the menus and dialogs only, no command typed:
# Define > Frequency Range, File > Read of a small WAMIT run, File > Exit.
# Both dialogs' commands are journalled in line-mode syntax, and the
# journal, replayed in line mode, gives a model that prints as the windowed
# one does.
# Usage: journal.sh LISKAVOR
set -u
liskavor="$1"

if [ -z "${WINDOWED_INNER:-}" ]; then
  export WINDOWED_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
e2e_begin
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export LISKAVOR_WIDGET_DUMP="$work/dump.txt"

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship >/dev/null || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=W /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"

# The centre of the first visible row of the dump of kind $1 after the row
# whose label is $2 (a field follows its label).
after_label() {
  awk -F'\t' -v k="$1" -v l="$2" '{ t = $4; gsub(/^ +| +$/, "", t) }
    seen && $3 == k && $9 == "1" { print $5 + 5, $6 + int($8 / 2); exit }
    t == l && $9 == "1" { seen = 1 }' dump.txt
}
# Waits for a window titled $1 in the dump.
window_shown() { awk -F'\t' -v t="$1" '$3 == "window" && $4 == t && $9 == "1" { f = 1 } END { exit !f }' dump.txt; }

# Opens the dialog TITLE through its menu entry (menu RIGHT DOWN); a
# loaded machine may lose the keys, so it tries again after Escape.
open_dialog() {
  local attempt
  for attempt in 1 2 3; do
    menu "$1" "$2"
    wait_until 15 window_shown "$3" && return 0
    xdotool key Escape
    sleep 1
  done
  fail "no dialog '$3'"
  return 1
}

# Opens the menu entry: the bar's first title is clicked, then the keys
# move RIGHT titles on and DOWN entries down; Return chooses.
menu() {
  local right="$1" down="$2" keys=()
  read -r bx by <<<"$(awk -F'\t' '$3 == "menubar" && $9 == "1" { print $5 + 15, $6 + int($8 / 2); exit }' dump.txt)"
  xdotool mousemove "$bx" "$by" click 1
  sleep 0.5
  for ((i = 0; i < right; i++)); do keys+=(Right); done
  for ((i = 0; i < down; i++)); do keys+=(Down); done
  xdotool key --delay 400 "${keys[@]}" Return
}

# Types TEXT into the field after label LABEL (the click gives its dialog
# the keyboard), replacing what it shows.
fill() {
  read -r fx fy <<<"$(after_label input "$1")"
  [ -n "${fx:-}" ] || { fail "no field after '$1'"; return; }
  xdotool mousemove "$fx" "$fy" click 1
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
}

"$liskavor" /PREFIX=./ /NAME=W /STATUS=OLD >run.txt 2>&1 &
pid=$!
# No box answering here: the menus' own pop-up windows have no title
# either, and a Return sent to one would choose for us.
wait_for grep -q 'Toggle command input mode' dump.txt 2>/dev/null || { fail "no main window"; show run.txt; }
sleep 2

# Define > Frequency Range: the fifth title, its second entry.
open_dialog 4 2 "Define Frequency Range"
fill "Lower Frequency" 0.2
fill "Upper Frequency" 1.5
xdotool key Return
wait_for grep -q '^DEFINE FREQUENCY-RANGE' W.JNL || { fail "the frequency range was not journalled"; show W.JNL; }

# File > Read: the first title, its first entry; the format by its button.
open_dialog 0 1 "Read Hydrodynamic Response File"
read -r rx ry _ <<<"$(widget 'WAMIT Results')"
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
fill "File Prefix" "run/"
fill "File Name" "ship"
xdotool key Return
wait_for grep -q '^FILE READ' W.JNL || { fail "the read was not journalled"; show W.JNL; show run.txt; }

# File > Exit ends the session.
menu 0 3
wait "$pid"
expect_code $? 0 "File > Exit"
trailer_ok W.JNL || fail "journal without its trailer"
journal_body W.JNL >session.jnl
expect_line session.jnl "DEFINE FREQUENCY-RANGE 0.2 1.5"
expect_line session.jnl "FILE READ WAMIT-RESULTS 'run/' ship"

expect_replay W
e2e_end "windowed journal"
