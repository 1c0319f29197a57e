#!/usr/bin/env bash
# An MD-file made by the probe: its first bytes, its size, the ".bak" of a
# second NEW, and values written, read back and dumped after reopening.
set -u
probe="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/mdprobe.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() { [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"; }

"$probe" create probe.md >/dev/null || fail "create"
# 2051 (3 values, 8 characters), "KAPL", "IN  ", the record length 7.
expect "$(xxd -p -l 16 probe.md)" "030800004b41504c494e202007000000" "first 16 bytes"
expect "$(( $(stat -c %s probe.md) % 8192 ))" "0" "size a multiple of the sector"

"$probe" write probe.md d 2000 1.5 -0.25 1e300 >/dev/null || fail "write d"
"$probe" write probe.md s 6001 3 >/dev/null || fail "write s odd"
"$probe" write probe.md s 6002 4 >/dev/null || fail "write s even"
expect "$("$probe" read probe.md d 2000 3 | tr '\n' ' ')" "1.5 -0.25 1.0000000000000001e+300 " "8-byte reals"
expect "$("$probe" read probe.md s 6001 2 | tr '\n' ' ')" "3 4 " "4-byte reals share a word"
dump="$("$probe" dump probe.md)"
echo "$dump" | grep -qx "MRC 3001" || fail "MRC after reopening: $dump"
echo "$dump" | grep -q "^1 KAPLIN  : 7 0 1 2 3001 0 0$" || fail "first record: $dump"

cp probe.md first.md
"$probe" create probe.md >/dev/null || fail "second create"
cmp -s probe.md.bak first.md || fail "second NEW keeps the first as .bak"

"$probe" create acct.md 12 >/dev/null || fail "create with an account"
expect "$("$probe" alloc acct.md s 100)" "2049" "first allocation"
"$probe" dump acct.md | grep -q " ALLOCATE: " || fail "ALLOCATE record"

exit $((failures > 0))
