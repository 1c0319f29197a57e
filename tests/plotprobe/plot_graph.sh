#!/usr/bin/env bash
# A whole graph in a PostScript plot file, read back: ghostscript renders
# it, and every text of the graph (legend title, both curve legends, both
# drawing titles, every point text) is in the file as a text, drawn with
# the device's characters.
#
# Surfaces and contours likewise render, with their axis titles.
#
# Usage: plot_graph.sh PLOTPROBE   (run in a scratch directory)
set -uo pipefail
probe="$1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf graph && mkdir graph && cd graph || exit 1

"$probe" device=90 chars=hardware prefix=pg_ name=g graph exit >out.txt 2>&1
rc=$?
[ $rc -eq 0 ] || fail "probe exit $rc"
grep -q 'status' out.txt && { fail "a step failed"; cat out.txt; }
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -o p%d.png pg_g.PS >gs.log 2>&1 || { fail "ghostscript"; cat gs.log; }
[ "$(ls p*.png 2>/dev/null | wc -l)" = 1 ] || fail "not one page"
for text in 'Significant responses' 'Heave response' 'Pitch response' 'Drawing title one' 'Second drawing title' \
  'Hs = 3.5 m' 'Tz = 8.0 s' 'Heading 180 deg'; do
  grep -aq "$text" pg_g.PS || fail "no text: $text"
done

# -- A surface and a contour graph of one saddle, one page each.
for kind in surface contour; do
  "$probe" device=90 chars=hardware prefix=pf_ name=$kind $kind exit >out_$kind.txt 2>&1
  rc=$?
  [ $rc -eq 0 ] || fail "$kind: probe exit $rc"
  grep -q 'status\|VORP ERROR' out_$kind.txt && { fail "$kind: a step failed"; cat out_$kind.txt; }
  rm -f p*.png
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -o p%d.png pf_$kind.PS >gs.log 2>&1 || { fail "$kind: ghostscript"; cat gs.log; }
  [ "$(ls p*.png 2>/dev/null | wc -l)" = 1 ] || fail "$kind: not one page"
  grep -aq 'Period axis' pf_$kind.PS || fail "$kind: no X axis title"
  grep -aq 'Heading axis' pf_$kind.PS || fail "$kind: no Y axis title"
done
grep -aq 'Response axis' pf_surface.PS || fail "surface: no Z axis title"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "plot graph: all checks passed"
