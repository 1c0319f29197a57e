#!/usr/bin/env bash
# Dialogs on Xvfb, driven by xdotool, without a window manager or under the
# one that LISKAVOR_TEST_WM names:
#  1. Create > Wave Spectrum and Define > Frequency Range made small
#     (xdotool windowsize) and given their own size back show what they
#     showed before, pixel for pixel: every field and the OK, Apply and
#     Cancel buttons where they were. Closed by Escape and opened again
#     from the menu, they show it again. Without a manager the small size
#     is forced on the dialog; a manager keeps the one size the dialog
#     gives it.
#  2. After the round trip Define > Frequency Range's OK, clicked, does the
#     command.
#  3. Create > Wave Spectrum's OK with Tz left empty: a box and the main
#     window's message area say "No input to: Tz.", the dialog stays and
#     nothing is journalled; with Tz given, the same OK creates the
#     spectrum.
#  4. With a picture in the main window's graphics pane, a dialog opened
#     from the menu takes the keyboard (with or without a window manager)
#     and closes by Escape with the pointer over the pane: the pane does
#     not take the key from the dialog that has the keyboard.
#  5. Return presses the push button that has the focus: Delete > Wave
#     Spectrum with JS1 chosen and Cancel reached by Tab deletes nothing
#     and closes; Return in its list presses OK, the default, as before.
#  6. Change > Wave Statistics on a model with only the built-in scatter
#     diagrams shows a Close and takes the keyboard, and Escape with the
#     pointer over the main window's menu bar closes it.
# Screenshots of each dialog before, while small and after the round trip,
# of the box, of the dialog over the pane before and after its Escape, of
# Delete Wave Spectrum with Cancel focused and of Change Wave Statistics
# are left in this test's build folder (shots/).
# Usage: dialogs.sh LISKAVOR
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

# The picture of X window $1 in file $2.
picture() { import -window "$1" "$2" 2>/dev/null; }
# Whether pictures $1 and $2 differ in no pixel.
same_pictures() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# The picture of window $1 taken anew in $3 until it is picture $2.
pictured_as() { picture "$1" "$3" && same_pictures "$2" "$3"; }
# Whether X window $1 is $2 x $3 pixels large.
sized() { [ "$(window_rect "$1" | cut -d' ' -f3-4)" = "$2 $3" ]; }
# The picture of dialog $1 in $2 once it has stopped changing.
settled_picture() {
  local id
  id="$(windows_titled "$1" | head -1)"
  picture "$id" "$2" || return 1
  sleep 0.5
  pictured_as "$id" "$2" "$work/again.png"
}
# The last line of the main window's message area is $1.
message_shown() {
  awk -F'\t' -v m="$1" '$3 == "text" && $9 == "1" { t = $12; gsub(/^ +| +$/, "", t); if (t == m) f = 1 }
    END { exit !f }' dump.txt
}

# round_trip TITLE STEM: the dialog TITLE (open) made 90 x 60 pixels and
# given its size back shows its picture from before; closed and opened
# again through the menu entry RIGHT DOWN ($3 $4), it shows it again.
round_trip() {
  local title="$1" stem="$2" id x y w h
  wait_for settled_picture "$title" "$shots/${stem}_before.png" || { fail "$title does not stand still"; return 1; }
  id="$(windows_titled "$title" | head -1)"
  read -r x y w h <<<"$(window_rect "$id")"
  xdotool windowsize "$id" 90 60
  if [ -z "${LISKAVOR_TEST_WM:-}" ]; then
    wait_until 10 sized "$id" 90 60 || fail "$title was not made small: $(window_rect "$id")"
  else
    sleep 1
  fi
  photograph "${stem}_small.png"
  xdotool windowsize "$id" "$w" "$h"
  wait_until 10 sized "$id" "$w" "$h" || fail "$title did not take its size back: $(window_rect "$id")"
  wait_until 10 pictured_as "$id" "$shots/${stem}_before.png" "$shots/${stem}_after.png" ||
    fail "$title after the round trip differs from before: see shots/${stem}_after.png"
  photograph "${stem}_after_screen.png"
  xdotool mousemove $((x + w / 2)) $((y + 10))
  wait_until 10 keyboard_here
  xdotool key Escape
  wait_for window_gone "$title" || { fail "$title stays after Escape"; return 1; }
  open_dialog "$3" "$4" "$title" || return 1
  id="$(windows_titled "$title" | head -1)"
  wait_until 10 pictured_as "$id" "$shots/${stem}_before.png" "$shots/${stem}_reopened.png" ||
    fail "$title opened again differs from before: see shots/${stem}_reopened.png"
}

# 1 and 3. Create > Wave Spectrum (the fourth title's tenth entry).
open_dialog 3 10 "Create Wave Spectrum"
round_trip "Create Wave Spectrum" create_wave_spectrum 3 10
fill "Name" "JS1"
fill "Hs" 3
fill "Tz" ""
xdotool key Return
if wait_for box_open; then
  box_holds "No input to: Tz." || { fail "the box says"; box_lines | show /dev/stdin; }
  photograph create_wave_spectrum_no_tz.png
  wait_for message_shown "No input to: Tz." || fail "the message area does not say that Tz is missing"
  answer_box || fail "the box stays"
else
  fail "OK with Tz empty says nothing"
fi
window_shown "Create Wave Spectrum" || fail "Create Wave Spectrum closed after OK with Tz empty"
expect_no_text "$journal" "CREATE WAVE-SPECTRUM"
fill "Tz" 8
ok_journals "CREATE WAVE-SPECTRUM JS1 ' ' PIERSON-MOSKOWITZ SINGLE 3 8"
wait_for window_gone "Create Wave Spectrum" || fail "Create Wave Spectrum stays open after OK"

# 1 and 2. Define > Frequency Range (the fifth title's second entry): its
# OK clicked after the round trip.
open_dialog 4 2 "Define Frequency Range"
round_trip "Define Frequency Range" define_frequency_range 4 2
fill "Lower Frequency" 0.2
fill "Upper Frequency" 1.5
read -r ox oy _ <<<"$(widget 'OK')"
xdotool mousemove "$ox" "$oy" click 1
wait_for journalled "DEFINE FREQUENCY-RANGE 0.2 1.5" || { fail "OK after the round trip did nothing"; show "$journal"; }

# 5. Delete > Wave Spectrum (the sixth title's tenth entry): Tab from the
# list past OK and Apply to Cancel, then Return.
open_dialog 5 10 "Delete Wave Spectrum"
choose_row 1 "Wave Spectrum"
xdotool key --delay 100 Tab Tab Tab
photograph delete_wave_spectrum_cancel_focused.png
xdotool key Return
wait_for window_gone "Delete Wave Spectrum" || fail "Return on the focused Cancel leaves Delete Wave Spectrum open"
expect_no_text "$journal" "DELETE WAVE-SPECTRUM"
open_dialog 5 10 "Delete Wave Spectrum"
choose_row 1 "Wave Spectrum"
ok_journals "DELETE WAVE-SPECTRUM ( ONLY JS1 )"
wait_for window_gone "Delete Wave Spectrum" || fail "Delete Wave Spectrum stays open after its OK"

# 4. Escape over the graphics pane.
command_mode
command_line "SET DISPLAY DESTINATION SCREEN"
command_line "DISPLAY SN-CURVE ( NS-D-SEA )"
wait_for has_pane || fail "no graphics pane"
open_dialog 3 10 "Create Wave Spectrum"
# The new dialog takes the keyboard, with or without a window manager.
read -r px py pw ph <<<"$(pane_row)"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2))
# The keyboard stays with the dialog while the pointer rests over the pane.
wait_until 10 dialog_has_keyboard "Create Wave Spectrum" || { fail "the dialog does not have the keyboard"; show_state; }
photograph escape_over_pane_before.png
xdotool key Escape
wait_for window_gone "Create Wave Spectrum" || { fail "Create Wave Spectrum stays after Escape over the pane"; show_state; }
photograph escape_over_pane_after.png

# 6. Change > Wave Statistics (the third title's ninth entry), which takes
# the keyboard as it opens.
open_dialog 2 9 "Change Wave Statistics"
close_shown() {
  awk -F'\t' '$1 == "0" { inside = $4 == "Change Wave Statistics" && $9 == "1" } { t = $4; gsub(/^ +| +$/, "", t) }
    inside && $3 == "button" && t == "Close" && $9 == "1" && $10 == "1" { f = 1 } END { exit !f }' dump.txt
}
wait_for close_shown || { fail "Change Wave Statistics shows no Close"; show_state; }
photograph change_wave_statistics.png
read -r mx my <<<"$(awk -F'\t' '$3 == "menubar" && $9 == "1" { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' dump.txt)"
xdotool mousemove "$mx" "$my"
wait_until 10 dialog_has_keyboard "Change Wave Statistics" || { fail "the dialog does not have the keyboard"; show_state; }
xdotool key Escape
wait_for window_gone "Change Wave Statistics" || { fail "Change Wave Statistics stays after Escape"; show_state; }

file_exit
e2e_end "dialogs"
