#!/usr/bin/env bash
# A body of more response variables than a list holds, and commands whose
# results would pass the limits. A WAMIT run of 10,000 panel pressures
# beside its six motions and six forces (one heading, two periods; the
# import tests' fixture script) gives 10,012 variables:
# 1. FILE READ reads them all (exit 0) and names the limit and the 12 that
#    no list holds: the lists take the motions and forces, then the panel
#    pressures in character order (PS1P1 .. PS1P999 come after P1P1000 ..
#    P1P10000), so PS1P989 to PS1P999 are left out. A list that leaves
#    them out says how many.
# 2. CREATE SHORT-TERM-RESPONSE of every listed variable at the heading
#    would make 10,000 rows: it is refused before it makes one, since
#    running numbers end at 9999 (they were all written to one row
#    "ISTR****"). Of HEAVE alone it then makes row 1.
# 3. CREATE RESPONSE-VARIABLE is refused: a new variable would leave one
#    more out of every list.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --nperiods 2 --headings 0 --panels 10000 \
  --files GDF,3,4,5p >/dev/null || { echo "cannot write the fixture"; exit 2; }

session() {
  local out="$1" code="$2"
  shift 2
  printf '%s\n' "$@" EXIT >"$out.cmd"
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS="$status" <"$out.cmd" >"$out.txt" 2>&1
  expect_code $? "$code" "$out"
  expect_no_text "$out.txt" "%RK"
  expect_no_text "$out.txt" "MOFLNA"
  status=OLD
}

status=NEW
session read 0 "FILE READ WAMIT-RESULTS 'run/' ship" \
  "CREATE WAVE-SPECTRUM JS1 'sea' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09"
expect_text read.txt "Body BODY1 has 10012 response variables, but a list holds at most 10000"
expect_text read.txt "names: no command can choose the 12 that every list leaves out:"
expect_text read.txt "12 of type PANEL-PRESSURE, from PS1P989 to PS1P999 in character order"
expect_text read.txt "A list holds at most 10000 names: 12 of the 10012 response"

session every 1 "CREATE SHORT-TERM-RESPONSE ( * ) ( * ) JS 1 1 NONE"
expect_text every.txt "Cannot create 10000 short term responses, numbered 1 to 10000:"
expect_text every.txt "running numbers end at 9999. Nothing is created: choose fewer"
expect_no_text every.txt "Created short term response"

session variable 1 "CREATE RESPONSE-VARIABLE NEW1 'twice heave' GENERAL-COMBINATION ( HEAVE 2 )"
expect_text variable.txt "Response variable NEW1 is not created: the body has 10012"

# The refusals stored nothing: the first short-term response is number 1,
# and the new variable is no name to choose.
session heave 0 "CREATE SHORT-TERM-RESPONSE ( HEAVE ) ( * ) JS 1 1 NONE"
expect_text heave.txt "Number:    1  using: HEAVE  Dir=0.0  JS1"
session named 1 "PRINT RESPONSE-VARIABLE ( NEW1 ) ( 0 )"
expect_text named.txt "Cannot match: NEW1"
e2e_end "manyvariables"
