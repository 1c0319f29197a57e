#!/usr/bin/env bash
# Every dialog of the program's own menu description on Xvfb, on a model
# that holds a small results file with every kind of matrix and second-order
# motions (tests/e2e/printall/p1_uif.py) and one object of every kind that a dialog
# lists (wave spectra, a spreading function, a specific point, a
# speed-reduction curve, a response variable, response spectra and
# co-spectra, short-term and long-term responses, a user S-N curve,
# long-term fatigue, a workability analysis and wave statistics assigned to
# both directions): each DialogBox and AttDialogBox is opened as the
# program opens it and measured as the toolkit shows it. It passes when
# every dialog but those that no state of the program makes available is
# shown, shows an enabled Cancel or Close and is closed by Escape; in every
# dialog no two visible controls overlap (an item's label
# may touch its own control, or a radio box's label its buttons, but not
# run under it), every control lies inside its dialog, a list shows the rows it declares and is
# as wide as its widest entry (and its scroll bar, when it needs one) where
# its width follows its entries, a closed drop-down list is at most one and
# a half lines high and a text field is as wide as its declared width;
# controls hidden at a dialog's top or bottom leave no band (the first
# control shown is at most two lines down, the last row at most two lines
# below the controls shown above it) and a dialog ends at most two lines
# below its last control; no list whose names come from the model is
# empty; and every list shows the
# same names when the model is closed and opened again in a new session as
# in the session that filled it; the model's journal replays in line mode
# into a model that prints the same. Prints the report (DIALOG, CONTROL, LIST,
# FAULT and UNREACHABLE lines, then MEASURED and VERDICT); screenshots of
# six dialogs and of the main window after a DISPLAY are left in
# BUILD_DIR/testwork/dialog_geometry/shots for a reviewer.
# Usage: dialog_geometry.sh BUILD_DIR
set -u
build="$(cd "$1" && pwd)"
if [ -z "${DIALOG_GEOMETRY_INNER:-}" ]; then
  export DIALOG_GEOMETRY_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
liskavor="$build/liskavor"
work="$build/testwork/dialog_geometry"
rm -rf "$work"
mkdir -p "$work/shots"
cd "$work" || exit 2
# FLTK and fontconfig keep their caches to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

python3 "$here/../e2e/printall/p1_uif.py" P1.UIF || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$build/liskavor" -L /PREFIX=./ /NAME=G /STATUS=NEW >new.txt 2>&1 || { cat new.txt; exit 2; }
# The run and an object of every kind the dialogs list, made in the session
# whose dialogs are measured first.
cat >read.cmd <<'CMD'
FILE READ UIF-FORMATTED '' P1
CREATE WAVE-SPECTRUM J1 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE WAVE-SPECTRUM JONSWAP2 'a second one' JONSWAP SINGLE HS-TZ 2 6 3.3 0.07 0.09
CREATE SPECIFIC-POINT P1 'deck point' 10 0 5
CREATE SPEED-REDUCTION-CURVE SPD1 'curve' ( 1 0.1 2 0.2 )
CREATE WAVE-SPREADING-FUNCTION CP2 'cosine' COSINE-POWER 2
CREATE RESPONSE-VARIABLE RV1 'deck heave' COMBINED-MOTION P1 ( SURGE SWAY HEAVE ROLL PITCH YAW ) DISPLACEMENT ABSOLUTE Z
CREATE RESPONSE-SPECTRUM ( HEAVE PITCH ) ( 0 90 ) ( J1 ) CP2
CREATE RESPONSE-CO-SPECTRUM HEAVE PITCH ( 0 ) ( J1 ) NONE
CREATE SHORT-TERM-RESPONSE ( HEAVE RV1 ) ( 0 90 ) J 1 1 NONE
ASSIGN WAVE-STATISTICS 0 KEL-NA
ASSIGN WAVE-STATISTICS 90 KEL-NA
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.6
ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.4
ASSIGN WAVE-SPECTRUM-SHAPE KEL-NA PIERSON-MOSKOWITZ ALL
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( 0 90 )
CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL
CREATE LONG-TERM-FATIGUE ( HEAVE ) ( 0 90 ) T1
CREATE WORKABILITY W1 'ops at sea' ( HEAVE 2.5 ROLL 1.0 ) ( 0 90 )
CMD

# probe REPORT SHOTS ARGUMENTS...: the dialogs of a session on the model G.
probe() {
  local report="$1" shots="$2"
  shift 2
  "$build/tests/windowed/dialog_geometry" "$report" "$shots" /PREFIX=./ /NAME=G "$@" >out.txt 2>&1 &
  local pid=$!
  answer_boxes "$pid" &
  wait "$pid"
  local code=$?
  wait
  cat "$report" 2>/dev/null || { echo "no report $report"; cat out.txt; return 1; }
  [ "$(tail -1 "$report")" = "VERDICT ok" ] && [ "$code" = 0 ] || { echo "--- program output"; tail -20 out.txt; return 1; }
}

verdict=0
probe report.txt shots /STATUS=OLD /COMMAND-FILE=read.cmd || verdict=1
# The same model opened again in a new session: its lists show what they
# showed in the session that filled it.
probe reopened.txt - /STATUS=OLD >reopened.out || { cat reopened.out; verdict=1; }
grep '^LIST' report.txt >lists.txt
grep '^LIST' reopened.txt >lists-reopened.txt
if ! diff -u lists.txt lists-reopened.txt >lists.diff; then
  echo "FAULT	lists differ after the model is opened again (- first session, + reopened):"
  cat lists.diff
  verdict=1
fi
# The journal of both sessions replays in line mode into the same model.
expect_replay G
[ "$failures" -eq 0 ] || verdict=1
echo "screenshots: $work/shots"
exit "$verdict"
