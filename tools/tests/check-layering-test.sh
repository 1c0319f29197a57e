#!/usr/bin/env bash
# The layering check must pass on this source tree and must fail on a copy of
# it into which a fault was put on purpose: an include from a lower folder to
# a higher one, two folders of one rank that include each other, and a file
# in a folder without a rank. Each fault goes into a fresh copy, so that each
# failure is its own.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
check="$root/tools/check-layering.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/liskavor-layering.XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$check" "$root" >"$work/clean.txt" 2>&1 || { fail "the check refuses this source tree"; cat "$work/clean.txt"; }

# copy NAME: a fresh copy of the tree's C++ files in $work/NAME.
copy() {
  mkdir -p "$work/$1"
  (cd "$root" && find . \( -path './build*' -o -path './.git' \) -prune -o -type f \
     \( -name '*.cpp' -o -name '*.h' \) -print | xargs cp --parents -t "$work/$1")
}

# expect_refusal NAME TEXT: the check fails on copy NAME and names TEXT.
expect_refusal() {
  if "$check" "$work/$1" >"$work/$1.txt" 2>&1; then
    fail "$1: the check passed"
  elif ! grep -qF -- "$2" "$work/$1.txt"; then
    fail "$1: the report does not name '$2'"
    sed 's/^/    | /' "$work/$1.txt"
  fi
}

copy upward
echo '#include "app/entry.h"' >>"$work/upward/foundation/messag.cpp"
expect_refusal upward "foundation/messag.cpp"

copy upward_header
printf '#pragma once\n#include "database/rkfile.h"\n' >"$work/upward_header/ui/zbextra.h"
expect_refusal upward_header "ui/zbextra.h:2: includes database/rkfile.h"

copy cycle
echo '#include "ui/zbmain.h"' >>"$work/cycle/numerics/gamma.cpp"
echo '#include "numerics/gamma.h"' >>"$work/cycle/ui/zbmain.cpp"
expect_refusal cycle "ui numerics ui/zbmain.cpp"

copy unranked
mkdir -p "$work/unranked/newfolder"
echo 'int x;' >"$work/unranked/newfolder/x.cpp"
expect_refusal unranked "newfolder/x.cpp: its folder has no rank"

# Down and sideways without a cycle stay allowed.
copy allowed
echo '#include "platform/recio.h"' >>"$work/allowed/app/entry.cpp"
echo '#include "ui/zbmain.h"' >>"$work/allowed/numerics/gamma.cpp"
"$check" "$work/allowed" >"$work/allowed.txt" 2>&1 || { fail "allowed includes were refused"; cat "$work/allowed.txt"; }

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "layering check: passes on the tree, refuses every planted fault"
