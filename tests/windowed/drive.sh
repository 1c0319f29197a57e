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

# Message boxes are the program's only windows without a title: each one
# found while PID runs is answered with Return, the pointer over it.
answer_boxes() {
  local pid="$1" id geometry
  : >boxes.txt
  while kill -0 "$pid" 2>/dev/null; do
    for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
      geometry="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
      eval "$geometry"
      [ "${WIDTH:-0}" -gt 60 ] && [ "${WIDTH:-0}" -lt 1280 ] && [ "${HEIGHT:-0}" -gt 40 ] || continue
      xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
      echo "box $id" >>boxes.txt
      sleep 0.3
    done
    sleep 0.1
  done
}

trailer_ok() { tail -3 "$1" | grep -q '^%% Closed'; }
