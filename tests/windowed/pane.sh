#!/usr/bin/env bash
# The graphics pane of the windowed program on Xvfb:
#  1. a command file at start displays a built-in S-N curve on the screen:
#     the main window takes the size that the pane's arrival gives for the
#     dumped layout units, and the pane is square and holds the curve;
#  2. the main window unmapped and mapped again: the pane's picture on the
#     screen is the same, pixel for pixel;
#  3. the main window enlarged, then made smaller than at first: the pane
#     is square again each time and shows the whole picture drawn for its
#     new size (the pane and the first picture, each scaled by ImageMagick
#     to 64 x 64 pixels, differ by a root mean square of at most 3 percent;
#     the first picture left as it was in the corner of the larger pane
#     differs by 6);
#  4. the journal replays in line mode into a model that prints the same.
# Usage: pane.sh LISKAVOR
set -u
liskavor="$1"
if [ -z "${PANE_INNER:-}" ]; then
  export PANE_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
windowed_begin

# The row of the dump of the main window (the window that holds the pane,
# pane_row) as "x y w h".
main_row() {
  awk -F'\t' '$1 == "0" { win = $5 " " $6 " " $7 " " $8 } $3 == "graphics" && $9 == "1" { print win; exit }' \
    dump.txt 2>/dev/null
}
# The pane lies in the main window, the window with the tool bar: device
# window 1 is opened as a child of the main window, not on its own.
pane_in_main() {
  awk -F'\t' '$1 == "0" { pane = 0; tools = 0 } $3 == "graphics" && $9 == "1" { pane = 1 }
    { t = $4; gsub(/^ +| +$/, "", t) } t == "Toggle command input mode" { tools = 1 }
    pane && tools { found = 1 } END { exit !found }' dump.txt
}

# crop FILE X Y W H: that part of the screen as a PPM file.
crop() { import -window root -crop "$4x$5+$2+$3" +repage -depth 8 "$1" 2>/dev/null; }

# differing A B: the number of pixels in which two pictures differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print int($1) }'; }

# curve_pixels FILE: pixels of an 8-bit PPM picture in a colour of their
# own (red, green and blue not all equal): the curves are drawn in colour,
# the frame, the grid and the texts in black, white and grey.
curve_pixels() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    if data[at:at + 1] == b'#':
        at = data.index(b'\n', at)
        continue
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
pixels = data[at + 1:]
print(sum(1 for i in range(0, len(pixels) - 2, 3) if not pixels[i] == pixels[i + 1] == pixels[i + 2]))
PY
}

# The command file has ended (its last message is in the message area)
# and no message box is up: nothing covers the pane any more.
settled() {
  grep -q 'Closing input file' dump.txt 2>/dev/null && [ -z "$(boxes_shown)" ]
}

# drawn X Y W H: the pane shows a picture with at least 500 pixels of
# curve (kept as first.ppm).
drawn() {
  crop first.ppm "$@" && [ "$(curve_pixels first.ppm)" -ge 500 ]
}
# same_as FILE X Y W H: the screen shows FILE there.
same_as() {
  local f="$1"
  shift
  crop now.ppm "$@" && [ "$(differing "$f" now.ppm)" = 0 ]
}

printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "a new model"
printf 'SET DISPLAY DESTINATION SCREEN\nDISPLAY SN-CURVE ( NS-D-SEA )\n' >pane.cmd


"$liskavor" /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE=pane.cmd >out.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
wait_for has_pane || { fail "no graphics pane"; show out.txt; }
pane_in_main || fail "the pane is not in the main window"
read -r px py pw ph <<<"$(pane_row)"
read -r mx my mw mh <<<"$(main_row)"
read -r _ cw lh factor <<<"$(head -1 dump.txt)"

# 1. The arrival (pane_arrival_rect).
# Without a window manager the toolkit shows the window the program opens
# at (204, 0) with its top at 20, room for a title bar it guesses.
want="$(pane_arrival_rect 204 20)"
[ "$mx $my $mw $mh" = "$want" ] || fail "main window at '$mx $my $mw $mh', expected '$want' (units $cw $lh $factor)"
[ "${pw:-0}" = "${ph:-1}" ] || fail "the pane is ${pw}x${ph}, not square"
[ "${pw:-0}" -ge 300 ] || fail "the pane is only ${pw} pixels wide"
wait_for settled || fail "the command file did not end, or a message box stays up"
wait_for drawn "$px" "$py" "$pw" "$ph" || fail "the pane shows no curve ($(curve_pixels first.ppm) pixels)"
expect_no_text out.txt "Callback to S/R"

# 2. Unmapped and mapped again: the same picture.
wid="$(xdotool search --onlyvisible --name . 2>/dev/null | while read -r id; do
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
  [ "${WIDTH:-0}" = "$mw" ] && [ "${HEIGHT:-0}" = "$mh" ] && { echo "$id"; break; }
done)"
if [ -z "$wid" ]; then
  fail "the main window is not found by its size ${mw}x${mh}"
else
  xdotool windowunmap --sync "$wid"
  xdotool windowmap --sync "$wid"
  wait_for same_as first.ppm "$px" "$py" "$pw" "$ph" ||
    fail "after unmap and map the pane differs in $(differing first.ppm now.ppm) pixels"

  # 3. Enlarged, then smaller than at first: each time a square pane that
  # shows the first picture drawn for its size.
  convert first.ppm -resize '64x64!' -depth 8 first64.ppm
  # likeness: the root mean square difference of the pane and the first
  # picture at 64 x 64, in percent.
  likeness() {
    convert now.ppm -resize '64x64!' -depth 8 now64.ppm 2>/dev/null &&
      compare -metric RMSE first64.ppm now64.ppm null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p' | awk '{ print int($1 * 100 + 0.5) }'
  }
  fits_pane() { crop now.ppm "$nx" "$ny" "$nw" "$nh" && [ "$(likeness)" -le 3 ]; }
  last="$pw"
  for size in "$((mw + 200)) $((mh + 150))" "$((mw - 200)) $((mh - 180))"; do
    read -r sw sh <<<"$size"
    xdotool windowsize --sync "$wid" "$sw" "$sh"
    resized() {
      read -r nx ny nw nh <<<"$(pane_row)"
      [ "${nw:-0}" != "$last" ] && [ "$nw" = "$nh" ]
    }
    wait_for resized || fail "the pane did not take a new square size: '$(pane_row)' after ${last}x${last}"
    read -r nx ny nw nh <<<"$(pane_row)"
    last="$nw"
    wait_for fits_pane || fail "the ${nw}x${nh} pane does not show the picture drawn for its size ($(likeness)%)"
    cp now.ppm "$shots/pane_resized_${nw}.ppm"
    photograph "pane_resized_${nw}.png"
  done
fi

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
wait
# The journal of the command file replays in line mode.
expect_replay M
e2e_end "pane"
