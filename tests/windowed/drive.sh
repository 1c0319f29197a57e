# Shell helpers of the scripts that drive the windowed program on Xvfb with
# xdotool. Source it after tests/support/e2e.sh; the widget dump is
# dump.txt in the current folder.

source "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"

# wait_for COMMAND...: up to 60 s for COMMAND to succeed.
wait_for() { wait_until 60 "$@"; }

# A row of the widget dump whose label (or tool tip) is $1, as
# "x y w h" of its centre and size.
widget() {
  awk -F'\t' -v l="$1" '{ t = $4; gsub(/^ +| +$/, "", t) } t == l && $9 == "1" { print $5 + int($7 / 2), $6 + int($8 / 2), $7, $8; exit }' dump.txt
}

# The message boxes shown: the program's only windows without a title, as
# "id x y w h" of each. Under a window manager its frames have no title
# either; there only the windows it manages are looked at.
boxes_shown() {
  local ids id geometry
  ids="$(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ',')"
  if [ -n "$ids" ]; then
    for id in $ids; do [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ] && echo "$((id))"; done
  else
    xdotool search --onlyvisible --name '^$' 2>/dev/null
  fi | while read -r id; do
    geometry="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    eval "$geometry"
    [ "${WIDTH:-0}" -gt 60 ] && [ "${WIDTH:-0}" -lt 1280 ] && [ "${HEIGHT:-0}" -gt 40 ] &&
      echo "$id $X $Y $WIDTH $HEIGHT"
  done
}

# Each message box shown while PID runs is answered with Return, the
# pointer over it.
answer_boxes() {
  local pid="$1" id x y w h
  : >boxes.txt
  while kill -0 "$pid" 2>/dev/null; do
    while read -r id x y w h; do
      xdotool mousemove $((x + w / 2)) $((y + h / 2)) key Return
      echo "box $id" >>boxes.txt
      # Answered once: the next look may find it still up.
      wait_until 10 window_unmapped "$id"
    done < <(boxes_shown)
    sleep 0.1
  done
}

trailer_ok() { tail -3 "$1" | grep -q '^%% Closed'; }

# Whether the program's process, $pid, has ended.
ended() { ! kill -0 "$pid" 2>/dev/null; }

# File > Exit (the first title's third entry) ends the session with exit
# 0; a loaded machine may lose the keys, so it tries up to 3 times.
file_exit() {
  local attempt
  for attempt in 1 2 3; do
    menu 0 3
    wait_for ended && break
    xdotool key Escape
  done
  ended || { fail "File > Exit did not end the session"; kill "$pid"; }
  wait "$pid"
  expect_code $? 0 "File > Exit"
}

# ---- What the X server says --------------------------------------------------

# Whether the X window $1 is gone or no longer shown.
window_unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Whether a pop-up menu is open: an override-redirect window shown on the
# screen (the program's menus and drop-down lists; its dialogs, boxes and
# the Print window go through a window manager when there is one), larger
# than the pixel that a window manager keeps for itself.
popup_shown() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    xwininfo -id "$id" -all 2>/dev/null |
      awk '/Map State: IsViewable/ { v = 1 } /Override Redirect State: yes/ { o = 1 } /^ *Width:/ { w = $2 }
        /^ *Height:/ { h = $2 } END { exit !(v && o && w > 1 && h > 1) }' && return 0
  done
  return 1
}
no_popup() { ! popup_shown; }

# The X windows shown with the title $1 exactly.
windows_titled() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id"
  done
}

# "x y w h" of the X window $1 on the screen (xwininfo's: xdotool's
# position counts a window manager's frame in twice).
window_rect() {
  xwininfo -id "$1" 2>/dev/null | awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
    /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { if (h != "") print x + 0, y + 0, w + 0, h + 0; else exit 1 }'
}

# Whether the keys sent next go to the window under the pointer: the
# focus follows the pointer (no window manager has set it), or the window
# that holds it is the one under the pointer or inside it (a manager's
# frame holds its window). A click into a window that a manager has not
# yet given the focus would send the text typed after it elsewhere.
keyboard_here() {
  local focus X Y SCREEN WINDOW w
  focus="$(xdotool getwindowfocus -f 2>/dev/null)" || return 1
  [ "${focus:-0}" -le 1 ] && return 0
  eval "$(xdotool getmouselocation --shell 2>/dev/null)"
  [ "${WINDOW:-0}" -gt 1 ] || return 1
  w="$focus"
  for _ in 1 2 3 4; do
    [ "$((w))" = "$((WINDOW))" ] && return 0
    w="$(xwininfo -tree -id "$w" 2>/dev/null | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')"
    # Above the root window there is none ("0x0"): xwininfo given that
    # would wait for a click to choose a window.
    [ -n "$w" ] && [ "$((w))" != 0 ] || return 1
  done
  return 1
}

# Whether the window titled $1 has the keyboard (the window itself, not a
# window under the pointer).
dialog_has_keyboard() {
  local focus id
  focus="$(xdotool getwindowfocus -f 2>/dev/null)" || return 1
  for id in $(windows_titled "$1"); do [ "$((id))" = "$((focus))" ] && return 0; done
  return 1
}

# After a failure: where the keyboard and the pointer are, and the rows of
# the windows shown.
show_state() {
  echo "    keyboard focus $(xdotool getwindowfocus -f 2>/dev/null | tail -1), pointer $(xdotool getmouselocation 2>/dev/null)"
  awk -F'\t' '$1 == "0" { shown = $9 == "1" } shown' dump.txt 2>/dev/null | show /dev/stdin
}

# ---- Dialogs of the running program, through the widget dump ---------------

# The journal of the session driven.
journal=W.JNL

# The set-up of a script that drives a session on model W through its
# dialogs, in the scratch folder of e2e_begin: the widget dump, screenshots
# in shots/ of the test's build folder, a new model W made in line mode
# beside the small WAMIT run run/ship.
dialog_session_begin() {
  windowed_begin
  python3 "$here/../../app/import/tests/data/wamit_set.py" run ship >/dev/null || { echo "cannot write the fixture"; exit 2; }
  printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=W /STATUS=NEW >new.txt 2>&1
  expect_code $? 0 "new model"
}

# Starts the program on model W, opened with STATUS (OLD when not given;
# NEW makes it), its process in $pid, its output in run.txt, and waits for
# the main window.
dialog_session_start() {
  rm -f dump.txt
  "$liskavor" /PREFIX=./ /NAME=W /STATUS="${1:-OLD}" >run.txt 2>&1 &
  pid=$!
  # No box answering here: the menus' own pop-up windows have no title
  # either, and a Return sent to one would choose for us.
  main_window_ready || { fail "no main window"; show run.txt; }
}

# Waits for the main window in the dump, then for it to stand still where
# the dump says: a window manager may still frame and move the new window,
# and a click at the position the dump gave before would miss.
main_window_ready() {
  wait_for grep -q 'Toggle command input mode' dump.txt 2>/dev/null || return 1
  wait_for window_placed "$(awk -F'\t' '$3 == "window" && $9 == "1" { print $4; exit }' dump.txt)"
}

# Whether the window the dump shows titled $1 (the first) stands on the X
# server where the dump says.
window_placed() {
  local x y id
  read -r x y <<<"$(awk -F'\t' -v t="$1" '$3 == "window" && $4 == t && $9 == "1" { print $5, $6; exit }' dump.txt)"
  [ -n "${y:-}" ] || return 1
  for id in $(windows_titled "$1"); do
    [ "$(window_rect "$id" | cut -d' ' -f1-2)" = "$x $y" ] && return 0
  done
  return 1
}

# The dialog the fields are looked for in: the window of that title, once
# open_dialog has opened it (a stray dialog that a lost key opened may
# have fields of the same labels).
fields_in=

# The centre of the first visible row of the dump of kind $1 after the row
# whose label is $2 (a field follows its label) in the window $fields_in (any
# shown when empty); "x y w h" of it with $3.
after_label() {
  awk -F'\t' -v k="$1" -v l="$2" -v all="${3:-}" -v w="$fields_in" '$1 == "0" { inside = $9 == "1" && (w == "" || $4 == w) }
    !inside { next } { t = $4; gsub(/^ +| +$/, "", t) }
    seen && $3 == k && $9 == "1" { if (all) print $5, $6, $7, $8; else print $5 + 5, $6 + int($8 / 2); exit }
    t == l && $9 == "1" { seen = 1 }' dump.txt
}
# The value the dump shows for the first visible control of kind $1 after
# the row labelled $2: an input field's text, a drop-down list's entry, a
# list's chosen rows ("1,3").
value_after() {
  awk -F'\t' -v k="$1" -v l="$2" -v w="$fields_in" '$1 == "0" { inside = $9 == "1" && (w == "" || $4 == w) }
    !inside { next } { t = $4; gsub(/^ +| +$/, "", t) }
    seen && $3 == k && $9 == "1" { print $11; exit }
    t == l && $9 == "1" { seen = 1 }' dump.txt
}
# Whether the control of kind $1 after label $2 shows $3.
shows() { [ "$(value_after "$1" "$2")" = "$3" ]; }
# Whether the radio or check button labelled $1 is on.
is_on() { awk -F'\t' -v l="$1" '{ t = $4; gsub(/^ +| +$/, "", t) } t == l && $9 == "1" && $11 == "1" { f = 1 } END { exit !f }' dump.txt; }
# Waits for a window titled $1 in the dump.
window_shown() { awk -F'\t' -v t="$1" '$3 == "window" && $4 == t && $9 == "1" { f = 1 } END { exit !f }' dump.txt; }
window_gone() { ! window_shown "$1"; }
# The open message box: its icon, the lines of its text (the dump's "line"
# rows), whether one is open and whether a line of it holds $1.
box_icon() { awk -F'\t' '$3 == "messagebox" { print $11; exit }' dump.txt 2>/dev/null; }
box_lines() { awk -F'\t' '$3 == "line" { print $4 }' dump.txt; }
box_open() { [ -n "$(box_icon)" ]; }
box_gone() { ! box_open; }
box_holds() { box_lines | grep -qF -- "$1"; }
# Answers the open box by Return, the pointer over it; false when it stays.
answer_box() {
  local x y w h
  read -r x y w h <<<"$(awk -F'\t' '$3 == "messagebox" { print $5, $6, $7, $8; exit }' dump.txt)"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  wait_until 10 keyboard_here
  xdotool key Return
  wait_for box_gone
}

# Whether the toolkit's window titled $1 (a chooser, the printer list)
# stands on the X server where the dump says: a window manager places a
# new window a moment after the toolkit has shown it, and a click at the
# place the dump gave before would miss.
chooser_placed() {
  local x y id
  read -r x y <<<"$(awk -F'\t' -v t="$1" '$2 == "0" && $3 == "chooser" && $4 == t { print $5, $6; exit }' dump.txt)"
  [ -n "${y:-}" ] || return 1
  for id in $(windows_titled "$1"); do
    [ "$(window_rect "$id" | cut -d' ' -f1-2)" = "$x $y" ] && return 0
  done
  return 1
}

# The toolkit's file chooser: whether one is open, whether none is.
chooser_any() { grep -q "$(printf '\tchooser\t')" dump.txt; }
chooser_closed() { ! grep -q "$(printf '\tchooser\t')" dump.txt; }
# Closes the chooser by Escape, the pointer over it.
close_chooser() {
  local x y w h
  read -r x y w h <<<"$(awk -F'\t' '$3 == "chooser" { print $5, $6, $7, $8; exit }' dump.txt)"
  xdotool mousemove $((x + w / 2)) $((y + 20))
  wait_until 10 keyboard_here
  xdotool key Escape
  wait_for chooser_closed || fail "the chooser stays after Escape"
}
# Closes the chooser by a click on its Cancel button.
cancel_chooser() {
  local x y
  read -r x y <<<"$(awk -F'\t' '$3 == "chooser" { c = 1 } { t = $4; gsub(/^ +| +$/, "", t) }
    c && $3 == "button" && t == "Cancel" { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' dump.txt)"
  [ -n "${y:-}" ] || { fail "the chooser shows no Cancel button"; return 1; }
  xdotool mousemove "$x" "$y" click 1
  wait_for chooser_closed || fail "the chooser stays after its Cancel"
}

# Whether a visible row of the dump is labelled $1.
label_shown() { awk -F'\t' -v l="$1" '{ t = $4; gsub(/^ +| +$/, "", t) } t == l && $9 == "1" { f = 1 } END { exit !f }' dump.txt; }
# Whether LINE is a command of the journal, its continuation lines (four
# blanks in front) joined to it.
journalled() {
  awk 'NR > 1 && /^    / { sub(/^ +/, " "); line = line $0; next } NR > 1 { print line } { line = $0 }
    END { print line }' "$journal" | grep -qxF -- "$1"
}

# Opens the dialog TITLE through its menu entry (menu RIGHT DOWN); a
# loaded machine may lose the keys, so it tries again after Escape.
open_dialog() {
  local attempt
  for attempt in 1 2 3; do
    menu "$1" "$2"
    # Long enough for a loaded machine: keys taken late by a first try
    # would open a second dialog beside the one the next try opens.
    if wait_for window_shown "$3"; then
      fields_in="$3"
      return 0
    fi
    xdotool key Escape
    wait_until 10 no_popup
  done
  fail "no dialog '$3'"
  return 1
}

# Opens the menu entry: the bar's first title is clicked, then the keys
# move RIGHT titles on and DOWN entries down; Return chooses.
menu() {
  local right="$1" down="$2" keys=()
  read -r bx by <<<"$(awk -F'\t' '$3 == "menubar" && $9 == "1" { print $5 + 15, $6 + int($8 / 2); exit }' dump.txt)"
  xdotool mousemove "$bx" "$by" click 1
  # The keys go to the menu once it is open; before, to the main window.
  wait_until 10 popup_shown || return 1
  for ((i = 0; i < right; i++)); do keys+=(Right); done
  for ((i = 0; i < down; i++)); do keys+=(Down); done
  xdotool key --delay 400 "${keys[@]}" Return
}

# Types TEXT into the field after label LABEL (the click gives its dialog
# the keyboard), replacing what it shows (an empty TEXT empties it); done
# when the dump shows TEXT in the field, tried up to 3 times (a loaded
# machine may lose the keys).
fill() {
  local attempt fx fy
  for attempt in 1 2 3; do
    read -r fx fy <<<"$(after_label input "$1")"
    [ -n "${fx:-}" ] || { fail "no field after '$1'"; return 1; }
    xdotool mousemove "$fx" "$fy" click 1
    wait_until 10 keyboard_here
    xdotool key ctrl+a
    if [ -n "$2" ]; then xdotool type --delay 30 "$2"; else xdotool key BackSpace; fi
    wait_until 10 shows input "$1" "$2" && return 0
  done
  fail "'$2' typed after '$1' shows as '$(value_after input "$1")'"
  show_state
  return 1
}

# Chooses ENTRY in the option menu after label LABEL by keyboard: a click
# opens its list at the shown entry, KEYS move the highlight, Return takes
# it; done when the dump shows ENTRY, tried up to 3 times.
choose() {
  local label="$1" entry="$2" attempt
  shift 2
  for attempt in 1 2 3; do
    # The dump gives the height of the opened list: the closed control is
    # one line high, level with its label.
    read -r cx _ _ _ <<<"$(after_label combo "$label" all)"
    read -r _ cy _ <<<"$(widget "$label")"
    [ -n "${cx:-}" ] && [ -n "${cy:-}" ] || { fail "no option menu after '$label'"; return 1; }
    cx=$((cx + 10))
    xdotool mousemove "$cx" "$cy" click 1
    if wait_until 10 popup_shown; then
      xdotool key --delay 300 "$@" Return
      wait_until 10 shows combo "$label" "$entry" && return 0
    fi
    xdotool key Escape
    wait_until 10 no_popup
  done
  fail "'$entry' not chosen in '$label' (it shows '$(value_after combo "$label")')"
  show_state
  return 1
}

# Chooses row ROW (from 1) of the multiple-choice list after label LABEL,
# alone: a click on the first row takes it alone, the space bar lets it go,
# the arrow keys walk to ROW and the space bar takes that one; done when
# the dump shows ROW alone chosen, tried up to 3 times.
choose_row() {
  local attempt
  for attempt in 1 2 3; do
    pick_rows "$2" "$1" && return 0
  done
  fail "row $1 not chosen in '$2' (it shows '$(value_after multilist "$2")')"
  show_state
  return 1
}

# pick_rows LABEL ROW...: one try of choose_rows, true when the dump shows
# ROW... chosen and no other.
pick_rows() {
  local label="$1" at="$2" row keys=(space) want
  want="$(IFS=,; echo "${*:2}")"
  read -r lx ly _ _ <<<"$(after_label multilist "$label" all)"
  [ -n "${lx:-}" ] || return 1
  xdotool mousemove $((lx + 10)) $((ly + 8)) click 1
  wait_until 10 keyboard_here
  wait_until 10 shows multilist "$label" 1 || return 1
  for ((i = 1; i < at; i++)); do keys+=(Down); done
  xdotool key --delay 200 "${keys[@]}" space
  shift 2
  for row in "$@"; do
    keys=()
    for ((i = at; i < row; i++)); do keys+=(Down); done
    xdotool key --delay 40 "${keys[@]}" space
    at="$row"
  done
  wait_until 10 shows multilist "$label" "$want"
}

# Chooses rows ROW... (from 1, rising) of the multiple-choice list after
# label LABEL and no other: the first as choose_row does, each next one
# reached by the arrow keys and taken by the space bar.
choose_rows() {
  local attempt
  for attempt in 1 2 3; do
    pick_rows "$@" && return 0
  done
  fail "rows ${*:2} not chosen in '$1' (it shows '$(value_after multilist "$1")')"
  show_state
  return 1
}

# Presses OK by Return, once the dialog under the pointer has the keyboard,
# and waits for LINE in the journal.
ok_journals() {
  wait_until 10 keyboard_here
  xdotool key Return
  wait_for journalled "$1" || { fail "not journalled: $1"; show "$journal"; show run.txt; }
}

# Chooses the menu entry RIGHT DOWN, which opens no dialog, until DONE (a
# command) holds; a loaded machine may lose the keys, and may take long to
# carry out a command that a second try would repeat.
menu_entry() {
  local right="$1" down="$2" done="$3" attempt
  for attempt in 1 2 3; do
    menu "$right" "$down"
    wait_for $done && return 0
    xdotool key Escape
    wait_until 10 no_popup
  done
  return 1
}

# Define > Frequency Range (the fifth title's second entry) from 0.2 to
# 1.5, up to its OK.
fill_frequency_range() {
  open_dialog 4 2 "Define Frequency Range"
  fill "Lower Frequency" 0.2
  fill "Upper Frequency" 1.5
}

# File > Read (the first title's first entry) of the WAMIT run run/ship,
# the format by its button, up to its OK.
fill_file_read() {
  open_dialog 0 1 "Read Hydrodynamic Response File"
  read -r rx ry _ <<<"$(widget 'WAMIT Results')"
  xdotool mousemove "$rx" "$ry" click 1
  wait_until 10 is_on 'WAMIT Results' || fail "'WAMIT Results' not chosen"
  fill "File Prefix" "run/"
  fill "File Name" "ship"
}

# windowed_begin: the scratch folder of e2e_begin with the program's widget
# dump in it, and the folder $shots for screenshots, shots/ in the current
# (the test's build) folder, emptied. FLTK and fontconfig keep their
# caches to the end of the process: no leak report.
windowed_begin() {
  shots="$PWD/shots"
  rm -rf "$shots"
  mkdir -p "$shots"
  e2e_begin
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  export LISKAVOR_WIDGET_DUMP="$work/dump.txt"
}

# The whole screen into the folder $shots, for a reviewer.
photograph() { import -window root "$shots/$1" 2>/dev/null || fail "no screenshot $1"; }

# Create > Wave Spectrum (the fourth title's tenth entry): a
# Pierson-Moskowitz sea JS1 with Hs 3 and Tz 8, as the dialog opens, up to
# its OK.
fill_wave_spectrum() {
  open_dialog 3 10 "Create Wave Spectrum"
  fill "Name" "JS1"
  fill "Hs" 3
  fill "Tz" 8
}

# Set > Drawing (the eleventh title's third entry), characters drawn by the
# plot file's own fonts so that the plot's dates can be masked, then Set >
# Plot (its fifth entry), the PostScript file NAME.PS in the current folder.
set_plot_file() {
  open_dialog 10 3 "Drawing Options"
  choose "Character Type" "Hardware" Down
  ok_journals "SET DRAWING CHARACTER-TYPE HARDWARE"
  open_dialog 10 5 "Plot Options"
  fill "Name" "$1"
  read -r fx fy _ _ <<<"$(after_label list Format all)"
  xdotool mousemove $((fx + 10)) $((fy + 8)) click 1
  wait_until 10 shows list Format 1 || fail "the first format not chosen"
  ok_journals "SET PLOT FORMAT POSTSCRIPT"
  wait_for journalled "SET PLOT FILE './' $1" || { fail "not journalled: SET PLOT FILE './' $1"; show "$journal"; }
}

# A plot or list file with its dates masked: the PostScript creation date,
# the identification strip's date and whatever mask takes.
mask_plot() {
  sed -E -e 's/^%%CreationDate:.*$/%%CreationDate: <DATE>/' \
    -e 's/[0-9]{1,2} (JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC) [0-9]{4}/<DATE>/g' "$1" | mask
}

# The main window's rectangle "x y w h" that the graphics pane's arrival
# gives outside command mode for the layout units of the dump's first
# line, on the 1280 x 1024 desktop: extra width 2 x 7, extra height
# trunc(4.2 x line height + 3 x 7); the side min(desktop width - extra
# width, desktop height - extra height) - 20, at most 0.7 of the desktop's
# width and height. A window that holds that stays as it is; one that
# does not grows to it (no smaller than it was) where its outer corner
# stood, moved only to stay 10 pixels inside the desktop's right and
# bottom edges. The window's outer rectangle before, "x y w h", in $1 to
# $4: where the program opens it, 600 x 350 at (204, 0), when not given.
pane_arrival_rect() {
  local lh
  read -r _ _ lh _ <<<"$(head -1 dump.txt)"
  python3 -c "
import math
lh = $lh
x, y, w0, h0 = ${1:-204}, ${2:-0}, ${3:-600}, ${4:-350}
ew, eh = 14, math.trunc(4.2 * lh + 21)
side = min(1280 - ew, 1024 - eh) - 20
side = min(side, math.trunc(0.7 * 1280), math.trunc(0.7 * 1024))
w, h = max(ew + side, w0), max(eh + side, h0)
print(max(0, min(x, 1280 - w - 10)), max(0, min(y, 1024 - h - 10)), w, h)"
}

# The row of the dump of the graphics pane, as "x y w h"; whether it is
# shown.
pane_row() {
  awk -F'\t' '$3 == "graphics" && $9 == "1" { print $5, $6, $7, $8; exit }' dump.txt 2>/dev/null
}
has_pane() { [ -n "$(pane_row)" ]; }

# ---- The main window's command field -----------------------------------------

# Toggles the main window into command mode; the command field's centre
# in $fx $fy.
command_mode() {
  read -r tx ty _ <<<"$(widget 'Toggle command input mode')"
  xdotool mousemove "$tx" "$ty" click 1
  wait_for awk -F'\t' '$3 == "input" && $9 == "1" { found = 1 } END { exit !found }' dump.txt ||
    { fail "no command field after the toggle"; show dump.txt; return 1; }
  read -r fx fy _ <<<"$(awk -F'\t' '$3 == "input" && $9 == "1" { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' dump.txt)"
}
# Whether the command field shows $1.
command_shows() { awk -F'\t' -v l="$1" '$3 == "input" && $9 == "1" { f = ($11 == l) } END { exit !f }' dump.txt; }
# command_line LINE: LINE typed in the command field, then Return; done
# when the program waits for input again, the field emptied.
command_line() {
  xdotool mousemove "$fx" "$fy" click 1
  wait_until 10 keyboard_here
  xdotool type --delay 10 "$1"
  wait_for command_shows "$1" || fail "'$1' did not reach the command field"
  xdotool key Return
  wait_for command_shows "" || fail "'$1' did not end"
}
# command_exit PID: EXIT typed in the command field ends session PID with
# exit 0.
command_exit() {
  xdotool mousemove "$fx" "$fy" click 1
  wait_until 10 keyboard_here
  xdotool type --delay 10 "EXIT"
  xdotool key Return
  wait "$1"
  expect_code $? 0 "EXIT"
}
