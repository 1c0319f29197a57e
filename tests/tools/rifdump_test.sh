#!/usr/bin/env bash
# Writes the box fixture with uinwrite and checks what rifdump shows: the
# groups with their extents, the lookups of a predefined group that was
# never written and of an undeclared one, and the records of a chain.
set -euo pipefail
uinwrite="$1"
rifdump="$2"
src="$3"
rm -f box.uin box.uin.bak
"$uinwrite" "$src/box.layout" box.uin
fail=0
expect() {  # expect OUTPUT-FILE LINE
  if ! grep -qxF -- "$2" "$1"; then
    echo "missing line: [$2]"
    echo "--- output:"
    cat "$1"
    fail=1
  fi
}
"$rifdump" box.uin > list.txt
expect list.txt "CSEL73 status 0"
expect list.txt "WDRESREF   101    1    0        2        0        0        4        0        0"
expect list.txt "W1MOTION   102    2    0        3        4        0        3        4        0"
expect list.txt "BNLOAD     152    2    5        1        2        0        2        3        0"
expect list.txt "W2SUM      203    3    0        2        1        2        2        2        2"
"$rifdump" box.uin --find GNODE W2HDRIFT W1MOTION > find.txt
expect find.txt "GNODE    IND    0 NREF 1 IREC 3 STATUS 7309"
expect find.txt "W2HDRIFT IND    0 NREF 0 IREC 0 STATUS 7331"
expect find.txt "W1MOTION IND   19 NREF 2 IREC 0 STATUS 0"
"$rifdump" box.uin --records BNLOAD > chain.txt
expect chain.txt "  (1,2,0) 7 1 0 9 0 2 11"
expect chain.txt "  (1,2,0) 7 1 0 9 0 2 12"
"$rifdump" box.uin --set 2 > set2.txt || true
expect set2.txt "CSEL73 status 7345"

# Copies between encodings. A canonically formatted file is reproduced byte
# for byte; the same records written unformatted by an independent script
# copy to the same canonical file; so does a formatted file in another
# record order.
"$rifdump" --copy "$src/box_canonical.uif" copy.uif
cmp "$src/box_canonical.uif" copy.uif || { echo "canonical copy differs"; diff "$src/box_canonical.uif" copy.uif; fail=1; }
python3 "$src/box_uiu.py" box.uiu
"$rifdump" --copy box.uiu fromuiu.uif
cmp "$src/box_canonical.uif" fromuiu.uif || { echo "copy of the unformatted file differs"; diff "$src/box_canonical.uif" fromuiu.uif; fail=1; }
"$rifdump" --copy "$src/box_records.uif" ordered.uif
cmp "$src/box_canonical.uif" ordered.uif || { echo "copy of the records differs"; fail=1; }
"$rifdump" --copy copy.uif back.uiu
"$rifdump" --copy back.uiu back.uif
cmp "$src/box_canonical.uif" back.uif || { echo "round trip through an unformatted copy differs"; fail=1; }
exit "$fail"
