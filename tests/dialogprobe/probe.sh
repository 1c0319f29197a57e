#!/usr/bin/env bash
# The probe's dialog on Xvfb: every control stands, relative to its dialog,
# where the fake window system puts it for the layout units in the dump
# (option menus by position only: the toolkit draws a closed choice one
# line high). Then xdotool opens the Tools menu three times and clicks an
# entry: each press on the title refreshes the menu before it opens, so the
# entry at the clicked row and the menu read back from the toolkit follow
# the refresh (an unavailable entry is gone, an insensitive one grayed). Last it types a name into the first
# field and leaves it with Tab (the field commits), presses F1 in it (the
# field's help event) and Return (the dialog's default button, OK: the
# accept callback receives the name).
# Usage: probe.sh DIALOGPROBE (run in a scratch directory).
set -euo pipefail
probe="$1"

if [ -z "${DIALOGPROBE_INNER:-}" ]; then
  export DIALOGPROBE_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

fail() { echo "FAIL: $*"; echo "--- probe output"; cat out.txt || true; echo "--- probe errors"; cat err.txt || true; echo "--- dump"; cat dump.txt || true; exit 1; }

rm -f dump.txt fake.txt out.txt err.txt
# FLTK and fontconfig keep their caches to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$probe" fake fake.txt || fail "the fake run failed"
"$probe" display dump.txt > out.txt 2> err.txt &
pid=$!
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"
ready_or_gone() { grep -q '^READY' out.txt || ! kill -0 "$pid" 2>/dev/null; }
wait_until 60 ready_or_gone || true
grep -q '^READY' out.txt || fail "the probe never got ready"

targets=$(python3 - fake.txt dump.txt <<'PY'
import sys

def dialog(path):
    rows = [l.rstrip("\n").split("\t") for l in open(path)]
    assert rows[0][0] == "units", rows[0]
    start = next(i for i, r in enumerate(rows) if r[2] == "window" and r[3] == "Probe settings")
    win = rows[start]
    assert win[8] == "1", "the dialog is not shown"
    controls = []
    for r in rows[start + 1:]:
        if r[0] == "0":
            break
        controls.append(r)
    return rows[0], win, controls

units_f, win_f, fake = dialog(sys.argv[1])
units_x, win_x, real = dialog(sys.argv[2])
assert units_f == units_x, (units_f, units_x)
assert [(c[2], c[3]) for c in fake] == [(c[2], c[3]) for c in real], "different controls"
assert (win_f[4], win_f[5]) == (win_x[4], win_x[5]), ("dialog position", win_f[4:6], win_x[4:6])
for f, x in zip(fake, real):
    rel = lambda r, w: (int(r[4]) - int(w[4]), int(r[5]) - int(w[5]))
    assert rel(f, win_f) == rel(x, win_x), (f[2], f[3], rel(f, win_f), rel(x, win_x))
    if f[2] in ("input", "button"):
        assert (f[6], f[7]) == (x[6], x[7]), (f[2], f[3], f[6:8], x[6:8])
    elif f[2] != "combo":
        assert f[7] == x[7], (f[2], f[3], "height", f[7], x[7])
    assert x[8] == "1", (x[3], "not shown")
field = next(r for r in real if r[2] == "input")
main = next(r for r in (l.rstrip("\n").split("\t") for l in open(sys.argv[2])) if r[2] == "window" and r[3] == "Main window")
centre = lambda r: (int(r[4]) + int(r[6]) // 2, int(r[5]) + int(r[7]) // 2)
# The first title of the menu bar, "Tools", spans about 4 to 55 pixels.
print(*centre(field), int(main[4]) + 20, int(main[5]) + 12)
PY
) || fail "dump check"

read -r fx fy tx ty <<< "$targets"
# Entries are about 21 pixels high, the first centred some 13 pixels below
# the menu's top, which is the bar's bottom (12 + 13 pixels below TY).
# Rounds pick the second, the first and the first entry.
for round in 1 2 3; do
  row=0
  [ "$round" = 1 ] && row=1
  xdotool mousemove "$tx" "$ty" click 1
  # The refresh comes just before the menu opens.
  for _ in $(seq 100); do
    [ "$(grep -c '^REFRESH' out.txt)" -ge "$round" ] && break
    sleep 0.05
  done
  sleep 0.4
  xdotool mousemove "$tx" $((ty + 26 + 21 * row)) click 1
  for _ in $(seq 100); do
    [ "$(grep -c '^PRESSED' out.txt)" -ge "$round" ] && break
    sleep 0.05
  done
done
expected_menu=$'REFRESH 1\nPRESSED Pick\nSHOWN Dim (gray);Pick\nREFRESH 2\nPRESSED Gone\nSHOWN Gone;Dim (gray);Pick\nREFRESH 3\nPRESSED Dim\nSHOWN Dim;Pick'
[ "$(grep -E '^(REFRESH|PRESSED|SHOWN)' out.txt)" = "$expected_menu" ] || fail "the menu did not follow its refreshes"

xdotool mousemove "$fx" "$fy" click 1
sleep 0.2
xdotool type --delay 20 "hull7"
xdotool key Tab
for _ in $(seq 60); do grep -qx "FIELD hull7" out.txt && break; sleep 0.05; done
grep -qx "FIELD hull7" out.txt || fail "leaving the field did not commit it"
xdotool mousemove "$fx" "$fy" click 1
sleep 0.2
xdotool key F1
for _ in $(seq 60); do grep -qx "HELP Case name" out.txt && break; sleep 0.05; done
grep -qx "HELP Case name" out.txt || fail "F1 did not reach the field's help event"
xdotool key Return
wait "$pid" || fail "the probe ended with an error"
grep -qx "ACCEPT hull7" out.txt || fail "the accept callback did not receive the name"
echo "ok: controls placed as on the fake; menu refreshed before it opened; field committed on leaving; F1; Return accepted hull7"
