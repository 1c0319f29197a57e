#!/usr/bin/env bash
# A windowed session through the menus and dialogs only, no command typed:
# Define > Frequency Range, File > Read of a small WAMIT run, Create > Wave
# Spectrum (a JONSWAP sea chosen in its option menu, Hs and Tz typed),
# Set > Drawing (hardware characters) and Set > Plot (a PostScript file),
# Display > Response Variable with one of the run's two wave directions
# chosen, File > Plot, File > Exit. Every command is journalled in
# line-mode syntax, and the journal, replayed in line mode into a new
# model, gives a model that prints as the windowed one does and the same
# PostScript plot file (dates masked).
# Screenshots of the two dialogs filled in and of the main window after
# the DISPLAY are left in this test's build folder (shots/).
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
windowed_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship >/dev/null || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=W /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"

journalled() { grep -qxF -- "$1" W.JNL; }

# Chooses in the option menu after label LABEL by keyboard: a click opens
# its list at the shown entry, KEYS move the highlight, Return takes it.
# DONE (a command) tells when the choice has taken; tried up to 3 times.
choose() {
  local label="$1" done="$2" attempt
  shift 2
  for attempt in 1 2 3; do
    # The dump gives the height of the opened list: the closed control is
    # one line high, level with its label.
    read -r cx _ _ _ <<<"$(after_label combo "$label" all)"
    read -r _ cy _ <<<"$(widget "$label")"
    [ -n "${cx:-}" ] && [ -n "${cy:-}" ] || { fail "no option menu after '$label'"; return 1; }
    cx=$((cx + 10))
    xdotool mousemove "$cx" "$cy" click 1
    sleep 0.5
    xdotool key --delay 300 "$@" Return
    wait_until 10 $done && return 0
    xdotool key Escape
  done
  fail "no choice in '$label'"
  return 1
}

# Chooses row ROW (from 1) of the multiple-choice list after label LABEL,
# alone: a click on the first row takes it alone, the space bar lets it go,
# the arrow keys walk to ROW and the space bar takes that one.
choose_row() {
  local row="$1" keys=(space)
  read -r lx ly _ _ <<<"$(after_label multilist "$2" all)"
  [ -n "${lx:-}" ] || { fail "no list after '$2'"; return 1; }
  xdotool mousemove $((lx + 10)) $((ly + 8)) click 1
  sleep 0.3
  for ((i = 1; i < row; i++)); do keys+=(Down); done
  xdotool key --delay 200 "${keys[@]}" space
}


# Presses OK by Return and waits for LINE in the journal.
ok_journals() {
  xdotool key Return
  wait_for journalled "$1" || { fail "not journalled: $1"; show W.JNL; show run.txt; }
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
ok_journals "DEFINE FREQUENCY-RANGE 0.2 1.5"

# File > Read: the first title, its first entry; the format by its button.
open_dialog 0 1 "Read Hydrodynamic Response File"
read -r rx ry _ <<<"$(widget 'WAMIT Results')"
xdotool mousemove "$rx" "$ry" click 1
sleep 0.3
fill "File Prefix" "run/"
fill "File Name" "ship"
ok_journals "FILE READ WAMIT-RESULTS 'run/' ship"

# Create > Wave Spectrum: the fourth title, its tenth entry. The type list
# opens at Pierson Moskowitz; JONSWAP is the entry above, and its fields
# (Gamma among them) replace the others.
open_dialog 3 10 "Create Wave Spectrum"
fill "Name" "JS1"
fill "Description" "windowed sea"
choose "Spectrum Type" "label_shown Gamma" Up
fill "Hs" 3
fill "Tz" 8
sleep 0.5
photograph create_wave_spectrum.png
ok_journals "CREATE WAVE-SPECTRUM JS1 'windowed sea' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09"
wait_for window_gone "Create Wave Spectrum" || fail "Create Wave Spectrum stays open after OK"

# Set > Drawing, the eleventh title's third entry: characters drawn by the
# plot file's own fonts, so that the plot's dates can be masked.
open_dialog 10 3 "Drawing Options"
choose "Character Type" "true" Down
ok_journals "SET DRAWING CHARACTER-TYPE HARDWARE"

# Set > Plot, its fifth entry: a PostScript file rv.PS in this folder.
open_dialog 10 5 "Plot Options"
fill "Name" "rv"
read -r fx fy _ _ <<<"$(after_label list Format all)"
xdotool mousemove $((fx + 10)) $((fy + 8)) click 1
sleep 0.3
ok_journals "SET PLOT FORMAT POSTSCRIPT"
expect_line W.JNL "SET PLOT FILE './' rv"

# Display > Response Variable, the seventh title's fifth entry: HEAVE and
# the second of the two directions (90 degrees) alone.
open_dialog 6 5 "Display Response Variable"
choose_row 1 "Variable Name"
choose_row 2 "Wave Direction"
sleep 0.5
photograph display_response_variable.png
ok_journals "DISPLAY RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 90.0 )"
wait_for window_gone "Display Response Variable" || fail "Display Response Variable stays open after OK"
sleep 1
photograph main_window_display.png

# Chooses the menu entry RIGHT DOWN, which opens no dialog, until DONE (a
# command) holds; a loaded machine may lose the keys.
menu_entry() {
  local right="$1" down="$2" done="$3" attempt
  for attempt in 1 2 3; do
    menu "$right" "$down"
    wait_until 20 $done && return 0
    xdotool key Escape
    sleep 1
  done
  return 1
}
ended() { ! kill -0 "$pid" 2>/dev/null; }

# File > Plot, the first title's second entry: the display again, into the
# plot file.
menu_entry 0 2 "journalled PLOT" || { fail "File > Plot not journalled"; show W.JNL; }

# File > Exit ends the session.
menu_entry 0 3 ended || { fail "File > Exit did not end the session"; kill "$pid"; }
wait "$pid"
code=$?
expect_code "$code" 0 "File > Exit"
[ "$code" -eq 0 ] || { tail -40 run.txt | show /dev/stdin; }
trailer_ok W.JNL || fail "journal without its trailer"

[ -f rv.PS ] || fail "no plot file rv.PS"
[ "$(grep -ac 'Dir=90.0' rv.PS)" -ge 1 ] && [ "$(grep -ac 'Dir=0.0' rv.PS)" -eq 0 ] ||
  fail "rv.PS does not show the one direction chosen"
mv rv.PS windowed.PS

# The prints that tell the models apart, and the spectrum's.
expect_replay W "DATA-SET" "OVERVIEW ALL" "WAVE-SPECTRUM JS1" "WAVE-SPECTRUM DUMP-SPECTRUM JS1"

# The replay drew the same plot file (its creation date and the date of
# the identification strip masked).
mask_plot() {
  sed -E -e 's/^%%CreationDate:.*$/%%CreationDate: <DATE>/' \
    -e 's/[0-9]{1,2} (JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC) [0-9]{4}/<DATE>/g' "$1" | mask
}
if [ -f rv.PS ]; then
  mask_plot windowed.PS >windowed.PS.masked
  mask_plot rv.PS >replayed.PS.masked
  diff -u windowed.PS.masked replayed.PS.masked >plot.diff || { fail "the replay plots differently:"; show plot.diff; }
else
  fail "the replay wrote no plot file"
  show replay/W.out
fi
e2e_end "windowed journal"
