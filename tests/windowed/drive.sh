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
      sleep 0.3
    done < <(boxes_shown)
    sleep 0.1
  done
}

trailer_ok() { tail -3 "$1" | grep -q '^%% Closed'; }

# The centre of the first visible row of the dump of kind $1 after the row
# whose label is $2 (a field follows its label); "x y w h" of it with $3.
after_label() {
  awk -F'\t' -v k="$1" -v l="$2" -v all="${3:-}" '{ t = $4; gsub(/^ +| +$/, "", t) }
    seen && $3 == k && $9 == "1" { if (all) print $5, $6, $7, $8; else print $5 + 5, $6 + int($8 / 2); exit }
    t == l && $9 == "1" { seen = 1 }' dump.txt
}
# Waits for a window titled $1 in the dump.
window_shown() { awk -F'\t' -v t="$1" '$3 == "window" && $4 == t && $9 == "1" { f = 1 } END { exit !f }' dump.txt; }
window_gone() { ! window_shown "$1"; }
# Whether a visible row of the dump is labelled $1.
label_shown() { awk -F'\t' -v l="$1" '{ t = $4; gsub(/^ +| +$/, "", t) } t == l && $9 == "1" { f = 1 } END { exit !f }' dump.txt; }

# Opens the dialog TITLE through its menu entry (menu RIGHT DOWN); a
# loaded machine may lose the keys, so it tries again after Escape.
open_dialog() {
  local attempt
  for attempt in 1 2 3; do
    menu "$1" "$2"
    wait_until 15 window_shown "$3" && return 0
    xdotool key Escape
    sleep 1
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
  sleep 0.5
  for ((i = 0; i < right; i++)); do keys+=(Right); done
  for ((i = 0; i < down; i++)); do keys+=(Down); done
  xdotool key --delay 400 "${keys[@]}" Return
}

# Types TEXT into the field after label LABEL (the click gives its dialog
# the keyboard), replacing what it shows.
fill() {
  read -r fx fy <<<"$(after_label input "$1")"
  [ -n "${fx:-}" ] || { fail "no field after '$1'"; return; }
  xdotool mousemove "$fx" "$fy" click 1
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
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
