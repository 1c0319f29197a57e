#!/usr/bin/env bash
# DISPLAY, PLOT and Refresh in line mode on the FILE READ fixture (one body,
# headings 0 and 90): response variables drawn into PostScript plot files
# named by SET PLOT, one file per name with a page per display, the files
# opened and closed once each in the session log, and the replaced file
# kept as .bak; PLOT after a display on the screen adds a page to the plot
# file and leaves the display destination alone; refused displays are not
# journalled and keep the last display for PLOT; matrix elements and their
# PLOT; PLOT follows the last display, the library's or the application's.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

# Pages of a PostScript file as Ghostscript renders them.
pages() { gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$1" 2>&1 | grep -c '^%%BoundingBox:'; }
# Lines of a journal that begin with WORDS.
journalled() { journal_body "$1" | grep -c "^$2"; }

python3 "$here/fileread/g1_uif.py" G1.UIF || { echo "cannot write the fixture"; exit 2; }
printf "FILE READ UIF-FORMATTED '' G1\nEXIT\n" | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model with the fixture"
cp M.MOD fresh.MOD

# 1. Two displays into pt_a.PS, one into pt_b.PS.
cat >files.cmd <<'CMD'
SET DRAWING CHARACTER-TYPE HARDWARE
SET PLOT FORMAT POSTSCRIPT
SET PLOT FILE pt_ a
SET DISPLAY DESTINATION FILE
DISPLAY RESPONSE-VARIABLE HEAVE ( 0 90 )
DISPLAY RESPONSE-VARIABLE HEAVE ( 0 90 )
SET PLOT FILE pt_ b
DISPLAY RESPONSE-VARIABLE HEAVE ( 0 90 )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <files.cmd >files.txt 2>&1
expect_code $? 0 "displays into plot files"
grep -a 'plot file:' LISKAVOR.MLG | sed 's/^ *//' >opened.txt
printf '%s\n' "Opened plot file: pt_a.PS" "Closed plot file: pt_a.PS" "Opened plot file: pt_b.PS" \
  "Closed plot file: pt_b.PS" >opened.expected
diff -u opened.expected opened.txt >opened.diff || { fail "plot files opened and closed"; show opened.diff; }
[ "$(pages pt_a.PS)" -eq 2 ] || fail "pt_a.PS has $(pages pt_a.PS) pages, not 2"
[ "$(pages pt_b.PS)" -eq 1 ] || fail "pt_b.PS has $(pages pt_b.PS) pages, not 1"
[ "$(grep -ao 'HEAVE  Dir=90.0' pt_a.PS | wc -l)" -eq 2 ] || fail "pt_a.PS lacks a legend per display"
expect_text pt_a.PS "Amplitude of Response Variable"
expect_text pt_a.PS "ULVAR LISKAVOR"
[ "$(journalled M.JNL 'DISPLAY RESPONSE-VARIABLE')" -eq 3 ] || { fail "not 3 displays journalled"; show M.JNL; }
expect_no_text files.txt "ERROR"

# 2. The same again: the first pt_a.PS is kept as pt_a.PS.bak.
cp pt_a.PS first_a.PS
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <files.cmd >again.txt 2>&1
expect_code $? 0 "displays into plot files, again"
cmp -s first_a.PS pt_a.PS.bak || fail "pt_a.PS.bak is not the first pt_a.PS"
[ "$(pages pt_a.PS)" -eq 2 ] || fail "the second pt_a.PS has $(pages pt_a.PS) pages, not 2"

# 3. A display on the screen, then PLOT: a page in the plot file, and the
# displays still go to the screen.
cat >plot.cmd <<'CMD'
SET PLOT FILE pt_ c
SET DISPLAY DESTINATION SCREEN
DISPLAY RESPONSE-VARIABLE HEAVE ( 0 )
PLOT
SET DISPLAY DESTINATION ?
..
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <plot.cmd >plot.txt 2>&1
expect_code $? 0 "PLOT after a display on the screen"
[ -f pt_c.PS ] && [ "$(pages pt_c.PS)" -eq 1 ] || fail "PLOT did not draw one page into pt_c.PS"
[ "$(grep -ao 'HEAVE  Dir=0.0' pt_c.PS | wc -l)" -eq 1 ] || fail "PLOT did not draw the display"
expect_text plot.txt "/SCREEN/"
[ "$(journal_body M.JNL | grep -c '^PLOT')" -eq 1 ] || fail "PLOT not journalled"

# 4. Refresh and PLOT of a model that has displayed nothing are refused,
# not journalled, and end the command file.
for command in "DISPLAY REFRESH" "PLOT"; do
  cp fresh.MOD N.MOD
  rm -f N.JNL
  printf '%s\nEXIT\n' "$command" | "$liskavor" -L /PREFIX=./ /NAME=N /STATUS=OLD >refresh.txt 2>&1
  expect_code $? 1 "$command of a new model"
  expect_text refresh.txt "No display has been performed"
  [ "$(journalled N.JNL "$command")" -eq 0 ] || fail "$command refused but journalled"
done

# An unknown response variable is refused by the dialog: nothing is drawn
# or journalled.
printf 'DISPLAY RESPONSE-VARIABLE NOSUCH ( 0 )\nEXIT\n' | \
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >nosuch.txt 2>&1
expect_code $? 1 "DISPLAY of an unknown response variable"
expect_text nosuch.txt "Cannot match: NOSUCH"
[ "$(journal_body M.JNL | grep -c 'NOSUCH')" -eq 0 ] || fail "the unknown name was journalled"

# 5. A display that draws nothing (no sectional forces in this model) is
# refused and not journalled, and leaves nothing of itself: the plot file
# it began (its frame and identification strip) is removed, saying so;
# PLOT still draws the last response-variable display.
printf 'SET DISPLAY DESTINATION FILE\nSET PLOT FILE pt_ d\nDISPLAY SECTIONAL-FORCE-DIAGRAM 3 0 ( 0.5 ) 1 2\nEXIT\n' >sfd.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <sfd.cmd >sfd.txt 2>&1
expect_code $? 1 "a display that draws nothing"
expect_text sfd.txt "No Sectional force diagram is displayed"
[ "$(journalled M.JNL 'DISPLAY SECTIONAL')" -eq 0 ] || fail "a display that draws nothing was journalled"
[ ! -e pt_d.PS ] || fail "the refused display left its plot file"
expect_text sfd.txt "The plot file pt_d.PS, begun by the command, is removed."
printf 'SET PLOT FILE pt_ e\nPLOT\nEXIT\n' | \
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >replot.txt 2>&1
expect_code $? 0 "PLOT after a refused display"
[ "$(grep -ao 'HEAVE  Dir=0.0' pt_e.PS | wc -l)" -eq 1 ] || fail "PLOT did not draw the last display"

# 6. Two elements of a matrix (the fixture has potential damping), and
# PLOT of that display: both elements on both pages.
printf 'SET DISPLAY DESTINATION FILE\nSET PLOT FILE pt_ m\nDISPLAY MATRIX POTENTIAL-DAMPING ( 33 35 )\nSET DISPLAY DESTINATION SCREEN\nPLOT\nEXIT\n' | \
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >matrix.txt 2>&1
expect_code $? 0 "DISPLAY and PLOT of matrix elements"
[ "$(pages pt_m.PS)" -eq 2 ] || fail "pt_m.PS has $(pages pt_m.PS) pages, not 2"
[ "$(grep -acF '\(3,3\)' pt_m.PS)" -eq 2 ] || fail "element (3,3) is not on both pages"
[ "$(grep -acF '\(3,5\)' pt_m.PS)" -eq 2 ] || fail "element (3,5) is not on both pages"

# 7. PLOT follows the last display, the library's or the application's:
# an S-N curve after a response variable, then a response variable again.
cat >handover.cmd <<'CMD'
SET DISPLAY DESTINATION FILE
SET PLOT FILE pt_ h
CREATE SN-CURVE HANDOVER USER 'hand-over' 3 100 7 DEFAULT-TAIL
DISPLAY RESPONSE-VARIABLE HEAVE ( 0 )
DISPLAY SN-CURVE ( HANDOVER )
PLOT
DISPLAY RESPONSE-VARIABLE HEAVE ( 90 )
PLOT
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <handover.cmd >handover.txt 2>&1
expect_code $? 0 "PLOT after displays of the library and of the application"
[ "$(pages pt_h.PS)" -eq 5 ] || fail "pt_h.PS has $(pages pt_h.PS) pages, not 5"
[ "$(grep -ao 'HANDOVER' pt_h.PS | wc -l)" -eq 2 ] || fail "PLOT did not redraw the S-N curve"
[ "$(grep -ao 'HEAVE  Dir=90.0' pt_h.PS | wc -l)" -eq 2 ] || fail "PLOT did not take the response variable back"

[ -z "$(ls -A tmp)" ] || fail "scratch files left: $(ls -A tmp)"

# The model's journal, every session above, replays to the same model.
expect_replay M
e2e_end "display"
