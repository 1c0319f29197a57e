#!/usr/bin/env bash
# DISPLAY on the screen device in line mode, the picture kept as PNG images
# in this test's build folder for a reviewer to look at:
#   screen-antialiased.png  a response variable of the FILE READ fixture as
#                           the screen draws it;
#   screen-aliased.png      the same picture drawn without antialiasing
#                           (LISKAVOR_SCREEN_ALIASED=1), for comparison.
# Antialiasing shades the edges of lines and stroke characters (many
# colours between background and ink, where the aliased picture has only
# those of its colour table) without moving them: the two pictures differ
# by more than half the intensity in few pixels.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
keep="$PWD"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/fileread/g1_uif.py" G1.UIF || { echo "cannot write the fixture"; exit 2; }
printf "FILE READ UIF-FORMATTED '' G1\nEXIT\n" | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model with the fixture"
cat >show.cmd <<'CMD'
SET DISPLAY DESTINATION SCREEN
DISPLAY RESPONSE-VARIABLE HEAVE ( 0 90 )
EXIT
CMD

# draw DIR [ALIASED]: the display into DIR/winNN-SSS.png.
draw() {
  mkdir -p "$1"
  LISKAVOR_SCREEN_PNG="$work/$1" LISKAVOR_SCREEN_ALIASED="${2:-0}" \
    "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <show.cmd >"$1.txt" 2>&1
  expect_code $? 0 "the display ($1)"
  # The last picture of device window 1.
  ls "$1"/win01-*.png 2>/dev/null | sort | tail -1
}
smooth="$(draw smooth)"
aliased="$(draw aliased 1)"
[ -n "$smooth" ] && [ -n "$aliased" ] || { fail "no picture written"; show smooth.txt; e2e_end "screen png"; exit; }
cp "$smooth" "$keep/screen-antialiased.png"
cp "$aliased" "$keep/screen-aliased.png"

colours() { identify -format '%k' "$1"; }
size() { identify -format '%wx%h' "$1"; }
[ "$(size "$smooth")" = "$(size "$aliased")" ] || fail "sizes $(size "$smooth") and $(size "$aliased")"
n_aliased="$(colours "$aliased")"
n_smooth="$(colours "$smooth")"
[ "$n_aliased" -ge 3 ] && [ "$n_aliased" -le 20 ] || fail "the aliased picture has $n_aliased colours"
[ "$n_smooth" -ge $((n_aliased + 30)) ] || fail "the antialiased picture has $n_smooth colours, the aliased $n_aliased"
# Ink where there was ink: pixels that differ by more than half.
total=$(($(identify -format '%w*%h' "$smooth")))
far="$(compare -metric AE -fuzz 50% "$smooth" "$aliased" null: 2>&1 | awk '{ print int($1) }')"
[ "${far:-$total}" -le $((total / 100)) ] || fail "$far of $total pixels differ by more than half"
e2e_end "screen png"
