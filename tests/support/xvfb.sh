#!/usr/bin/env bash
# Runs COMMAND... on an X server of its own: Xvfb picks a free display
# number itself (-displayfd), so tests running side by side neither race for
# one number nor reach each other's server (xvfb-run -a does both when two
# start at once). The screen is 1280x1024x24 at 96 dpi. The server does not
# reset when its last client leaves: a program started just then (a test's
# next run, after xdotool's short connections) would find it closed.
# XVFB_PID names the server for a test that stops it on purpose. Exit code: COMMAND's, or 2
# when no server started.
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
"$@"
code=$?
kill "$XVFB_PID" 2>/dev/null
wait "$XVFB_PID" 2>/dev/null
exit "$code"
