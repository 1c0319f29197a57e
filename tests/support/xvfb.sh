#!/usr/bin/env bash
# Runs COMMAND... on an X server of its own: Xvfb picks a free display
# number itself (-displayfd), so tests running side by side neither race for
# one number nor reach each other's server (xvfb-run -a does both when two
# start at once). The screen is 1280x1024x24 at 96 dpi. The server does not
# reset when its last client leaves: a program started just then (a test's
# next run, after xdotool's short connections) would find it closed.
# XVFB_PID names the server for a test that stops it on purpose.
# When LISKAVOR_TEST_WM names a window manager (a command, e.g. "openbox"),
# it runs on the server from before COMMAND starts (it has announced itself
# on the root window, _NET_SUPPORTING_WM_CHECK) to after COMMAND ends, so
# that the program meets frames, stacking and focus as users see them.
# Exit code: COMMAND's, or 2 when no server or window manager started.
# Usage: xvfb.sh COMMAND...
set -u
number="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$number" 2>/dev/null &
XVFB_PID=$!
# The number is written once the server accepts clients.
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
written_or_gone() { [ -s "$number" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }
wait_until 60 written_or_gone || true
display="$(head -1 "$number" | tr -d '[:space:]')"
rm -f "$number"
if [ -z "$display" ]; then
  echo "xvfb.sh: Xvfb did not start" >&2
  kill "$XVFB_PID" 2>/dev/null
  exit 2
fi
export DISPLAY=":$display" XVFB_PID
unset XAUTHORITY
wm_pid=
if [ -n "${LISKAVOR_TEST_WM:-}" ]; then
  # The variable may carry the manager's options: split into words.
  # shellcheck disable=SC2086
  $LISKAVOR_TEST_WM >/dev/null 2>&1 &
  wm_pid=$!
  managing_or_gone() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || ! kill -0 "$wm_pid" 2>/dev/null
  }
  wait_until 60 managing_or_gone || true
  if ! kill -0 "$wm_pid" 2>/dev/null || ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "xvfb.sh: the window manager '$LISKAVOR_TEST_WM' did not start" >&2
    kill "$wm_pid" "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    exit 2
  fi
fi
"$@"
code=$?
if [ -n "$wm_pid" ]; then
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
fi
kill "$XVFB_PID" 2>/dev/null
wait "$XVFB_PID" 2>/dev/null
exit "$code"
