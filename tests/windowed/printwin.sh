#!/usr/bin/env bash
# The print window of the windowed program on Xvfb, driven by xdotool:
#  1. the first PRINT shows the print window at the desktop's bottom-left
#     corner at its full size, its four buttons in a row below the text;
#  2. a PRINT of about 50 screen pages, started by Return in the command
#     field, stops at a click on " Stop " once its first lines are in the
#     window: the text that " Print All " hands to the printer (a folder,
#     "file:DIR") ends before the listing's last line;
#  3. after " Clear ", a second PRINT of under 30000 characters shows whole,
#     line for line as the same PRINT lists in line mode;
#     Each job written into the folder is named in a box (as the message
#     log shows);
#  4. " Print All " with no printer set up, with a folder printer whose
#     folder is a file and in the cleared window, and " Print Selected "
#     with nothing selected: a box says why no hardcopy was made, and
#     nothing is written; a third " Print All " names its job in a box
#     (the boxes of this step are read and photographed before they are
#     answered);
#  5. the journal replays in line mode into a model that prints the same.
# Usage: printwin.sh LISKAVOR
set -u
liskavor="$1"
if [ -z "${PRINTWIN_INNER:-}" ]; then
  export PRINTWIN_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
windowed_begin
# The default printer writes its jobs into the folder j (the printer entry
# holds at most 120 characters: the folder is named relatively).
mkdir -p ini j
export ULVAR_INI_DIR="$work/ini"
printf '[windows]\ndevice=file:j,winspool,Ne00:\n' >ini/printer.ini

long="PRINT RESPONSE-VARIABLE ( SURGE SWAY HEAVE ROLL PITCH YAW ) ( 0 90 )"
short="PRINT RESPONSE-VARIABLE ( HEAVE ) ( 0 )"

python3 "$here/long_uif.py" L1.UIF || { echo "cannot write the fixture"; exit 2; }
printf "FILE READ UIF-FORMATTED '' L1\nEXIT\n" | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "the model from the results file"
# The listings in line mode, where the SCREEN destination is the standard
# output: the references.
printf '%s\nEXIT\n' "$long" | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >long.txt 2>&1
expect_code $? 0 "the long listing in line mode"
printf '%s\nEXIT\n' "$short" | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >short.txt 2>&1
expect_code $? 0 "the short listing in line mode"

"$liskavor" /PREFIX=./ /NAME=M /STATUS=OLD >out.txt 2>&1 &
pid=$!
answer_boxes "$pid" &
answerer=$!
main_window_ready || fail "no main window"
command_mode

# type_line LINE: LINE typed in the command field, then Return.
type_line() {
  xdotool mousemove "$fx" "$fy" click 1
  wait_until 10 keyboard_here
  xdotool type --delay 10 "$1"
  # The dump of the typed text, written before it is removed.
  wait_for command_shows "$1" || fail "'$1' did not reach the command field"
  rm -f dump.txt
  xdotool key Return
}
# line_ended LINE: waits until the program waits for input again, the
# command field emptied.
line_ended() { wait_for command_shows "" || fail "'$1' did not end"; }
run_line() {
  type_line "$1"
  line_ended "$1"
}

# The print window's rows of the dump: the window, then its controls.
print_window() {
  awk -F'\t' '$1 == "0" { inside = ($3 == "window" && $4 ~ /    Print$/) } inside' dump.txt
}

boxes_answered() { [ "$(grep -c '^box' boxes.txt 2>/dev/null)" -gt "$1" ]; }
job_written() { tail -1 "$1" 2>/dev/null | grep -qx '%%EOF'; }
# The name of job N of the printer folder.
job_name() { printf 'j/hardcopy-%03d.ps' "$1"; }

# print_all N: " Print All " writes job N of the printer folder, and the
# box that names it is answered.
print_all() {
  local job answered
  job="$(job_name "$1")"
  answered="$(grep -c '^box' boxes.txt 2>/dev/null)"
  read -r px py _ <<<"$(widget 'Print All')"
  xdotool mousemove "$px" "$py" click 1
  wait_for job_written "$job" || { fail "no job $job after Print All"; show dump.txt; show out.txt; }
  wait_for boxes_answered "$answered" || fail "Print All of $job showed no box"
  expect_text LISKAVOR.MLG "Hardcopy written to the file $job."
}

# 1. The first lines show the print window, tiled, with its buttons.
run_line "PRINT LIMITATIONS"
print_window >window1.txt
python3 - window1.txt <<'PY' || { fail "the print window's geometry"; show window1.txt; }
import sys
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1])]
win = rows[0]
x, y, w, h = map(int, win[4:8])
assert win[8] == "1", "not shown"
# At the bottom-left corner of the 1280 x 1024 desktop, 80 columns by 24
# rows of the fixed font: far more than a few pixels. (Without a window
# manager FLTK keeps a pixel of a frame on the screen.)
assert x in (0, 1) and y + h in (1023, 1024), (x, y, w, h)
assert w >= 400 and h >= 240, (w, h)
buttons = [r for r in rows[1:] if r[2] == "button"]
assert [b[3] for b in buttons] == [" Clear ", " Stop ", " Print All ", " Print Selected "], buttons
prev_right = x
for b in buttons:
    bx, by, bw, bh = map(int, b[4:8])
    assert bw > 20 and bh > 10, b
    # 4 pixels apart, 4 pixels above the window's bottom edge.
    assert bx == prev_right + 4, (b, prev_right)
    assert by + bh == y + h - 4, (b, y + h)
    prev_right = bx + bw
assert prev_right <= x + w, (prev_right, x + w)
PY

# 2. The long listing, stopped by a click once it has begun.
# Whether the print window shows no text.
print_cleared() { print_window | awk -F'\t' '$3 == "text" && $11 == "1" && $12 == "" { f = 1 } END { exit !f }'; }
# Whether it shows more than one line (the dump follows a listing).
print_begun() { print_window | awk -F'\t' '$3 == "text" && $11 > 1 { f = 1 } END { exit !f }'; }
read -r cx cy _ <<<"$(widget 'Clear')"
xdotool mousemove "$cx" "$cy" click 1
wait_for print_cleared || fail "Clear left text in the print window"
read -r sx sy _ <<<"$(widget 'Stop')"
# The click follows the listing's first lines in the window: a press
# already waiting when the first line comes stops the listing before it.
# The whole listing takes seconds.
type_line "$long"
wait_for print_begun || fail "the listing did not reach the print window"
xdotool mousemove "$sx" "$sy" click 1
line_ended "$long"
print_all 1

# 3. Cleared, the short listing shows whole.
xdotool mousemove "$cx" "$cy" click 1
wait_for print_cleared || fail "Clear left text in the print window"
run_line "$short"
print_all 2

python3 - long.txt short.txt j/hardcopy-001.ps j/hardcopy-002.ps <<'PY' || fail "the texts of the print window"
import re
import sys


def listing(path):
    """The non-blank lines of the listing in a line-mode run: from the
    title, which follows the prompt "# ", to the next prompt."""
    lines = [l.rstrip("\n").rstrip() for l in open(path)]
    first = next(i for i, l in enumerate(lines) if l.startswith("#") and "Response Variable" in l)
    end = next(i for i in range(first + 1, len(lines)) if lines[i].startswith("#"))
    out = [lines[first][2:]] + lines[first + 1:end]
    return [l for l in out if l.strip()]


def hardcopy(path):
    """The text lines of a printer job, in order (an empty line is no text)."""
    out = []
    for l in open(path, encoding="latin-1"):
        m = re.match(r"^\((.*)\) 36 -?\d+ L$", l.rstrip("\n"))
        if m:
            out.append(re.sub(r"\\([()\\])", r"\1", m.group(1)).rstrip())
    return [l for l in out if l.strip()]


long_ref = listing(sys.argv[1])
short_ref = listing(sys.argv[2])
stopped = hardcopy(sys.argv[3])
whole = hardcopy(sys.argv[4])
assert len(long_ref) > 50 * 24 - 100, len(long_ref)
assert len(set(long_ref[-1:])) == 1 and long_ref.count(long_ref[-1]) == 1, long_ref[-1]

# The stopped listing: a run of the listing's lines (the window may have
# dropped the older half of its text, cutting the first line), ending
# before the listing's last line.
assert len(stopped) >= 2, stopped
tail = stopped[1:]
starts = [i for i in range(len(long_ref) - len(tail) + 1) if long_ref[i:i + len(tail)] == tail]
assert starts, "the window's text is no run of the listing: %r" % stopped[:5]
assert long_ref[starts[0] - 1].endswith(stopped[0]) or long_ref[starts[0] - 1].strip() == stopped[0].strip(), stopped[0]
last = starts[-1] + len(tail) - 1
assert last < len(long_ref) - 1, "the listing ran to its end: %r" % stopped[-1]
assert long_ref[-1] not in stopped
print("stopped after line %d of %d" % (last + 1, len(long_ref)))

# The short listing, after Clear: whole, alone, line for line.
assert sum(len(l) + 2 for l in short_ref) < 30000
assert whole[0].strip() == short_ref[0].strip(), (whole[0], short_ref[0])
assert whole[1:] == short_ref[1:], (len(whole), len(short_ref))
PY

# 4. The boxes, read from the dump and photographed before they are
# answered here: no printer, a printer whose folder is a file, nothing
# selected and a cleared window each say why nothing was printed; a third
# job names its file.
kill "$answerer" 2>/dev/null
wait "$answerer" 2>/dev/null
# press BUTTON SHOT: the box that BUTTON shows holds each line of $said
# (one a line), is photographed as SHOT and answered.
press() {
  local line
  read -r px py _ <<<"$(widget "$1")"
  xdotool mousemove "$px" "$py" click 1
  if ! wait_for box_open; then
    fail "$1 ($2) showed no box"
    return
  fi
  while IFS= read -r line; do
    box_holds "$line" || { fail "$1 ($2): the box does not say '$line'"; box_lines | show /dev/stdin; }
  done <<<"$said"
  photograph "$2.png"
  answer_box || fail "$1 ($2): the box stays"
  # The message log has it once the box is answered.
  while IFS= read -r line; do expect_text LISKAVOR.MLG "$line"; done <<<"$said"
}
: >plain
printf '[windows]\ndevice=,,,\n' >ini/printer.ini
said="$(printf '%s\n' "No hardcopy: no printer is set up." "Choose one with File > Select Printer... and press the button again.")"
press "Print All" no_printer
printf '[windows]\ndevice=file:plain,winspool,Ne00:\n' >ini/printer.ini
said="$(printf '%s\n' "No hardcopy: no file can be made in the folder plain:" "Not a directory.")"
press "Print All" folder_is_a_file
printf '[windows]\ndevice=file:j,winspool,Ne00:\n' >ini/printer.ini
said="$(printf '%s\n' "No hardcopy: no text is selected." "Select the text to print and press the button again.")"
press "Print Selected" print_selected_nothing_selected
said="Hardcopy written to the file $(job_name 3)."
press "Print All" hardcopy_written
job_written "$(job_name 3)" || fail "no job $(job_name 3)"
xdotool mousemove "$cx" "$cy" click 1
wait_for print_cleared || fail "Clear left text in the print window"
said="No hardcopy: the window holds no text."
press "Print All" print_all_empty_window
[ "$(find j -name 'hardcopy-*' | wc -l)" = 3 ] || fail "a refused hardcopy wrote a job: $(ls j)"

command_exit "$pid"
wait
# The journal, the prints of the window with it, replays in line mode.
expect_replay M
e2e_end "print window"
