#!/usr/bin/env bash
# The screen driver's locator on Xvfb: xdotool presses the left button in
# the graphics window at (100, 100) and drags to (160, 130), where the
# screen shows the rubber band from the press to the pointer in inverted
# colours (white on the black background), then releases at (200, 180).
# The locator answers a position (kind 1) of window 1 with the left button,
# both end points, and the window shows its picture again without the band.
# Usage: probe.sh LOCPROBE (run in a scratch directory).
set -euo pipefail
probe="$1"

if [ -z "${LOCPROBE_INNER:-}" ]; then
  export LOCPROBE_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

fail() { echo "FAIL: $*"; echo "--- probe output"; cat out.txt || true; echo "--- probe errors"; cat err.txt || true; exit 1; }

# FLTK and fontconfig keep their caches to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"
start_probe "$probe" || fail "the probe never got ready"

id="$(xdotool search --onlyvisible --name '^VORP-F 01$' | head -1 || true)"
[ -n "$id" ] || fail "no window 'VORP-F 01'"
eval "$(xdotool getwindowgeometry --shell "$id")"
# pixel X Y: the screen's colour at window pixel (X, Y) as rrggbb.
pixel() {
  import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'A-F' 'a-f'
}
is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

wait_until 20 is 130 115 000000 || fail "the window does not show its black background ($(pixel 130 115))"
xdotool mousemove --window "$id" 100 100 mousedown 1
xdotool mousemove --window "$id" 130 115
xdotool mousemove --window "$id" 160 130
# The band's middle is on the screen in inverted colours.
wait_until 20 is 130 115 ffffff || fail "no band drawn through (130, 115): $(pixel 130 115)"
xdotool mousemove --window "$id" 200 180
xdotool mouseup 1
wait "$pid" || fail "the probe ended with an error"
grep -qx 'RESULT 1 1 1 200 180 100 100' out.txt || fail "unexpected result"
grep -qx 'CLEAN 1' out.txt || fail "the band left pixels behind"
echo "ok: $(grep RESULT out.txt)"
