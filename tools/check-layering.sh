#!/usr/bin/env bash
# Checks that the folders stand on each other in one direction only: a file
# includes files of its own folder and of folders of a lower rank; within one
# rank only where no cycle arises. Tests in <folder>/tests/ belong to their
# folder. A C++ file in a folder with no rank is an error too, so a new
# folder gets its rank here before it joins the build.
#
# Usage: tools/check-layering.sh [source root]   (default: this checkout)
# Prints every offending include and exits 1 when there is one.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

# Folder and rank, bottom up. The longest folder that a path starts with
# gives its rank.
ranks='
platform            0
tests/support       0
tests/support/process_state.cpp 6
foundation          1
numerics            2
filestore           2
ui                  2
graphics            2
graphics/drivers/cgm 2
graphics/drivers/hpgl 2
graphics/graph      2
graphics/graph/surface 2
database            3
interface_file      3
ui/windows          3
environment         4
plot                4
app                 5
main.cpp            6
tests               6
bench               6
'

# Every C++ source of the tree: in a git checkout the files git knows or
# would add (so build folders of any name stay out), elsewhere every file
# outside ./build*.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
    '*.cpp' '*.h' '*.cc' '*.hpp' | while read -r f; do [ -f "$f" ] && echo "$f"; done | sort)
else
  mapfile -t sources < <(find . \( -path './build*' -o -path './.git' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print | sed 's|^\./||' | sort)
fi

report="$(awk -v ranks="$ranks" '
  BEGIN {
    n = split(ranks, lines, "\n")
    for (i = 1; i <= n; i++)
      if (split(lines[i], f, " ") == 2) rank[f[1]] = f[2] + 0
  }
  # The ranked folder of a path: its longest ranked prefix.
  function folder(path,    best, key) {
    best = ""
    for (key in rank)
      if ((path == key || index(path, key "/") == 1) && length(key) > length(best)) best = key
    return best
  }
  BEGIN {
    for (i = 1; i < ARGC; i++)
      if (folder(ARGV[i]) == "") printf "V %s: its folder has no rank in tools/check-layering.sh\n", ARGV[i]
  }
  FNR == 1 { from = folder(FILENAME) }
  from != "" && /^[ \t]*#[ \t]*include[ \t]*"[^"]*\/[^"]*"/ {
    path = $0
    sub(/^[^"]*"/, "", path)
    sub(/".*$/, "", path)
    to = folder(path)
    if (to == "" || to == from) next
    if (rank[to] > rank[from])
      printf "V %s:%d: includes %s (%s, rank %d) from %s (rank %d)\n", FILENAME, FNR, path, to, rank[to], from, rank[from]
    else if (rank[to] == rank[from])
      printf "E %s %s %s:%d\n", from, to, FILENAME, FNR
  }
' "${sources[@]}")"

status=0
if grep -q '^V ' <<<"$report"; then
  echo "Includes against the layering (a folder may include only its own and lower ranks):"
  grep '^V ' <<<"$report" | cut -c3-
  status=1
fi
# Folders of one rank may draw on each other only where no cycle arises.
if ! loop="$({ grep '^E ' <<<"$report" || true; } | awk '{ print $2, $3 }' | sort -u | tsort 2>&1 >/dev/null)"; then
  echo "Folders of one rank include each other in a cycle:"
  echo "$loop" | grep -v '^tsort: -: input contains a loop:$' | sed 's/^tsort: /  /'
  grep '^E ' <<<"$report" | cut -c3- | sed 's/^/  edge: /'
  status=1
fi
[ "$status" -eq 0 ] && echo "layering: ${#sources[@]} files, every include points down or sideways without a cycle"
exit "$status"
