#!/usr/bin/env bash
# Dialogs act only on what they show, on Xvfb, driven by xdotool, without a
# window manager or under the one that LISKAVOR_TEST_WM names. Each dialog
# is opened from the menus, the pointer left over the main window's menu
# bar: it takes the keyboard as it opens, and the keys below reach it
# there.
#  1. Create > Short Term Response: the space bar marks the first row of
#     the Response Variable list, End takes the keyboard's row to the last
#     row and scrolls it into view, where the space bar marks it; Home,
#     Page Down and Ctrl+End move the row, always in view. Tab and the
#     space bar mark the first wave direction; OK does the command on the
#     rows marked.
#  2. Delete > Wave Spectrum over twelve spectra: the space bar and Return
#     delete the first, the row shown marked.
#  3. Change > Spreading Function: Down chooses COS4 and shows its
#     description and power; closed by Escape and opened again, it shows
#     COS4 chosen with them; a click below the entries keeps COS4 chosen,
#     and Return changes COS4 to what the dialog shows. Change > Wave
#     Spectrum opened again likewise shows the values of the spectrum it
#     shows chosen.
#  4. File > Select Printer...: "Folder..." by the keyboard, and in the
#     folder chooser a name typed that is no folder: a box says so and no
#     printer is set up.
# Screenshots of the short-term dialog with the last row marked, of the
# spreading function opened again and of the refused folder are left in
# this test's build folder (shots/).
# Usage: lists.sh LISKAVOR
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
mkdir -p ini bin
export ULVAR_INI_DIR="$work/ini"
# A machine without printers: the lpstat that the program asks names none.
printf '#!/bin/sh\nexit 0\n' >bin/lpstat
chmod +x bin/lpstat
export PATH="$work/bin:$PATH"
{
  echo "DEFINE FREQUENCY-RANGE 0.2 1.5"
  echo "FILE READ WAMIT-RESULTS 'run/' ship"
  for i in $(seq 1 12); do echo "CREATE WAVE-SPECTRUM JS$i ' ' PIERSON-MOSKOWITZ SINGLE 3 $((i + 4))"; done
  echo "CREATE WAVE-SPREADING-FUNCTION COS4 'four' COSINE-POWER 4"
  echo "CREATE WAVE-SPREADING-FUNCTION COS6 'six' COSINE-POWER 6"
  echo "EXIT"
} | "$liskavor" -L /PREFIX=./ /NAME=W /STATUS=OLD >model.txt 2>&1
expect_code $? 0 "the model"
dialog_session_start

# The list after label $1 in the dump: "chosen caret top rows" (rows from
# 1; chosen "-" for none).
list_state() {
  awk -F'\t' -v l="$1" -v w="$fields_in" '$1 == "0" { inside = $9 == "1" && $4 == w }
    !inside { next } { t = $4; gsub(/^ +| +$/, "", t) }
    seen && ($3 == "list" || $3 == "multilist") && $9 == "1" { print ($11 == "" ? "-" : $11), $12, $13, $14; exit }
    t == l && $9 == "1" { seen = 1 }' dump.txt
}
# Whether the list after label $1 shows the rows $2 chosen ("-": none) and
# its keyboard's row at $3 (a number, or "last": the list's last row, past
# the rows its height shows), among the rows shown.
list_is() {
  local chosen caret top rows
  read -r chosen caret top rows <<<"$(list_state "$1")"
  [ "${chosen:-}" = "$2" ] && [ -n "${rows:-}" ] || return 1
  [ "$caret" -ge "$top" ] && [ "$caret" -lt $((top + rows)) ] || return 1
  if [ "$3" = last ]; then [ "$caret" -gt "$rows" ]; else [ "$caret" = "$3" ]; fi
}
# expect_list LABEL CHOSEN CARET WHAT: list_is within 10 s, else a failure.
expect_list() {
  wait_until 10 list_is "$1" "$2" "$3" ||
    fail "$4: '$1' shows '$(list_state "$1")' (chosen, keyboard's row, first shown, rows), not $2 at $3"
}
# Opens dialog TITLE by the menu entry RIGHT DOWN: it has the keyboard.
open_with_keyboard() {
  open_dialog "$1" "$2" "$3" || return 1
  wait_until 10 dialog_has_keyboard "$3" || { fail "$3 does not take the keyboard"; show_state; }
}
# The rows marked in the list after label $1, as the dump shows them.
marked() { list_state "$1" | cut -d' ' -f1; }

# ---- 1. Create > Short Term Response ------------------------------------------

if open_with_keyboard 3 6 "Create Short Term Response"; then
  xdotool key space
  expect_list "Response Variable" 1 1 "the space bar"
  xdotool key End
  expect_list "Response Variable" 1 last "End"
  read -r _ last _ <<<"$(list_state "Response Variable")"
  xdotool key space
  expect_list "Response Variable" "1,$last" "$last" "the space bar at the last row"
  photograph short_term_last_row_marked.png
  xdotool key Home
  expect_list "Response Variable" "1,$last" 1 "Home"
  read -r _ _ _ rows <<<"$(list_state "Response Variable")"
  xdotool key Page_Down
  expect_list "Response Variable" "1,$last" "$rows" "Page Down"
  xdotool key ctrl+End
  expect_list "Response Variable" "1,$last" "$last" "Ctrl+End"
  xdotool key Tab space
  expect_list "Wave Direction" 1 1 "Tab and the space bar"
  fill "Wave spectrum Prefix" "JS"
  fill "Minimum Sequence No" 1
  fill "Maximum Sequence No" 1
  # HEAVE and PVEL23 are the list's first and last rows.
  ok_journals "CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE PVEL23 ) ( ONLY 0.0 ) JS 1 1 NONE"
  wait_for window_gone "Create Short Term Response" || fail "Create Short Term Response stays open after OK"
fi

# ---- 2. Delete > Wave Spectrum ---------------------------------------------------

if open_with_keyboard 5 9 "Delete Wave Spectrum"; then
  xdotool key space
  expect_list "Wave Spectrum" 1 1 "the space bar"
  xdotool key Return
  wait_for journalled "DELETE WAVE-SPECTRUM ( ONLY JS1 )" || { fail "JS1 not deleted"; show "$journal"; }
  wait_for window_gone "Delete Wave Spectrum" || fail "Delete Wave Spectrum stays open after Return"
fi

# ---- 3. Change dialogs opened again -----------------------------------------------

# Whether the dialog shows COS4 chosen with its description and power.
shows_cos4() {
  shows list Name 1 && shows input Description four && shows input Power 4
}
if open_with_keyboard 2 7 "Change Spreading Function"; then
  xdotool key Down
  wait_until 10 shows_cos4 || fail "Down: the dialog shows $(value_after list Name) '$(value_after input Description)' $(value_after input Power)"
  xdotool key Escape
  wait_for window_gone "Change Spreading Function" || fail "Change Spreading Function stays after Escape"
fi
if open_with_keyboard 2 7 "Change Spreading Function"; then
  wait_until 10 shows_cos4 ||
    fail "opened again, the dialog shows $(value_after list Name) '$(value_after input Description)' $(value_after input Power)"
  photograph change_spreading_function_again.png
  read -r x y w h <<<"$(after_label list Name all)"
  xdotool mousemove $((x + w / 2)) $((y + h - 6)) click 1
  sleep 0.5
  wait_until 10 shows_cos4 || fail "a click below the entries: the list shows '$(value_after list Name)' chosen"
  ok_journals "CHANGE WAVE-SPREADING-FUNCTION COS4 four COSINE-POWER 4"
  wait_for window_gone "Change Spreading Function" || fail "Change Spreading Function stays open after Return"
fi
if open_with_keyboard 2 6 "Change Wave Spectrum"; then
  xdotool key Down
  wait_until 10 shows input Hs 3.0 || fail "Down: Hs shows '$(value_after input Hs)'"
  xdotool key Escape
  wait_for window_gone "Change Wave Spectrum" || fail "Change Wave Spectrum stays after Escape"
fi
if open_with_keyboard 2 6 "Change Wave Spectrum"; then
  wait_until 10 shows input Hs 3.0 || fail "opened again with '$(value_after list Name)' chosen, Hs shows '$(value_after input Hs)'"
  xdotool key Escape
  wait_for window_gone "Change Wave Spectrum" || fail "Change Wave Spectrum stays after Escape"
fi

# ---- 4. A printer folder that is not there --------------------------------------

chooser_titled() { awk -F'\t' -v t="$1" '$2 == "0" && $3 == "chooser" && $4 == t { f = 1 } END { exit !f }' dump.txt; }
folder_chooser() { chooser_titled "Print Setup" && grep -q "$(printf '\tname\t')" dump.txt; }
name_shows() { awk -F'\t' -v v="$1" '$2 == "0" && $3 == "name" { f = $11 == v } END { exit !f }' dump.txt; }
printer_list_open() { chooser_titled "Print Setup"; }
if menu_entry 0 4 printer_list_open; then
  xdotool key Down Return
  if wait_for folder_chooser && wait_for chooser_placed "Print Setup"; then
    read -r nx ny <<<"$(awk -F'\t' '$2 == "0" && $3 == "name" { print $5 + $7 - 20, $6 + $8 - 5; exit }' dump.txt)"
    xdotool mousemove "$nx" "$ny" click 1
    wait_until 10 keyboard_here
    # After the folder the chooser shows, a name that begins as no name
    # there does: the chooser completes none of it.
    xdotool key End
    xdotool type --delay 20 "zq-no-folder"
    wait_until 10 name_shows "$work/zq-no-folder" || fail "the folder's name shows '$(awk -F'\t' '$3 == "name" { print $11 }' dump.txt)'"
    xdotool key Return
    if wait_for box_open; then
      box_holds "No printer is set up: the folder $work/zq-no-folder does not exist." || { fail "the box says"; box_lines | show /dev/stdin; }
      photograph printer_folder_refused.png
      answer_box || fail "the box stays"
    else
      fail "a folder that is not there is taken without a word"
    fi
  else
    fail "Down and Return in the printer list open no folder chooser"
  fi
  chooser_closed || close_chooser
fi
[ ! -e ini/printer.ini ] || { fail "a printer was set up"; show ini/printer.ini; }

file_exit
e2e_end "dialogs act on what they show${LISKAVOR_TEST_WM:+ under $LISKAVOR_TEST_WM}"
