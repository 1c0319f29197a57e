#!/usr/bin/env bash
# Checks the test sheet's HP-GL files with an independent reader: hp2xx
# renders the pen-plotter file (.HP70) and the HP-GL/2 body of the PCL job
# (.HPG2, its PCL escapes taken out) without error; the PCL job begins with
# its reset, page set-up, frame and the switch into HP-GL/2; a plain HP-GL/2
# file needs no stripping. A sheet written to a full device is refused with
# one driver error.
set -euo pipefail
sheet="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

render() {  # file, what
  local out strokes
  rm -f render*.eps
  out=$(hp2xx -q -m eps -f render.eps "$1" 2>&1) || fail "$2: hp2xx exit $?: $out"
  [ -s render.eps ] || fail "$2: hp2xx wrote no picture: $out"
  # The drawing reaches the pictures (hp2xx writes one file a page): many
  # strokes ("D" is its lineto), not empty pages.
  strokes=$(cat render*.eps | grep -o ' D ' | wc -l)
  [ "$strokes" -gt 1000 ] || fail "$2: only $strokes strokes rendered"
}

rm -f sheet.HP70 sheet.HPG2 plain.HPG2 body.hpgl
"$sheet" --device 80 --out sheet.HP70 || fail "HP-GL 7550: sheet refused"
render sheet.HP70 "HP-GL 7550"

"$sheet" --device 93 --out sheet.HPG2 || fail "HP-GL/2: sheet refused"
start=$(head -c 64 sheet.HPG2 | od -An -c | tr -s ' \n' ' ' | sed 's/^ //')
want='033 E 033 & l 2 6 a 1 o 1 h 0 E 033 * p 0 x 0 Y 033 * c 8 1 2 1 x 5 7 1 0 y 0 T 033 % 0 B I N T R 0 A C ; D T \a'
[ "${start:0:${#want}}" = "$want" ] || fail "HP-GL/2 job start: $start"
python3 - sheet.HPG2 body.hpgl <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
# PCL: reset, page set-up, picture frame, the switches between PCL and
# HP-GL/2, form feeds and line ends.
body = re.sub(rb'\x1b(E|&l[0-9a-z]*E|\*p[0-9]+x[0-9]+Y|\*c[0-9]+x[0-9]+y[0-9]+T|%0[AB])|[\x0c\r\n]', b'', data)
open(sys.argv[2], 'wb').write(body)
PY
if grep -q $'\x1b' body.hpgl; then fail "HP-GL/2: an escape left in the body"; fi
render body.hpgl "HP-GL/2 body"

"$sheet" --device 93 --out plain.HPG2 --colour || fail "plain HP-GL/2: sheet refused"
if grep -q $'\x1b' plain.HPG2; then fail "plain HP-GL/2 holds an escape"; fi
render plain.HPG2 "plain HP-GL/2"

# A plot file that cannot be written: one driver error (23) and a refusal.
for device in 80 93; do
  set +e
  out=$(exec 3>/dev/full; "$sheet" --device "$device" --fd 3)
  rc=$?
  set -e
  [ "$rc" = 1 ] || fail "device $device, full device: exit $rc, expected 1"
  count=$(grep -c '^ \*\*VORP ERROR            23$' <<<"$out" || true)
  [ "$count" = 1 ] || fail "device $device, full device: error 23 reported $count times: $out"
done
echo "HP-GL sheet checks passed"
