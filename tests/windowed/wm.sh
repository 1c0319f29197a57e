#!/usr/bin/env bash
# The windowed program under a window manager on Xvfb (the one that
# LISKAVOR_TEST_WM names, openbox when it names none), driven by xdotool:
#  1. a dialog belongs to the main window: it is transient for it and stays
#     above it when the main window is activated;
#  2. a print through the main window's menu shows the Print window and
#     leaves the dialog above the main window;
#  3. a value that the dialog's field refuses (Hs "abc", left by Tab) gives
#     its box above the dialog, transient for it, and once the box is
#     answered the dialog has the keyboard again: the value typed next
#     reaches the next field, and the command is journalled with it;
#  3b. Escape in a dialog closes it as its Cancel does: nothing typed in it
#     is done;
#  4. the Print window closes from its frame (the manager's Close, which
#     asks by WM_DELETE_WINDOW), the program goes on, and the next print
#     brings the window back with its text; its Print Selected with
#     nothing selected, and its Print All to a printer folder, say in a box
#     what came of them;
#  5. the journal replays in line mode into a model that prints the same.
# Screenshots of the box over its dialog, of the dialog after it and of the
# Print window's boxes are left in this test's build folder (shots/).
# Usage: wm.sh LISKAVOR
set -u
liskavor="$1"

if [ -z "${WINDOWED_INNER:-}" ]; then
  export WINDOWED_INNER=1
  export LISKAVOR_TEST_WM="${LISKAVOR_TEST_WM:-openbox}"
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
windowed_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship >/dev/null || { echo "cannot write the fixture"; exit 2; }
# The default printer writes its jobs into the folder j.
mkdir -p ini j
export ULVAR_INI_DIR="$work/ini"
printf '[windows]\ndevice=file:j,winspool,Ne00:\n' >ini/printer.ini
printf "FILE READ WAMIT-RESULTS 'run/' ship\nEXIT\n" | "$liskavor" -L /PREFIX=./ /NAME=W /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "the model"

# The windows the manager manages, bottom to top: "id|title|transient-for"
# (the id a transient window is transient for, else empty).
clients() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ','); do
    printf '%s|%s|%s\n' "$((id))" "$(xprop -id "$id" WM_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')" \
      "$(xprop -id "$id" WM_TRANSIENT_FOR | sed -n 's/.*# //p' | xargs -r printf '%d')"
  done
}
# The id of the managed window titled $1 (the boxes have an empty title).
client() { clients | awk -F'|' -v t="$1" '$2 == t { print $1 }' | tail -1; }
# Whether window $1 stands above window $2.
above() { clients | awk -F'|' -v a="$1" -v b="$2" '$1 == b { seenb = NR } $1 == a { seena = NR } END { exit !(seena > seenb && seenb > 0) }'; }
journalled() { grep -qF -- "$1" W.JNL; }

"$liskavor" /PREFIX=./ /NAME=W /STATUS=OLD >run.txt 2>&1 &
pid=$!
main_window_ready || { fail "no main window"; show run.txt; }
main_title="$(awk -F'\t' '$3 == "window" && $9 == "1" { print $4; exit }' dump.txt)"
main="$(client "$main_title")"
[ -n "$main" ] || fail "the manager does not manage the main window"

# 1. Create > Wave Spectrum (the fourth title, its tenth entry).
open_dialog 3 10 "Create Wave Spectrum"
dialog="$(client "Create Wave Spectrum")"
[ -n "$dialog" ] || fail "the manager does not manage the dialog"
clients | grep -qx "$dialog|Create Wave Spectrum|$main" || { fail "the dialog is not transient for the main window"; clients | show /dev/stdin; }
xdotool windowactivate --sync "$main" 2>/dev/null
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
wait_until 10 active "$main" || fail "the main window was not activated"
above "$dialog" "$main" || { fail "the main window, activated, covers the dialog"; clients | show /dev/stdin; }

# 2. Print > Data Set (the eighth title, its first entry), with the dialog
# open, shows the Print window.
print_window() { clients | awk -F'|' '$2 ~ /    Print$/ { print $1 }' | tail -1; }
printed() { [ -n "$(print_window)" ]; }
not_printed() { [ -z "$(print_window)" ]; }
menu_entry 7 1 printed || fail "no Print window"
above "$dialog" "$main" || { fail "the main window's menu brought it over the dialog"; clients | show /dev/stdin; }

# 3. A refused Hs ("abc") left by Tab, which takes the keyboard on to Tz:
# the box belongs to the dialog.
box_shown() { [ -n "$(client "")" ]; }
box_gone() { [ -z "$(client "")" ]; }
fill "Name" "JS1"
fill "Hs" "abc"
xdotool key Tab
if wait_for box_shown; then
  box="$(client "")"
  clients | grep -qx "$box||$dialog" || { fail "the box is not transient for its dialog"; clients | show /dev/stdin; }
  above "$box" "$dialog" && above "$dialog" "$main" ||
    { fail "the box does not stand above its dialog above the main window"; clients | show /dev/stdin; }
  photograph box_over_dialog.png
  xdotool key Return
  wait_for box_gone || fail "the box stays"
else
  fail "no box for Hs abc"
fi
# The dialog has the keyboard again, in the field after Hs.
focused() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }
wait_for focused "$dialog" || fail "the dialog does not have the keyboard after its box"
xdotool type --delay 30 "8"
wait_for shows input Tz 8
photograph dialog_after_box.png
fill "Hs" "3"
xdotool key Return
wait_for journalled "CREATE WAVE-SPECTRUM JS1" ||
  { fail "the spectrum was not created"; show W.JNL; tail -20 run.txt | show /dev/stdin; }
grep -F "CREATE WAVE-SPECTRUM JS1" W.JNL | grep -qE ' 3 8( |$)' || { fail "Tz typed after the box was lost"; show W.JNL; }

# 3b. Escape, the dialog having the keyboard, leaves it as Cancel does.
open_dialog 3 10 "Create Wave Spectrum"
fill "Name" "JS9"
xdotool key Escape
wait_for window_gone "Create Wave Spectrum" || fail "Escape left the dialog open"

# 4. The manager's Close (Alt+F4) closes the Print window; the next print
# brings it back with the listing.
printwin="$(print_window)"
if [ -n "$printwin" ]; then
  xdotool windowactivate --sync "$printwin" 2>/dev/null
  xdotool key alt+F4
  wait_for not_printed || fail "the Print window does not close from its frame"
fi
kill -0 "$pid" 2>/dev/null || fail "the program ended with its Print window"
menu_entry 7 1 printed || fail "the next print does not bring the Print window back"
print_text_shown() {
  awk -F'\t' '$1 == "0" { inside = ($3 == "window" && $4 ~ /    Print$/ && $9 == "1") } inside && $3 == "text" && $12 ~ /Current data set is/ { f = 1 } END { exit !f }' dump.txt
}
wait_for print_text_shown || { fail "the Print window came back without the listing"; show dump.txt; }

# 4b. The Print window's buttons say in a box what came of them: Print
# Selected with nothing selected that nothing was printed, Print All the
# file it wrote into the printer's folder.
for case in "Print Selected|No hardcopy: no text is selected.|print_selected_box.png" \
  "Print All|Hardcopy written to the file j/hardcopy-001.ps.|hardcopy_box.png"; do
  IFS='|' read -r button said shot <<<"$case"
  read -r bx by _ <<<"$(widget "$button")"
  xdotool mousemove "$bx" "$by" click 1
  if wait_for box_shown; then
    wait_for box_holds "$said" || { fail "$button: the box does not say '$said'"; box_lines | show /dev/stdin; }
    photograph "$shot"
    xdotool key Return
    wait_for box_gone || fail "$button: the box stays"
  else
    fail "$button showed no box"
  fi
done
[ -s j/hardcopy-001.ps ] || fail "Print All wrote no job"

# File > Exit ends the session.
file_exit
trailer_ok W.JNL || fail "journal without its trailer"
expect_no_text W.JNL "JS9"
# The journal, replayed in line mode, makes the same model.
expect_replay W
e2e_end "windowed program under $LISKAVOR_TEST_WM"
