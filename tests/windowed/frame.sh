#!/usr/bin/env bash
# The main window's outer rectangle when a Display brings the graphics pane,
# on Xvfb under the window manager that LISKAVOR_TEST_WM names, or under
# none: the outer rectangle, the manager's frame included (the window's
# _NET_FRAME_EXTENTS, read with xprop), takes the size that the pane's
# arrival gives and keeps the outer corner where the window stood before
# (as a session without a Display shows it), so that the frame's top and
# left, with the title bar, stay on the screen. Without a manager the
# client area is that rectangle.
# Usage: frame.sh LISKAVOR
set -u
liskavor="$1"
if [ -z "${FRAME_INNER:-}" ]; then
  export FRAME_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
windowed_begin

# The title of the window that holds the graphics pane, once it is shown.
pane_window_title() {
  awk -F'\t' '$1 == "0" { title = $4 } $3 == "graphics" && $9 == "1" { print title; exit }' dump.txt 2>/dev/null
}

# The X window titled $1.
window_id() { xwininfo -root -tree | awk -v t="\"$1\":" 'index($0, t) { print $1; exit }'; }

# The outer rectangle "x y w h" of the X window titled $1 (its client
# window's, with the frame that its _NET_FRAME_EXTENTS gives: left, right,
# top, bottom; none without the property).
outer_rect() {
  local id info l=0 r=0 t=0 b=0 extents
  id="$(window_id "$1")"
  [ -n "$id" ] || return 1
  info="$(xwininfo -id "$id")" || return 1
  extents="$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',')"
  [ -n "$extents" ] && read -r l r t b <<<"$extents"
  awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x - l, y - t, w + l + r, h + t + b }' <<<"$info"
}

printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "a new model"
printf 'SET DISPLAY DESTINATION SCREEN\nDISPLAY SN-CURVE ( NS-D-SEA )\n' >frame.cmd

# Where the main window stands before any pane: a session without one.
"$liskavor" /PREFIX=./ /NAME=M /STATUS=OLD >before.txt 2>&1 &
pid=$!
main_window_ready || fail "no main window"
before="$(outer_rect "$(awk -F'\t' '$3 == "window" && $9 == "1" { print $4; exit }' dump.txt)")"
[ -n "$before" ] || fail "the main window's outer rectangle is not found"
file_exit
rm -f dump.txt

"$liskavor" /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE=frame.cmd >out.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
wait_for has_pane || { fail "no graphics pane"; show out.txt; }
title="$(pane_window_title)"
# shellcheck disable=SC2086
want="$(pane_arrival_rect $before)"
placed() { [ "$(outer_rect "$title")" = "$want" ]; }
if ! wait_for placed; then
  read -r ox oy ow oh <<<"$(outer_rect "$title")"
  fail "the main window's outer rectangle is '$ox $oy $ow $oh', expected '$want'"
  [ "${ox:-0}" -ge 0 ] && [ "${oy:-0}" -ge 0 ] || fail "its frame's top or left is off the screen"
  xprop -id "$(window_id "$title")" _NET_FRAME_EXTENTS | show /dev/stdin
fi
photograph frame.png

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
wait
e2e_end "the main window's frame${LISKAVOR_TEST_WM:+ under $LISKAVOR_TEST_WM}"
