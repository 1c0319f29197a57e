#!/usr/bin/env bash
# DISPLAY of the environment library's objects in line mode: S-N curves by
# name (one of them with a name of the full 16 characters) and sorted by
# society, each followed by PLOT, and a cosine-power spreading function,
# drawn into a PostScript plot file; the journal replayed on a new model
# draws the same pages; with the screen as destination only the PLOTs
# reach the plot file; PLOT of a model that has displayed nothing is
# refused; a display that draws nothing ends the command file with exit code
# 1 and stays out of the journal.
set -u
liskavor="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

# Pages ghostscript renders from $1 (-1 when it cannot).
pages() {
  rm -f page*.png
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -o page%d.png "$1" >gs.log 2>&1 || {
    show gs.log
    echo -1
    return
  }
  ls page*.png 2>/dev/null | wc -l
}

new_model() {
  rm -f "$1.MOD" "$1.JNL"
  printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME="$1" /STATUS=NEW >"new_$1.txt" 2>&1
  expect_code $? 0 "new model $1"
}

new_model M
cat >display.cmd <<'CMD'
CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL
CREATE SN-CURVE SNLONGNAME-16CHR USER 'long name' 3 100 7 DEFAULT-TAIL
CREATE WAVE-SPREADING-FUNCTION CP2 cosine COSINE-POWER 2
SET DRAWING CHARACTER-TYPE HARDWARE
SET PLOT FORMAT POSTSCRIPT
SET PLOT FILE sn_ a
SET DISPLAY DESTINATION FILE
DISPLAY SN-CURVE ( T1 SNLONGNAME-16CHR )
PLOT
DISPLAY SN-CURVE-SORTED USER T1
PLOT
DISPLAY WAVE-SPREADING-FUNCTION CP2 30
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <display.cmd >display.txt 2>&1
expect_code $? 0 "DISPLAY of S-N curves and a spreading function"
expect_no_text display.txt "Callback to S/R"
expect_no_text display.txt "does not exist"
expect_text display.txt "Opened plot file: sn_a.PS"
[ "$(pages sn_a.PS)" = 5 ] || fail "sn_a.PS does not render to 5 pages"
# Hardware characters: the legends and titles are texts of the file. The
# long name is the legend of the first display and of its PLOT.
[ "$(grep -ao 'SNLONGNAME-16CHR' sn_a.PS | wc -l)" = 2 ] || fail "the 16-character name is not two legends"
grep -aq 'Wave Spreading function: CP2, Cos\*\*2' sn_a.PS || fail "the spreading function's title"
grep -aq 'Relative wave direction' sn_a.PS || fail "the spreading function's axis title"
grep -aq 'Number of cycles' sn_a.PS || fail "the S-N curves' axis title"
journal_body M.JNL >replay.cmd
grep -q "DISPLAY SN-CURVE-SORTED USER" replay.cmd || fail "the sorted display is not journalled"

# The journal on a new model: the same pages.
mv sn_a.PS first.PS
new_model R
"$liskavor" -L /PREFIX=./ /NAME=R /STATUS=OLD <replay.cmd >replay.txt 2>&1
expect_code $? 0 "the journal replayed"
[ "$(pages sn_a.PS)" = 5 ] || fail "the replay does not render to 5 pages"
[ "$(grep -ao 'SNLONGNAME-16CHR' sn_a.PS | wc -l)" = 2 ] || fail "the replay's legends"

# On the screen: drawn without a window; only the PLOTs reach the file.
rm -f sn_a.PS
sed 's/^SET DISPLAY DESTINATION FILE$/SET DISPLAY DESTINATION SCREEN/' display.cmd | grep -v '^CREATE' >screen.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <screen.cmd >screen.txt 2>&1
expect_code $? 0 "DISPLAY on the screen"
expect_no_text screen.txt "Callback to S/R"
[ "$(pages sn_a.PS)" = 2 ] || fail "the screen run's plot file does not hold the 2 PLOT pages"

# PLOT of a model that has displayed nothing: refused.
new_model P
printf 'SET DISPLAY DESTINATION FILE\nPLOT\nEXIT\n' |
  "$liskavor" -L /PREFIX=./ /NAME=P /STATUS=OLD >noplot.txt 2>&1
expect_code $? 1 "PLOT before any display"
expect_text noplot.txt "No display has been performed"

# Nothing drawn: the command is refused and not journalled.
printf 'DISPLAY WAVE-SPREADING-FUNCTION CP2 0.5\nEXIT\n' |
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >small.txt 2>&1
expect_code $? 1 "a spacing too small"
expect_text small.txt "Spacing too small. Max value is: 0.502793"
expect_text small.txt "Cannot display wave spreading function: CP2"
if grep -q "CP2 0.5" M.JNL; then fail "the refused DISPLAY was journalled"; fi
e2e_end "molibdisplay"
