#!/usr/bin/env bash
# The print window on Xvfb: the widget dump shows its title and its four
# buttons 4 pixels apart; a click on " Stop " from xdotool, made while the
# probe adds a line a millisecond without dispatching, stops the next line;
# the button's handler runs once the probe dispatches.
# Usage: probe.sh WSYSPROBE SOURCE_DIR (run in a scratch directory).
set -euo pipefail
probe="$1"

if [ -z "${WSYSPROBE_INNER:-}" ]; then
  export WSYSPROBE_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

fail() { echo "FAIL: $*"; echo "--- probe output"; cat out.txt || true; echo "--- probe errors"; cat err.txt || true; echo "--- dump"; cat dump.txt || true; exit 1; }

rm -f dump.txt
export LISKAVOR_WIDGET_DUMP="$PWD/dump.txt"
# FLTK and fontconfig keep their caches to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"
start_probe "$probe" || fail "the probe never got ready"

# The dump: "units" line, then depth, handle, kind, label, x, y, w, h,
# visible, enabled (text areas: lines, last line), tab-separated.
stop_centre=$(python3 - dump.txt <<'PY'
import sys
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1])]
assert rows[0][0] == "units", rows[0]
windows = [r for r in rows[1:] if r[2] == "window" and r[3] == "PROBE    Print"]
assert len(windows) == 1, "no window titled 'PROBE    Print'"
win = windows[0]
assert win[8] == "1", "the print window is not shown"
start = rows.index(win)
children = []
for r in rows[start + 1:]:
    if r[0] == "0":
        break
    children.append(r)
buttons = [r for r in children if r[2] == "button"]
labels = [b[3] for b in buttons]
assert labels == [" Clear ", " Stop ", " Print All ", " Print Selected "], labels
for left, right in zip(buttons, buttons[1:]):
    lx, lw, rx = int(left[4]), int(left[6]), int(right[4])
    assert rx - (lx + lw) == 4, (left[3], right[3], rx - (lx + lw))
    assert left[5] == right[5], "buttons not on one row"
text = [r for r in children if r[2] == "text"]
# The window's last line: the probe's first, or one it added since (the
# dump follows a running command).
assert len(text) == 1 and (text[0][11] == "ready" or text[0][11].startswith("line ")), text
stop = buttons[1]
print(int(stop[4]) + int(stop[6]) // 2, int(stop[5]) + int(stop[7]) // 2)
PY
) || fail "dump check"

read -r x y <<< "$stop_centre"
xdotool mousemove "$x" "$y" click 1
wait "$pid" || fail "the probe ended with an error"

expect() { grep -qx "$1" out.txt || fail "expected '$1'"; }
grep -q '^STOPPED [0-9][0-9]*$' out.txt || fail "no line came back stopped"
expect "PENDING 1"
expect "AIPAGE 2"
expect "HANDLER 1"
expect "AFTER-RESET 1"
# Lines added before the click, then "after": the stopped line was dropped.
added=$(sed -n 's/^STOPPED //p' out.txt)
expect "TEXT $((added + 3)) after"
echo "ok: stopped after $added lines"
