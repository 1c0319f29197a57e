#!/usr/bin/env bash
# A whole graph in a PostScript plot file, read back: ghostscript renders
# it, and every text of the graph (legend title, both curve legends, both
# drawing titles, every point text) is in the file as a text, drawn with
# the device's characters.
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

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "plot graph: all checks passed"
