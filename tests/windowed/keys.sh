#!/usr/bin/env bash
# The keyboard in the toolkit's own windows and at the menu bar, on Xvfb,
# driven by xdotool, without a window manager or under the one that
# LISKAVOR_TEST_WM names:
#  1. The start-up dialog's "..." chooser: the model V.MOD chosen (the
#     chooser's name field shows it), Tab to its Cancel and Return cancel
#     it (Prefix and Name stay); chosen again, Return in the name field
#     takes it (Name V).
#  2. The tool bar's "@" chooser: wave.jnl chosen, Tab to Cancel and
#     Return run nothing; chosen again, Return in the name field runs the
#     file, whose CREATE is journalled once.
#  3. F10 opens the menu bar's first menu, the arrow keys go on to Define
#     and down to Frequency Range, Return opens its dialog; Alt with the
#     underlined letter of Create opens that menu, the arrows and Return
#     reach Wave Spectrum.
#  4. File > Select Printer... by Alt+F, the arrows and Return: the
#     printer list is in the dump; Tab to Cancel and Return close it and
#     set up nothing; Return in the list presses OK, and with "Folder..."
#     chosen opens the folder chooser, where Tab to Cancel and Return set
#     up nothing; again, the folder chosen, Tab to OK and Return make it
#     the printer. The machine has no printers (the lpstat the program
#     asks names none): the list holds only "Folder...". Opened again and
#     again, the list has the keyboard (photographed with its mark), and
#     each of Down, Up, Home, End and the space bar chooses that one
#     entry; Return then opens the folder chooser.
#  5. Select > Data Set... with only COMMON: a click below the entry gives
#     the list the keyboard and chooses nothing; Return says that nothing
#     is chosen and leaves the dialog open, nothing journalled; Down
#     chooses COMMON, and a click below the entry keeps it chosen, as do
#     Up, Home, End and the space bar; Return then selects it
#     (journalled).
# Screenshots of each chooser with its Cancel focused, of the printer list
# (with its Cancel focused, and with its keyboard and its entry chosen),
# of the menus opened by F10 and by Alt and of the data set's list with
# the keyboard are left in this test's build folder (shots/).
# Usage: keys.sh LISKAVOR
set -u
liskavor="$1"
if [ -z "${KEYS_INNER:-}" ]; then
  export KEYS_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
dialog_session_begin
mkdir -p ini prints bin
export ULVAR_INI_DIR="$work/ini"
# A machine without printers: the lpstat that the program asks names none.
printf '#!/bin/sh\nexit 0\n' >bin/lpstat
chmod +x bin/lpstat
export PATH="$work/bin:$PATH"
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=V /STATUS=NEW >newv.txt 2>&1
expect_code $? 0 "the model V"
spectrum="CREATE WAVE-SPECTRUM JS1 ' ' PIERSON-MOSKOWITZ SINGLE 3 8"
printf '%s\n' "$spectrum" >wave.jnl
journal=V.JNL

# ---- The toolkit's choosers, through their rows in the dump ----------------

# The centre of the open chooser's row of kind $1 (and label $2), "x y".
chooser_row() {
  awk -F'\t' -v k="$1" -v l="${2:-}" '$2 == "0" && $3 == k { t = $4; gsub(/^ +| +$/, "", t) }
    $2 == "0" && $3 == k && (l == "" || t == l) { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' dump.txt
}
# Whether the chooser's name field shows $1.
name_shows() { awk -F'\t' -v v="$1" '$2 == "0" && $3 == "name" { f = $11 == v } END { exit !f }' dump.txt; }
# Whether the chooser's button $1 has the keyboard.
button_focused() {
  awk -F'\t' -v l="$1" '$2 == "0" && $3 == "button" { t = $4; gsub(/^ +| +$/, "", t); if (t == l && $11 == "1") f = 1 }
    END { exit !f }' dump.txt
}
# Whether the chooser's name field shows a path that ends in the name $1
# (a folder's with or without its "/").
name_ends() {
  awk -F'\t' -v n="$1" '$2 == "0" && $3 == "name" { v = $11; sub(/\/$/, "", v); k = length(n) + 1
    f = length(v) >= k && substr(v, length(v) - k + 1) == "/" n } END { exit !f }' dump.txt
}
# Chooses the entry $1 of the open chooser's file list (a folder without
# its "/") by the keyboard: a click on the list's first row gives it the
# keyboard, the arrow keys walk down to the entry, which the chooser takes
# into its name field; done when the dump shows it there, tried up to 3
# times.
pick_file() {
  local attempt index x y i keys
  for attempt in 1 2 3; do
    index="$(awk -F'\t' -v n="$1" '$2 == "0" && $3 == "file" { i++; t = $4; sub(/\/$/, "", t); if (t == n) { print i; exit } }' dump.txt)"
    read -r x y <<<"$(awk -F'\t' '$2 == "0" && $3 == "file" { print $5 + 20, $6 + 10; exit }' dump.txt)"
    [ -n "${index:-}" ] && [ -n "${y:-}" ] || { fail "the chooser does not list $1"; show dump.txt; return 1; }
    xdotool mousemove "$x" "$y" click 1
    wait_until 10 keyboard_here
    keys=()
    for ((i = 1; i < index; i++)); do keys+=(Down); done
    [ "${#keys[@]}" = 0 ] || xdotool key --delay 150 "${keys[@]}"
    wait_until 10 name_ends "$1" && return 0
  done
  fail "$1 chosen in the chooser's list: its name field shows '$(awk -F'\t' '$3 == "name" { print $11 }' dump.txt)'"
  return 1
}
# Gives the chooser's name field the keyboard, its text as it was.
keys_to_name() {
  local x y
  read -r x y <<<"$(chooser_row name)"
  xdotool mousemove "$x" "$y" click 1
  wait_until 10 keyboard_here
  xdotool key End
}
# Puts the pointer over the open chooser and waits until the keys go there.
keys_to_chooser() {
  local x y w h
  read -r x y w h <<<"$(awk -F'\t' '$2 == "0" && $3 == "chooser" { print $5, $6, $7, $8; exit }' dump.txt)"
  [ -n "${h:-}" ] || return 1
  xdotool mousemove $((x + w / 2)) $((y + 20))
  wait_until 10 keyboard_here
}
# Moves the keyboard by Tab to the chooser's button $1, one press at a
# time until the dump shows it there.
tab_to() {
  local presses
  keys_to_chooser
  for presses in 1 2 3 4 5 6 7 8 9 10; do
    button_focused "$1" && return 0
    xdotool key Tab
    wait_until 3 button_focused "$1" && return 0
  done
  fail "Tab does not reach the chooser's $1"
  show dump.txt
  return 1
}
chooser_titled() { awk -F'\t' -v t="$1" '$2 == "0" && $3 == "chooser" && $4 == t { f = 1 } END { exit !f }' dump.txt; }
# Whether the printer list shows "Folder..." as its last entry.
printer_list() { [ "$(awk -F'\t' '$2 == "0" && $3 == "item" { t = $4 } END { print t }' dump.txt)" = "Folder..." ]; }
# The printer list's rows: "name:chosen" joined by blanks.
printer_rows() { awk -F'\t' '$2 == "0" && $3 == "item" { printf "%s:%s ", $4, $11 }' dump.txt; }
folder_chosen() { awk -F'\t' '$2 == "0" && $3 == "item" && $4 == "Folder..." && $11 == "1" { f = 1 } END { exit !f }' dump.txt; }
# The folder chooser: a chooser titled Print Setup with a name field.
folder_chooser() { chooser_titled "Print Setup" && [ -n "$(chooser_row name)" ]; }

# ---- 1. The start-up dialog's chooser ----------------------------------------

rm -f dump.txt
"$liskavor" /PREFIX=./ /NAME=W >run.txt 2>&1 &
pid=$!
wait_for grep -q 'Cancel' dump.txt 2>/dev/null || { fail "no start-up dialog"; show run.txt; }
fields_in="$(awk -F'\t' '$3 == "window" { w = $4 } { t = $4; gsub(/^ +| +$/, "", t) } t == "Cancel" { print w; exit }' dump.txt)"
wait_for window_placed "$fields_in"
open_model_chooser() {
  read -r bx by _ <<<"$(widget '...')"
  xdotool mousemove "$bx" "$by" click 1
  wait_for chooser_any || { fail "no chooser from '...'"; show run.txt; return 1; }
}
open_model_chooser
pick_file V.MOD
tab_to Cancel
photograph startup_chooser_cancel_focused.png
xdotool key Return
wait_until 20 chooser_closed || fail "Return on the start-up chooser's focused Cancel leaves it open"
# The dialog takes a chosen file before the program waits again: the dump
# that shows the chooser gone shows the fields as they are.
shows input Prefix "./" || fail "Return on Cancel: the Prefix shows '$(value_after input Prefix)'"
shows input Name "W" || fail "Return on Cancel: the Name shows '$(value_after input Name)'"
chooser_closed || close_chooser
open_model_chooser
pick_file V.MOD
keys_to_name
xdotool key Return
wait_for chooser_closed || fail "Return in the start-up chooser's name field leaves it open"
wait_until 10 shows input Name "V" || fail "Return in the name field: the Name shows '$(value_after input Name)'"
read -r ox oy _ <<<"$(widget 'OK')"
xdotool mousemove "$ox" "$oy" click 1
main_window_ready || { fail "no main window"; show run.txt; }

# ---- 2. The tool bar's chooser of a command input file -------------------------

open_command_chooser() {
  read -r ax ay _ <<<"$(widget 'Read command input file')"
  xdotool mousemove "$ax" "$ay" click 1
  # A file run would hold the program in its boxes: the chooser would not
  # come.
  wait_for chooser_titled "Command Input File" || { fail "no chooser from '@' ($1)"; show run.txt; return 1; }
  ! box_open || { fail "a box is open: $(box_lines)"; return 1; }
}
open_command_chooser "first"
pick_file wave.jnl
tab_to Cancel
photograph command_chooser_cancel_focused.png
xdotool key Return
wait_until 20 chooser_closed || fail "Return on the command chooser's focused Cancel leaves it open"
# Return on Cancel ran the file if its boxes came.
open_command_chooser "after Return on Cancel" || { box_lines | show /dev/stdin; }
expect_no_text "$journal" "CREATE WAVE-SPECTRUM"
pick_file wave.jnl
keys_to_name
xdotool key Return
# The file's boxes are answered as they come, up to the last, which says
# that the file is closed (its text reaches the message area first).
answer_boxes "$pid" &
answering=$!
file_done() {
  awk -F'\t' '$3 == "text" && $9 == "1" { f = index($12, "Closing input file:") > 0; exit } END { exit !f }' dump.txt &&
    box_gone
}
wait_for journalled "$spectrum" || { fail "Return in the name field did not run wave.jnl"; show "$journal"; }
wait_for file_done || fail "the file's boxes stay: $(box_lines | tr '\n' ' ')"
kill "$answering" 2>/dev/null
wait "$answering" 2>/dev/null
count="$(grep -c 'CREATE WAVE-SPECTRUM' "$journal")"
[ "$count" = 1 ] || { fail "CREATE journalled $count times"; show "$journal"; }

# ---- 3. The menu bar from the keyboard ----------------------------------------

# Puts the pointer over the main window's message area and waits until the
# keys go there.
keys_to_main() {
  local mx my
  read -r mx my <<<"$(awk -F'\t' '$3 == "text" && $9 == "1" { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' dump.txt)"
  xdotool mousemove "$mx" "$my"
  [ -z "${LISKAVOR_TEST_WM:-}" ] || xdotool click 1
  wait_until 10 keyboard_here
}
# menu_keys OPEN TITLE SHOT KEYS...: OPEN (a key) opens a menu, SHOT is
# taken, KEYS then reach the entry whose dialog is TITLE; tried up to 3
# times (a loaded machine may lose keys).
menu_keys() {
  local open="$1" title="$2" shot="$3" attempt
  shift 3
  for attempt in 1 2 3; do
    keys_to_main
    xdotool key "$open"
    if wait_until 10 popup_shown; then
      [ "$attempt" = 1 ] && photograph "$shot"
      xdotool key --delay 300 "$@" Return
      if wait_for window_shown "$title"; then
        fields_in="$title"
        return 0
      fi
    fi
    xdotool key Escape
    wait_until 10 no_popup
  done
  fail "$open and $* do not open '$title'"
  show_state
  return 1
}
close_dialog() {
  local x y
  read -r x y _ <<<"$(awk -F'\t' -v t="$1" '$3 == "window" && $4 == t && $9 == "1" { print $5 + int($7 / 2), $6 + 10; exit }' dump.txt)"
  xdotool mousemove "$x" "$y"
  wait_until 10 keyboard_here
  xdotool key Escape
  wait_for window_gone "$1" || fail "$1 stays after Escape"
}
# Define is the fifth title, Frequency Range its second entry; Create's
# underlined letter is its second (Change took C before it), Wave Spectrum
# its tenth entry.
menu_keys F10 "Define Frequency Range" menu_by_f10.png Right Right Right Right Down Down &&
  close_dialog "Define Frequency Range"
menu_keys alt+r "Create Wave Spectrum" menu_by_alt.png Down Down Down Down Down Down Down Down Down Down &&
  close_dialog "Create Wave Spectrum"

# ---- 4. File > Select Printer... -----------------------------------------------

# Opens the printer list by Alt+F and the arrow keys to File's fourth
# entry, Select Printer... (after Read, Plot and Exit).
open_printer_list() {
  local attempt
  for attempt in 1 2 3; do
    keys_to_main
    xdotool key alt+f
    if wait_until 10 popup_shown; then
      xdotool key --delay 300 Down Down Down Down Return
      wait_for chooser_titled "Print Setup" && wait_for chooser_placed "Print Setup" && return 0
    fi
    xdotool key Escape
    wait_until 10 no_popup
  done
  fail "Alt+F, the arrows and Return do not open the printer list"
  show_state
  return 1
}
# Chooses "Folder..." (the last entry) in the printer list: a click on its
# first row gives the list the keyboard, the arrow keys walk down.
choose_folder_entry() {
  local presses x y
  read -r x y <<<"$(awk -F'\t' '$2 == "0" && $3 == "item" { print $5 + 20, $6 + 10; exit }' dump.txt)"
  xdotool mousemove "$x" "$y" click 1
  wait_until 10 keyboard_here
  for presses in $(seq 1 40); do
    folder_chosen && return 0
    xdotool key Down
    wait_until 3 folder_chosen && return 0
  done
  fail "'Folder...' not chosen: $(printer_rows)"
  show_state
  return 1
}
no_printer() { [ ! -e ini/printer.ini ] || { fail "a printer was set up"; show ini/printer.ini; }; }

open_printer_list
printer_list || fail "the dump does not list the printer list's entries: $(printer_rows)"
tab_to Cancel
photograph printer_list_cancel_focused.png
xdotool key Return
wait_until 20 chooser_closed || fail "Return on the printer list's focused Cancel leaves it open"
no_printer
if open_printer_list; then
  choose_folder_entry
  xdotool key Return
  wait_for folder_chooser || fail "Return in the printer list with Folder... chosen opens no folder chooser"
  tab_to Cancel
  photograph folder_chooser_cancel_focused.png
  xdotool key Return
  wait_until 20 chooser_closed || fail "Return on the folder chooser's focused Cancel leaves it open"
  no_printer
fi
if open_printer_list; then
  choose_folder_entry
  xdotool key Return
  wait_for folder_chooser || fail "no folder chooser"
  pick_file prints
  tab_to OK
  xdotool key Return
  wait_until 20 chooser_closed || fail "Return on the folder chooser's focused OK leaves it open"
  wait_until 10 test -e ini/printer.ini || fail "the folder chosen is not the printer"
  [ -e ini/printer.ini ] && expect_text ini/printer.ini "device=file:$work/prints,file,file:$work/prints"
fi

# The printer list by the keyboard alone: it has the keyboard when it
# opens, nothing chosen; the first key chooses its one entry. Escape in
# the list and in the folder chooser leave the printer as it was.
cp ini/printer.ini printer.before 2>/dev/null
for key in Down Up Home End space; do
  open_printer_list || break
  keys_to_chooser
  [ "$(printer_rows)" = "Folder...:0 " ] || fail "the printer list opens with $(printer_rows)"
  [ "$key" = Down ] && photograph printer_list_keyboard.png
  xdotool key "$key"
  wait_until 10 folder_chosen || fail "$key in the printer list chooses nothing: $(printer_rows)"
  if [ "$key" = space ]; then
    photograph printer_list_chosen_by_keys.png
    xdotool key Return
    wait_for folder_chooser || fail "Return after the space bar in the printer list opens no folder chooser"
    close_chooser
  else
    xdotool key Escape
    wait_until 20 chooser_closed || fail "Escape leaves the printer list open"
  fi
done
cmp -s ini/printer.ini printer.before || { fail "the printer changed"; show ini/printer.ini; }

# ---- 5. Select > Data Set... ---------------------------------------------------

# The data set's list: a click below its one entry gives it the keyboard
# and leaves the choice as it was, $1 ("" for none, 1 for COMMON).
keys_to_data_set_list() {
  local x y w h
  read -r x y w h <<<"$(after_label list "Data Set or Body Name" all)"
  [ -n "${h:-}" ] || { fail "no list in Select Data Set"; return 1; }
  xdotool mousemove $((x + w / 2)) $((y + h - 8)) click 1
  wait_until 10 keyboard_here
  sleep 0.5
  wait_until 10 shows list "Data Set or Body Name" "$1" ||
    fail "a click below the entry: the list shows '$(value_after list "Data Set or Body Name")' chosen, not '$1'"
}
if open_dialog 9 1 "Select Data Set"; then
  keys_to_data_set_list ""
  photograph data_set_list_keyboard.png
  xdotool key Return
  if wait_for box_open; then
    box_holds "No input to: Data Set or Body Name." || { fail "the box says"; box_lines | show /dev/stdin; }
    answer_box || fail "the box stays"
  else
    fail "Return in the data set's list with nothing chosen says nothing"
  fi
  window_shown "Select Data Set" || fail "Select Data Set closed after Return with nothing chosen"
  expect_no_text "$journal" "SELECT DATA-SET"
  for key in Down Up Home End space; do
    if [ "$key" = Down ]; then keys_to_data_set_list ""; else keys_to_data_set_list 1; fi
    xdotool key "$key"
    wait_until 10 shows list "Data Set or Body Name" 1 || fail "$key in the data set's list chooses nothing"
  done
  xdotool key Return
  wait_for journalled "SELECT DATA-SET COMMON" || { fail "Return with COMMON chosen selects nothing"; show "$journal"; }
  wait_for window_gone "Select Data Set" || fail "Select Data Set stays open after Return"
fi

file_exit
e2e_end "keys in the toolkit's windows"
