#!/usr/bin/env bash
# Draws the test sheet on the screen device and checks the window images
# it saves at each picture end with ImageMagick: one image per page, each
# of the default window's size with something drawn, the first page's
# colour cells in at least 20 colours, and the graph and pie pages
# different from each other.
set -euo pipefail
sheet="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

for mode in grey colour; do
  dir="screen_$mode"
  rm -rf "$dir"
  mkdir -p "$dir"
  flag=""
  [ "$mode" = colour ] && flag="--colour --hard"
  "$sheet" --device 72 --png "$dir" $flag || fail "$mode: sheet refused"
  # The graph and pie pages come before the contour and surface pages.
  pages=6
  [ "$mode" = colour ] && pages=7
  count=$(ls "$dir"/win01-*.png | wc -l)
  [ "$count" = "$pages" ] || fail "$mode: $count images, expected $pages"
  for f in "$dir"/win01-*.png; do
    read -r w h k < <(identify -format '%w %h %k\n' "$f")
    # The default top-level window: 0.8 by 0.6 of the screen's 1023 pixels.
    [ "$w" = 818 ] && [ "$h" = 613 ] || fail "$f: ${w}x$h, expected 818x613"
    [ "$k" -ge 2 ] || fail "$f: nothing drawn"
  done
  k=$(identify -format '%k' "$dir/win01-001.png")
  [ "$k" -ge 20 ] || fail "$mode: the first page has only $k colours"
  last=$(printf '%03d' $((pages - 2)))
  prev=$(printf '%03d' $((pages - 3)))
  diff=$(compare -metric AE "$dir/win01-$prev.png" "$dir/win01-$last.png" null: 2>&1 || true)
  [ "${diff%% *}" -gt 1000 ] || fail "$mode: the graph and pie pages differ in only $diff pixels"
done
echo "screen sheet checks passed"
