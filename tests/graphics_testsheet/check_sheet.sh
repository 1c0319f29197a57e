#!/usr/bin/env bash
# Checks the test sheet's PostScript files with independent readers:
# ghostscript renders them without error (also as PNG images) and finds the
# drawing inside the trailer's bounding box; ps2pdf and pdfinfo count each
# file's own pages; a sheet written to a full device is refused with one
# driver error. The grey sheets add the stroke-font page, the colour sheets
# also the page of the PostScript fonts; both end with a graph page, a pie
# page and a contour page, whose texts ghostscript reads back.
set -euo pipefail
sheet="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

for mode in grey colour; do
  flag=""
  extra=4
  [ "$mode" = colour ] && flag="--colour --hard" && extra=5
  rm -f "$mode"_1.ps "$mode"_2.ps "$mode"_*.pdf
  "$sheet" --device 90 --out "$mode"_1.ps --out "$mode"_2.ps $flag || fail "$mode: sheet refused"
  for n in 1 2; do
    f="${mode}_$n.ps"
    out=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$f" 2>&1) || fail "$f: gs exit $?: $out"
    if grep -q "Error" <<<"$out"; then fail "$f: gs reports: $out"; fi
    # The box ghostscript finds (all pages) within the trailer's box +-2 pt.
    read -r tl tb tr tt < <(grep '^%%BoundingBox: [0-9-]' "$f" | tail -1 | cut -d' ' -f2-)
    while read -r _ l b r t; do
      [ "$l" -ge $((tl - 2)) ] && [ "$b" -ge $((tb - 2)) ] && [ "$r" -le $((tr + 2)) ] && [ "$t" -le $((tt + 2)) ] ||
        fail "$f: drawn box $l $b $r $t outside the trailer's $tl $tb $tr $tt"
    done < <(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$f" 2>&1 | grep '^%%BoundingBox:')
    # Each file counts its own pages.
    pages=$(grep '^%%Pages: [0-9]' "$f" | cut -d' ' -f2)
    [ "$pages" = "$((n + extra))" ] || fail "$f: %%Pages: $pages, expected $((n + extra))"
    ps2pdf "$f" "${f%.ps}.pdf"
    got=$(pdfinfo "${f%.ps}.pdf" | awk '/^Pages:/ {print $2}')
    [ "$got" = "$pages" ] || fail "$f: pdfinfo counts $got pages, the file says $pages"
    # Every page renders as an image.
    out=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sOutputFile="${f%.ps}_%d.png" "$f" 2>&1) ||
      fail "$f: gs png16m exit $?: $out"
    if grep -q "Error" <<<"$out"; then fail "$f: gs png16m reports: $out"; fi
    [ "$(ls "${f%.ps}"_*.png | wc -l)" = "$pages" ] || fail "$f: not one image per page"
    rm -f "${f%.ps}"_*.png
    # The graph page's labels, titles and legend, the pie page's labels.
    graph=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- -dFirstPage=$((pages - 2)) \
      -dLastPage=$((pages - 2)) "$f" 2>&1 | tr -s ' ')
    for t in "Frequency (rad/s)" "Response" " 0.1 1.0 10.0 100.0" "Transfer function" "Measured" "Hatched" "Filled"; do
      grep -qF -- "$t" <<<"$graph" || fail "$f: the graph page lacks \"$t\": $graph"
    done
    pie=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- -dFirstPage=$((pages - 1)) \
      -dLastPage=$((pages - 1)) "$f" 2>&1 | tr -s ' ')
    for t in "Hull 40 t 40.0%" "Deck 25 t 25.0%" "Topsides 20 t 20.0%" "Riser 10 t 10.0%" "Misc 5 t 5.0%"; do
      grep -qF -- "$t" <<<"$pie" || fail "$f: the pie page lacks \"$t\": $pie"
    done
    # The contour page's axis titles and some of its level labels.
    contour=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- -dFirstPage="$pages" \
      -dLastPage="$pages" "$f" 2>&1 | tr -s ' ')
    for t in "Period (s)" "Heading (deg)" "1.75" "-0.25" "-0.5"; do
      grep -qF -- "$t" <<<"$contour" || fail "$f: the contour page lacks \"$t\": $contour"
    done
    # The document holds no empty line.
    if grep -n '^$' "$f" >/dev/null; then fail "$f: empty line"; fi
  done
done

# A plot file that cannot be written: one driver error (23) and a refusal.
set +e
out=$(exec 3>/dev/full; "$sheet" --device 90 --fd 3)
rc=$?
set -e
[ "$rc" = 1 ] || fail "full device: exit $rc, expected 1"
count=$(grep -c '^ \*\*VORP ERROR            23$' <<<"$out" || true)
[ "$count" = 1 ] || fail "full device: error 23 reported $count times: $out"
echo "sheet checks passed"
