#!/usr/bin/env bash
# The road a new user takes, through menus and dialogs only, on a WAMIT run
# of a real size (periods 2 to 40 s, 37 wave directions 0 to 180 degrees,
# six motions and six forces):
#  session 1, a new model: Define > Frequency Range, File > Read, Create >
#  Wave Spectrum, Create > Short Term Response (two variables and three
#  directions chosen in the lists, the spreading function left at NONE),
#  Set > Print to a list file and Print > Short Term Response, Display >
#  Response Variable, Set > Drawing and Set > Plot, File > Plot, File >
#  Exit;
#  session 2, the model opened again: Create > Short Term Response and
#  Display > Response Variable with other choices from the same lists,
#  File > Exit.
# Every command is journalled as the line command; the journal of both
# sessions, replayed in line mode into a new model, gives a model that
# prints as the windowed one does, the same list file and the same plot
# file (dates masked).
# Run without a window manager and under one (LISKAVOR_TEST_WM). Screenshots
# of the short-term dialogs and of the displays of both sessions are left in
# this test's build folder (shots/).
# Usage: road.sh LISKAVOR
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
# Directions 0, 5, ..., 180: 0 is the list's row 1, 90 row 19, 180 row 37.
python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --periods "$(seq -s, 40 -1 2)" \
  --headings "$(seq -s, 0 5 180)" --files GDF,1,3,4 >/dev/null || { echo "cannot write the fixture"; exit 2; }

ended() { ! kill -0 "$pid" 2>/dev/null; }
# File > Exit, the first title's third entry, ends the session.
exit_session() {
  menu_entry 0 3 ended || { fail "File > Exit did not end the session $1"; kill "$pid"; }
  wait "$pid"
  local code=$?
  expect_code "$code" 0 "File > Exit of session $1"
  [ "$code" -eq 0 ] || { tail -40 run.txt | show /dev/stdin; }
}

# ---- Session 1: a new model -------------------------------------------------
dialog_session_start NEW
fill_frequency_range
ok_journals "DEFINE FREQUENCY-RANGE 0.2 1.5"
fill_file_read
ok_journals "FILE READ WAMIT-RESULTS 'run/' ship"
fill_wave_spectrum
ok_journals "CREATE WAVE-SPECTRUM JS1 ' ' PIERSON-MOSKOWITZ SINGLE 3 8"
wait_for window_gone "Create Wave Spectrum" || fail "Create Wave Spectrum stays open after OK"

# Create > Short Term Response, the fourth title's sixth entry: HEAVE and
# PITCH (the list's first rows), 0, 90 and 180 degrees, the spectra JS1 to
# JS1 and the spreading function as the dialog opens.
open_dialog 3 6 "Create Short Term Response"
fill "Wave spectrum Prefix" "JS"
fill "Minimum Sequence No" 1
fill "Maximum Sequence No" 1
choose_rows "Response Variable" 1 2
choose_rows "Wave Direction" 1 19 37
sleep 0.5
photograph create_short_term_response.png
ok_journals "CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE PITCH ) ( ONLY 0.0 90.0 180.0 ) JS 1 1 NONE"
wait_for window_gone "Create Short Term Response" || fail "Create Short Term Response stays open after OK"

# Set > Print, the eleventh title's sixth entry: the list file road.LIS.
open_dialog 10 6 "Print Options"
choose "Destination" "File" Down
fill "Name" "road"
ok_journals "SET PRINT DESTINATION FILE"
wait_for journalled "SET PRINT FILE './' road" || { fail "not journalled: SET PRINT FILE './' road"; show W.JNL; }

# Print > Short Term Response, the eighth title's eleventh entry: the six
# responses just made.
open_dialog 7 11 "Print Short Term Response"
choose_rows "Reference Number" 1 2 3 4 5 6
ok_journals "PRINT SHORT-TERM-RESPONSE ( ONLY 1 2 3 4 5 6 )"

# Display > Response Variable, the seventh title's fifth entry: the same
# variables and directions.
open_dialog 6 5 "Display Response Variable"
choose_rows "Variable Name" 1 2
choose_rows "Wave Direction" 1 19 37
ok_journals "DISPLAY RESPONSE-VARIABLE ( ONLY HEAVE PITCH ) ( ONLY 0.0 90.0 180.0 )"
wait_for window_gone "Display Response Variable" || fail "Display Response Variable stays open after OK"
sleep 1
photograph display_session1.png

# The display again into the PostScript file rv.PS, by File > Plot.
set_plot_file rv
menu_entry 0 2 "journalled PLOT" || { fail "File > Plot not journalled"; show W.JNL; }
exit_session 1
[ -f rv.PS ] && mv rv.PS windowed.PS || fail "no plot file rv.PS"
[ -f road.LIS ] && mv road.LIS windowed.LIS || fail "no list file road.LIS"

# ---- Session 2: the model opened again --------------------------------------
# The lists that come from the model hold what they held in session 1: ROLL
# and SWAY (rows 3 and 5), 45 and 135 degrees (rows 10 and 28).
dialog_session_start OLD
open_dialog 3 6 "Create Short Term Response"
fill "Wave spectrum Prefix" "JS"
fill "Minimum Sequence No" 1
fill "Maximum Sequence No" 1
choose_rows "Response Variable" 3 5
choose_rows "Wave Direction" 10 28
sleep 0.5
photograph create_short_term_response_reopened.png
ok_journals "CREATE SHORT-TERM-RESPONSE ( ONLY ROLL SWAY ) ( ONLY 45.0 135.0 ) JS 1 1 NONE"
open_dialog 6 5 "Display Response Variable"
choose_rows "Variable Name" 3
choose_rows "Wave Direction" 10 28
ok_journals "DISPLAY RESPONSE-VARIABLE ( ONLY ROLL ) ( ONLY 45.0 135.0 )"
wait_for window_gone "Display Response Variable" || fail "Display Response Variable stays open after OK"
sleep 1
photograph display_session2.png
exit_session 2
trailer_ok W.JNL || fail "journal without its trailer"
expect_no_text W.JNL "was not completed"

# The journal holds both sessions. Replayed, it makes a model that prints
# the same, and writes the list file and the plot file again in this folder.
expect_replay W "DATA-SET" "OVERVIEW ALL" "SHORT-TERM-RESPONSE *"
for pair in "windowed.LIS road.LIS" "windowed.PS rv.PS"; do
  read -r made replayed <<<"$pair"
  if [ -f "$replayed" ]; then
    mask_plot "$made" | grep -v '^ *Model file' >"$made.masked"
    mask_plot "$replayed" | grep -v '^ *Model file' >"$replayed.masked"
    diff -u "$made.masked" "$replayed.masked" >"$replayed.diff" ||
      { fail "the replay writes $replayed differently:"; show "$replayed.diff"; }
  else
    fail "the replay wrote no $replayed"
    show replay/W.out
  fi
done
e2e_end "windowed road under ${LISKAVOR_TEST_WM:-no window manager}"
