#!/usr/bin/env bash
# What a start loads in the test build (subsystem libraries as shared
# objects): a test program outside the application's folders never loads
# the application's library, which would bring the whole program and its
# sanitizer data into every test's start; the program loads none of the
# subsystem libraries and, with the sanitizers, is position-dependent, so
# that its start relocates none of their data.
#
#   loads.sh BUILD-DIR PROGRAM SANITIZED(0|1)
set -u
build="$1"
program="$2"
sanitized="$3"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

examined=0
while IFS= read -r -d '' test; do
  name="${test#"$build"/}"
  case "$name" in app/*) continue ;; esac
  examined=$((examined + 1))
  if ! loaded="$(ldd "$test" 2>&1)"; then
    fail "$name: ldd failed"
    echo "$loaded" | sed 's/^/    | /'
  elif grep -q 'libliskavor_app\.so' <<<"$loaded"; then
    fail "$name loads the application's library"
  fi
done < <(find "$build" -path "$build/testwork" -prune -o -type f -perm -u+x -name 'liskavor_*_test' -print0)
[ "$examined" -gt 0 ] || fail "no test program below $build"

if ! loaded="$(ldd "$program" 2>&1)"; then
  fail "the program: ldd failed"
elif grep -q 'libliskavor_' <<<"$loaded"; then
  fail "the program loads subsystem libraries:"
  grep 'libliskavor_' <<<"$loaded" | sed 's/^/    | /'
fi
if [ "$sanitized" = 1 ]; then
  type="$(readelf -h "$program" | awk '$1 == "Type:" { print $2 }')"
  [ "$type" = EXEC ] || fail "the program is position-independent (ELF type $type)"
fi

if [ "$failures" -gt 0 ]; then
  echo "loads: $failures failure(s)"
  exit 1
fi
echo "loads: all checks passed"
