#!/usr/bin/env bash
# Every dialog of the program's own menu description on Xvfb, on a model
# that holds a small WAMIT run, two wave spectra, a specific point and a
# speed-reduction curve (so the dialogs' lists are filled): each
# DialogBox and AttDialogBox is opened as the program opens it and measured
# as the toolkit shows it. It passes when, in every dialog, no two visible
# controls overlap (an item's label and its control excepted, and a radio
# box's label and its buttons), every control lies inside its dialog, a
# list shows the rows it declares and is as wide as its widest entry (and
# its scroll bar, when it needs one) where its width follows its entries,
# a closed drop-down list is at most one and a half lines high and a text
# field is as wide as its declared width. Prints the report (DIALOG,
# CONTROL and FAULT lines, then VERDICT); screenshots of four dialogs and
# of the main window after a DISPLAY are left in BUILD_DIR/testwork/
# dialog_geometry/shots for a reviewer.
# Usage: dialog_geometry.sh BUILD_DIR
set -u
build="$(cd "$1" && pwd)"
if [ -z "${DIALOG_GEOMETRY_INNER:-}" ]; then
  export DIALOG_GEOMETRY_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/drive.sh"
work="$build/testwork/dialog_geometry"
rm -rf "$work"
mkdir -p "$work/shots"
cd "$work" || exit 2
# FLTK and fontconfig keep their caches to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship >/dev/null || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$build/liskavor" -L /PREFIX=./ /NAME=G /STATUS=NEW >new.txt 2>&1 || { cat new.txt; exit 2; }
# The run and a few objects of the session, so that name lists hold entries.
cat >read.cmd <<'CMD'
FILE READ WAMIT-RESULTS 'run/' ship
CREATE WAVE-SPECTRUM J1 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE WAVE-SPECTRUM JONSWAP2 'a second one' JONSWAP SINGLE HS-TZ 2 6 3.3 0.07 0.09
CREATE SPECIFIC-POINT P1 'deck point' 10 0 5
CREATE SPEED-REDUCTION-CURVE SPD1 'curve' ( 1 0.1 2 0.2 )
CMD

"$build/tests/windowed/dialog_geometry" report.txt shots /PREFIX=./ /NAME=G /STATUS=OLD /COMMAND-FILE=read.cmd \
  >out.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
wait "$pid"
code=$?
wait
cat report.txt 2>/dev/null || { echo "no report"; cat out.txt; exit 1; }
[ "$(tail -1 report.txt)" = "VERDICT ok" ] && [ "$code" = 0 ] || { echo "--- program output"; tail -20 out.txt; exit 1; }
echo "screenshots: $work/shots"
