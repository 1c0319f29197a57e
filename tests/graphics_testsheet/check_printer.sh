#!/usr/bin/env bash
# Checks the test sheet on the printer (device 6) with poppler: with a
# default printer "file:DIR" every picture is a job file of one A4 page in
# DIR, whose texts pdftotext reads back. (The hand-over to lp is checked by
# the printer layer's own tests.)
set -euo pipefail
sheet="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work="$PWD/printer_sheet"
rm -rf "$work"
mkdir -p "$work/jobs"
export ULVAR_INI_DIR="$work"
printf '[windows]\ndevice=file:%s,winspool,Ne00:\n' "$work/jobs" >"$work/printer.ini"
"$sheet" --device 6 --colour || fail "sheet refused on the printer"
# The drawing page, the stroke fonts, the graph, the pie, the contour map
# and the surface: six jobs.
jobs=("$work"/jobs/job-*.pdf)
[ "${#jobs[@]}" = 6 ] || fail "expected 6 jobs, found ${#jobs[@]}: ${jobs[*]}"
for n in 1 2 3 4 5 6; do
  f="$work/jobs/job-00$n.pdf"
  [ -f "$f" ] || fail "$f missing"
  info=$(pdfinfo "$f" 2>&1) || fail "$f: pdfinfo: $info"
  grep -q '^Pages: *1$' <<<"$info" || fail "$f: not one page: $info"
  grep -q '^Title: *VORP Printer$' <<<"$info" || fail "$f: title: $info"
  # A4 at 600 dpi: 4961 x 7016 pixels.
  grep -q '^Page size: *595.32 x 841.92 pts' <<<"$info" || fail "$f: page size: $info"
done
graph=$(pdftotext -layout "$work/jobs/job-003.pdf" - | tr -s ' ')
for t in "Frequency (rad/s)" "Response" "Transfer function" "Measured" "Hatched" "Filled"; do
  grep -qF -- "$t" <<<"$graph" || fail "the graph page lacks \"$t\": $graph"
done
pie=$(pdftotext -layout "$work/jobs/job-004.pdf" - | tr -s ' ')
for t in "Hull 40 t 40.0%" "Riser 10 t 10.0%"; do
  grep -qF -- "$t" <<<"$pie" || fail "the pie page lacks \"$t\": $pie"
done
# The drawing page has ink: a good part of its pixels are not white.
pdftoppm -r 30 -gray -singlefile "$work/jobs/job-001.pdf" "$work/page" >/dev/null 2>&1 || fail "pdftoppm failed"
ink=$(python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
pixels = parts[4][-w * h:]
print(sum(1 for p in pixels if p < 200) * 100 // (w * h))' "$work/page.pgm")
[ "$ink" -ge 5 ] || fail "the drawing page is almost blank ($ink% ink)"

rm -rf "$work"
echo "printer sheet checks passed"
