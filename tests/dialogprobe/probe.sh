#!/usr/bin/env bash
# The probe's dialog on Xvfb: every control stands, relative to its dialog,
# where the fake window system puts it for the layout units in the dump
# (option menus by position only: the toolkit draws a closed choice one
# line high); xdotool types a name into the first field and clicks OK, and
# the accept callback receives the name.
# Usage: probe.sh DIALOGPROBE (run in a scratch directory).
set -euo pipefail
probe="$1"

if [ -z "${DIALOGPROBE_INNER:-}" ]; then
  export DIALOGPROBE_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash "$0" "$@"
fi

fail() { echo "FAIL: $*"; echo "--- probe output"; cat out.txt || true; echo "--- probe errors"; cat err.txt || true; echo "--- dump"; cat dump.txt || true; exit 1; }

rm -f dump.txt fake.txt out.txt err.txt
# FLTK and fontconfig keep their caches to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$probe" fake fake.txt || fail "the fake run failed"
"$probe" display dump.txt > out.txt 2> err.txt &
pid=$!
for _ in $(seq 200); do
  grep -q '^READY' out.txt && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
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
ok = next(r for r in real if r[2] == "button" and r[3].strip() == "OK")
centre = lambda r: (int(r[4]) + int(r[6]) // 2, int(r[5]) + int(r[7]) // 2)
print(*centre(field), *centre(ok))
PY
) || fail "dump check"

read -r fx fy ox oy <<< "$targets"
xdotool mousemove "$fx" "$fy" click 1
sleep 0.2
xdotool type --delay 20 "hull7"
sleep 0.2
xdotool mousemove "$ox" "$oy" click 1
wait "$pid" || fail "the probe ended with an error"
grep -qx "ACCEPT hull7" out.txt || fail "the accept callback did not receive the name"
echo "ok: controls placed as on the fake; accepted hull7"
