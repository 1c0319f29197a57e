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
dialog_session_begin
dialog_session_start

# Define > Frequency Range, then File > Read of the WAMIT run.
fill_frequency_range
ok_journals "DEFINE FREQUENCY-RANGE 0.2 1.5"
fill_file_read
ok_journals "FILE READ WAMIT-RESULTS 'run/' ship"

# Create > Wave Spectrum: the fourth title, its tenth entry. The type list
# opens at Pierson Moskowitz; JONSWAP is the entry above, and its fields
# (Gamma among them) replace the others.
open_dialog 3 10 "Create Wave Spectrum"
fill "Name" "JS1"
fill "Description" "windowed sea"
choose "Spectrum Type" "JONSWAP" Up
wait_for label_shown Gamma || fail "JONSWAP's fields are not shown"
fill "Hs" 3
fill "Tz" 8
sleep 0.5
photograph create_wave_spectrum.png
ok_journals "CREATE WAVE-SPECTRUM JS1 'windowed sea' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09"
wait_for window_gone "Create Wave Spectrum" || fail "Create Wave Spectrum stays open after OK"

# Set > Drawing (characters drawn by the plot file's own fonts, so that the
# plot's dates can be masked) and Set > Plot: a PostScript file rv.PS in
# this folder.
set_plot_file rv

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
if [ -f rv.PS ]; then
  mask_plot windowed.PS >windowed.PS.masked
  mask_plot rv.PS >replayed.PS.masked
  diff -u windowed.PS.masked replayed.PS.masked >plot.diff || { fail "the replay plots differently:"; show plot.diff; }
else
  fail "the replay wrote no plot file"
  show replay/W.out
fi
e2e_end "windowed journal"
