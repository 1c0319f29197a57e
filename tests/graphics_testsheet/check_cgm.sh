#!/usr/bin/env bash
# Checks the test sheet's CGM files with the independent binary walker
# (tests/cgm_walk.py): the binary metafile reads from BEGIN METAFILE to END
# METAFILE with every length and pad right, in the abstract and the metric
# frame; the character encoding of the same sheet is written without a
# refusal; a sheet written to a full device is refused with one driver error.
# Where LibreOffice is installed it also converts the binary file to PDF.
set -euo pipefail
sheet="$1"
walker="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -f sheet*.cgm sheet*.cgmc sheet*.pdf
"$sheet" --device 335 --option 3=3 --out sheet.cgm || fail "binary sheet refused"
listing=$(/usr/bin/python3 "$walker" sheet.cgm) || fail "walker: $listing"
grep -qx '  VDC EXTENT (0, 0) (1.42, 1)' <<<"$listing" || fail "no VDC EXTENT (0, 0) (1.42, 1)"
# One picture a page: the drawing, the font page, the graph, the pie, the
# contour map and the surface.
[ "$(grep -c '^BEGIN PICTURE BODY$' <<<"$listing")" = 6 ] || fail "not 6 pictures"
[ "$(grep -c '^END PICTURE$' <<<"$listing")" = 6 ] || fail "not 6 picture ends"
[ "$(tail -1 <<<"$listing")" = "END METAFILE" ] || fail "does not end with END METAFILE"
for e in POLYLINE POLYMARKER POLYGON TEXT CIRCLE "CIRCULAR ARC CENTRE" "CELL ARRAY" "COLOUR TABLE 16"; do
  grep -q "^$e " <<<"$listing" || fail "the sheet has no $e"
done

"$sheet" --device 335 --option 3=3 --option 2=1 --out sheet_metric.cgm || fail "metric sheet refused"
listing=$(/usr/bin/python3 "$walker" sheet_metric.cgm) || fail "walker (metric): $listing"
grep -qx '  VDC EXTENT (0, 0) (27, 19)' <<<"$listing" || fail "metric: no VDC EXTENT (0, 0) (27, 19)"
[ "$(grep -c '^SCALING MODE metric 10 \[41 20 00 00\]$' <<<"$listing")" = 6 ] || fail "metric: not one SCALING MODE a picture"

"$sheet" --device 235 --out sheet.cgmc || fail "character sheet refused"
[ -s sheet.cgmc ] || fail "character sheet empty"

if command -v soffice >/dev/null 2>&1; then
  soffice --headless --convert-to pdf sheet.cgm >/dev/null 2>&1 || fail "LibreOffice cannot convert sheet.cgm"
  [ -s sheet.pdf ] || fail "LibreOffice wrote no PDF"
fi

# A plot file that cannot be written: one driver error (23) and a refusal.
set +e
out=$(exec 3>/dev/full; "$sheet" --device 335 --option 3=3 --fd 3)
rc=$?
set -e
[ "$rc" = 1 ] || fail "full device: exit $rc, expected 1"
count=$(grep -c '^ \*\*VORP ERROR            23$' <<<"$out" || true)
[ "$count" = 1 ] || fail "full device: error 23 reported $count times: $out"
echo "CGM sheet checks passed"
