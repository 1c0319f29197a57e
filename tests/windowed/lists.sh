#!/usr/bin/env bash
# Dialogs act only on what they show, on Xvfb, driven by xdotool, without a
# window manager or under the one that LISKAVOR_TEST_WM names. Each dialog
# is opened from the menus, the pointer left over the main window's menu
# bar: it takes the keyboard as it opens, and the keys below reach it
# there.
#  0. The main window has the keyboard from the start: F10, the pointer
#     away from every window and nothing clicked, opens the first menu.
#  1. Create > Short Term Response: the space bar marks the first row of
#     the Response Variable list, End takes the keyboard's row to the last
#     row and scrolls it into view, where the space bar marks it; Home,
#     Page Down and Ctrl+End move the row, always in view. Tab and the
#     space bar mark the first wave direction; OK does the command on the
#     rows marked.
#  2. Delete > Wave Spectrum over twelve spectra: a click on the first row
#     marks it; after three quick clicks on the list's lower scroll arrow
#     the space bar marks the row the keyboard has among the rows shown and
#     does nothing else (the dialog stays, nothing is deleted). Opened
#     again, the space bar and Return delete the first, the row shown
#     marked.
#  3. Change > Spreading Function: Down chooses COS4 and shows its
#     description and power; closed by Escape and opened again, it shows
#     COS4 chosen with them; a click below the entries keeps COS4 chosen,
#     and Return, nothing edited, closes it and does no command; opened
#     again, the power typed and Return change COS4 to what the dialog
#     shows. Change > Wave Spectrum opened again keeps the spectrum chosen
#     the last time (the second) and shows its values, and so does Change >
#     Response Variable (PITCH); there Return without an edit does no
#     command and leaves the model file as it was, byte for byte, while a
#     description typed is stored. Change > Long Term Fatigue shows no
#     S-N curve chosen until a fatigue is, then the curve that fatigue
#     holds, which OK keeps.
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
  echo "ASSIGN WAVE-STATISTICS 0 KEL-NA"
  echo "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1"
  echo "CREATE SN-CURVE S1 USER 'one slope' 3 100 7 ALIGNED-WITH-FIRST"
  echo "CREATE LONG-TERM-FATIGUE ( HEAVE ) ( 0 ) S1"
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
# expect_list LABEL CHOSEN CARET WHAT: list_is within 30 s, else a failure.
expect_list() {
  wait_until 30 list_is "$1" "$2" "$3" ||
    fail "$4: '$1' shows '$(list_state "$1")' (chosen, keyboard's row, first shown, rows), not $2 at $3"
}
# Opens dialog TITLE by the menu entry RIGHT DOWN: it has the keyboard.
open_with_keyboard() {
  open_dialog "$1" "$2" "$3" || return 1
  wait_until 30 dialog_has_keyboard "$3" || { fail "$3 does not take the keyboard"; show_state; }
}
# The rows marked in the list after label $1, as the dump shows them.
marked() { list_state "$1" | cut -d' ' -f1; }

# ---- 0. The keyboard from the start -------------------------------------------

main_title="$(awk -F'\t' '$3 == "window" && $9 == "1" { print $4; exit }' dump.txt)"
main_has_keyboard() { dialog_has_keyboard "$main_title"; }
# Nothing under the pointer: the keys go where the keyboard is.
xdotool mousemove 1275 1019
if wait_until 30 main_has_keyboard; then
  xdotool key F10
  if wait_until 30 popup_shown; then
    xdotool key Escape
    wait_until 30 no_popup
  else
    fail "F10 at start opens no menu"
  fi
else
  fail "the main window does not have the keyboard at start"
  show_state
fi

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

# The list's first row shown, once it is past the first and has stayed so
# for a second: every click on the arrow has been taken, however slowly
# the program runs.
last_top=
scrolled() {
  local top
  read -r _ _ top _ <<<"$(list_state "Wave Spectrum")"
  [ "${top:-1}" -gt 1 ] || return 1
  [ "$top" = "$last_top" ] && return 0
  last_top=$top
  sleep 1
  return 1
}
# Whether the list marks the first row and the keyboard's row, the first
# of those shown, past the first.
marks_first_and_keyboards_row() {
  local chosen caret top rows
  read -r chosen caret top rows <<<"$(list_state "Wave Spectrum")"
  [ -n "${rows:-}" ] && [ "$caret" -gt 1 ] && [ "$caret" = "$top" ] && [ "$chosen" = "1,$caret" ]
}
if open_with_keyboard 5 10 "Delete Wave Spectrum"; then
  read -r x y w h <<<"$(after_label multilist "Wave Spectrum" all)"
  xdotool mousemove $((x + 30)) $((y + 8)) click 1
  expect_list "Wave Spectrum" 1 1 "a click on the first row"
  sleep 0.6
  # The arrow at the foot of the list's scroll bar, three times quickly.
  xdotool mousemove $((x + w - 10)) $((y + h - 10)) click --repeat 3 --delay 80 1
  if wait_until 20 scrolled; then
    xdotool key space
    wait_until 30 marks_first_and_keyboards_row ||
      fail "the space bar after clicks on the scroll arrow: the list shows '$(list_state "Wave Spectrum")' (chosen, keyboard's row, first shown, rows)"
    sleep 1
    window_shown "Delete Wave Spectrum" || fail "the space bar after clicks on the scroll arrow closed the dialog"
    expect_no_text "$journal" "DELETE WAVE-SPECTRUM"
    photograph delete_space_after_scroll_arrow.png
  else
    fail "clicks on the scroll arrow do not scroll: '$(list_state "Wave Spectrum")'"
  fi
  xdotool key Escape
  wait_for window_gone "Delete Wave Spectrum" || fail "Delete Wave Spectrum stays after Escape"
fi
if open_with_keyboard 5 10 "Delete Wave Spectrum"; then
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
if open_with_keyboard 2 8 "Change Spreading Function"; then
  xdotool key Down
  wait_until 30 shows_cos4 || fail "Down: the dialog shows $(value_after list Name) '$(value_after input Description)' $(value_after input Power)"
  xdotool key Escape
  wait_for window_gone "Change Spreading Function" || fail "Change Spreading Function stays after Escape"
fi
if open_with_keyboard 2 8 "Change Spreading Function"; then
  wait_until 30 shows_cos4 ||
    fail "opened again, the dialog shows $(value_after list Name) '$(value_after input Description)' $(value_after input Power)"
  photograph change_spreading_function_again.png
  read -r x y w h <<<"$(after_label list Name all)"
  xdotool mousemove $((x + w / 2)) $((y + h - 6)) click 1
  sleep 0.5
  wait_until 30 shows_cos4 || fail "a click below the entries: the list shows '$(value_after list Name)' chosen"
  wait_until 30 keyboard_here
  xdotool key Return
  wait_for window_gone "Change Spreading Function" || fail "Change Spreading Function stays open after Return"
  sleep 1
  expect_no_text "$journal" "CHANGE WAVE-SPREADING-FUNCTION"
fi
if open_with_keyboard 2 8 "Change Spreading Function"; then
  wait_until 30 shows_cos4 || fail "opened a third time, the dialog shows $(value_after list Name)"
  fill Power 5
  ok_journals "CHANGE WAVE-SPREADING-FUNCTION COS4 four COSINE-POWER 5"
  wait_for window_gone "Change Spreading Function" || fail "Change Spreading Function stays open after Return"
fi
# The spectra are JS2 to JS12 (JS1 is deleted), Tz 6 to 16 s: the second
# row is JS3.
if open_with_keyboard 2 7 "Change Wave Spectrum"; then
  xdotool key Down
  wait_until 30 shows input Tz 7.0 || fail "Down: Tz shows '$(value_after input Tz)'"
  xdotool key Escape
  wait_for window_gone "Change Wave Spectrum" || fail "Change Wave Spectrum stays after Escape"
fi
if open_with_keyboard 2 7 "Change Wave Spectrum"; then
  wait_until 30 shows list Name 2 ||
    fail "opened again, the second spectrum chosen the last time: the list shows '$(value_after list Name)' chosen"
  wait_until 30 shows input Tz 7.0 || fail "opened again with '$(value_after list Name)' chosen, Tz shows '$(value_after input Tz)'"
  xdotool key Escape
  wait_for window_gone "Change Wave Spectrum" || fail "Change Wave Spectrum stays after Escape"
fi
# Change > Response Variable: PITCH is the list's second row.
pitch_description="Rigid body motion about y-axis"
rvar_list() { after_label list "Response Variable" all; }
if open_with_keyboard 2 4 "Change Response Variable"; then
  wait_until 30 shows list "Response Variable" 1 || fail "the dialog opens with '$(value_after list "Response Variable")' chosen"
  read -r x y w h <<<"$(rvar_list)"
  read -r _ _ _ rows <<<"$(list_state "Response Variable")"
  xdotool mousemove $((x + 30)) $((y + 2 + (h - 4) * 3 / (2 * ${rows:-1}))) click 1
  wait_until 30 shows list "Response Variable" 2 || fail "a click on PITCH: the list shows '$(value_after list "Response Variable")'"
  wait_until 30 shows input Description "$pitch_description" ||
    fail "PITCH chosen, the description shows '$(value_after input Description)'"
  xdotool key Escape
  wait_for window_gone "Change Response Variable" || fail "Change Response Variable stays after Escape"
fi
if open_with_keyboard 2 4 "Change Response Variable"; then
  wait_until 30 shows list "Response Variable" 2 ||
    fail "opened again, PITCH chosen the last time: the list shows '$(value_after list "Response Variable")' chosen"
  wait_until 30 shows input Description "$pitch_description" ||
    fail "opened again, the description shows '$(value_after input Description)'"
  cp W.MOD before_ok.MOD
  photograph change_response_variable_again.png
  wait_until 30 dialog_has_keyboard "Change Response Variable"
  xdotool key Return
  wait_for window_gone "Change Response Variable" || fail "Change Response Variable stays open after Return"
  sleep 1
  expect_no_text "$journal" "CHANGE RESPONSE-VARIABLE"
  cmp -s W.MOD before_ok.MOD || fail "Return without an edit changed the model file"
fi
if open_with_keyboard 2 4 "Change Response Variable"; then
  wait_until 30 shows list "Response Variable" 2 || fail "opened a third time: '$(value_after list "Response Variable")' chosen"
  fill Description "pitch, edited"
  wait_until 30 dialog_has_keyboard "Change Response Variable"
  xdotool key Return
  wait_for grep -q "CHANGE RESPONSE-VARIABLE PITCH 'pitch, edited'" "$journal" ||
    { fail "the description typed is not stored"; show "$journal"; }
  wait_for window_gone "Change Response Variable" || fail "Change Response Variable stays open after Return"
fi

# Change > Long Term Fatigue: HEAVE's fatigue holds S1. No curve shows
# chosen before a fatigue is; HEAVE chosen, S1 shows chosen, and OK keeps
# it.
curve_chosen() { [ "$(list_state "SN curve" | cut -d' ' -f1)" != "-" ]; }
if open_with_keyboard 2 1 "Change Long Term Fatigue"; then
  wait_until 30 label_shown "SN curve" || fail "Change Long Term Fatigue shows no S-N curve list"
  curve_chosen && fail "Change Long Term Fatigue opens with curve row $(list_state "SN curve" | cut -d' ' -f1) chosen"
  choose_row 1 "Response Variable"
  wait_until 30 curve_chosen || fail "HEAVE chosen, no curve shows chosen"
  choose_row 1 "Wave Direction"
  photograph change_long_term_fatigue.png
  ok_journals "CHANGE LONG-TERM-FATIGUE ( ONLY HEAVE ) ( ONLY 0.0 ) S1"
  wait_for window_gone "Change Long Term Fatigue" || fail "Change Long Term Fatigue stays open after Return"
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
    wait_until 30 keyboard_here
    # After the folder the chooser shows, a name that begins as no name
    # there does: the chooser completes none of it.
    xdotool key End
    xdotool type --delay 20 "zq-no-folder"
    wait_until 30 name_shows "$work/zq-no-folder" || fail "the folder's name shows '$(awk -F'\t' '$3 == "name" { print $11 }' dump.txt)'"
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
