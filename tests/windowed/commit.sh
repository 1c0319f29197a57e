#!/usr/bin/env bash
# A command completed in a window is committed before the program waits for
# the next one, as a typed command is: after the OK of Define > Frequency
# Range, File > Read, Create > Wave Spectrum, Create > Short Term Response
# (no spreading function, the "NONE" the dialog shows) and Delete > Wave
# Spectrum, no rollback file stays beside the model. The program is then
# killed (kill -9): the model opened again holds every command, nothing is
# undone, and the journal replayed in line mode gives a model that prints
# the same.
# Before its choices are made, Create > Short Term Response's OK says what
# is missing in the message area.
# A screenshot of the short-term dialog filled in is left in this test's
# build folder (shots/).
# Usage: commit.sh LISKAVOR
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

# The last line of the main window's message area.
message_shown() {
  awk -F'\t' -v m="$1" '$3 == "text" && $9 == "1" { t = $12; gsub(/^ +| +$/, "", t); if (t == m) f = 1 }
    END { exit !f }' dump.txt
}
no_rollback() { [ ! -e W.MOD-rollback ]; }
# Presses OK, waits for LINE in the journal, then for the model's
# transaction to end while the program waits.
ok_committed() {
  ok_journals "$1"
  wait_until 10 no_rollback || fail "W.MOD-rollback stays after: $1"
}

# Define > Frequency Range, then File > Read of the WAMIT run.
fill_frequency_range
ok_committed "DEFINE FREQUENCY-RANGE 0.2 1.5"
fill_file_read
ok_committed "FILE READ WAMIT-RESULTS 'run/' ship"

# Create > Wave Spectrum: a Pierson-Moskowitz sea JS1, as the dialog opens.
fill_wave_spectrum
ok_committed "CREATE WAVE-SPECTRUM JS1 ' ' PIERSON-MOSKOWITZ SINGLE 3 8"
wait_for window_gone "Create Wave Spectrum" || fail "Create Wave Spectrum stays open after OK"

# Create > Short Term Response, the fourth title's sixth entry. OK with no
# direction chosen is refused with the command's own words; then HEAVE and
# the first direction, the spectra JS1 to JS1, and no spreading function.
open_dialog 3 6 "Create Short Term Response"
fill "Wave spectrum Prefix" "JS"
fill "Minimum Sequence No" 1
fill "Maximum Sequence No" 1
choose_row 1 "Response Variable"
xdotool key Return
wait_for message_shown "** No wave directions selected." || fail "no message for the missing direction"
choose_row 1 "Wave Direction"
sleep 0.5
photograph create_short_term_response.png
ok_committed "CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE ) ( ONLY 0.0 ) JS 1 1 NONE"
expect_no_text W.JNL "No wave directions"

# Delete > Wave Spectrum: the sixth title's tenth entry (SN curve before it
# can be chosen: the model holds curves). JS1.
open_dialog 5 10 "Delete Wave Spectrum"
choose_row 1 "Wave Spectrum"
ok_committed "DELETE WAVE-SPECTRUM ( ONLY JS1 )"

# The program dies while it waits for the next command.
kill -9 "$pid"
wait "$pid" 2>/dev/null
[ -e W.MOD-rollback ] && fail "a rollback file is left for the next open"

# The model opens with every command in it, and prints as the journal's
# replay does.
expect_replay W "DATA-SET" "OVERVIEW ALL"
expect_no_text W_original.txt "was not completed"
e2e_end "windowed commit"
