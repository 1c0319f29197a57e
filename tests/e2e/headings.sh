#!/usr/bin/env bash
# Every heading a results file holds is reached, by ( * ) and by its value
# typed as the file gives it or as the program prints it.
#
# A WAMIT run of 64 headings 360/64 = 5.625 degrees apart: every other
# heading lies on a half hundredth of a degree (5.625, 16.875, ...,
# 354.375). The lists offer each heading at its hundredth, halves away from
# zero (5.63, 16.88, ..., 354.38), which lies exactly the direction
# tolerance 0.005 from the heading:
#   - PRINT RESPONSE-VARIABLE over ( * ) prints all 64 directions, none
#     "not available", each at the hundredth computed here;
#   - CREATE SHORT-TERM-RESPONSE over ( * ) makes 64 responses;
#   - the headings typed as the file gives them (5.625) and as printed
#     (5.63) print, and a long-term response over two of them, with
#     probabilities and wave statistics assigned by the typed heading, is
#     made at both;
#   - the other hundredth (16.87, as earlier versions listed 16.875) names
#     the heading in PRINT, CREATE SHORT-TERM-RESPONSE and ASSIGN, and is
#     journalled as listed;
#   - a long-term response and fatigue over ( * ), on a run of the 32
#     headings that lie on a half hundredth, reach all of them.
# An interface file whose headings are radians to 7 digits (0.0981748 for
# 5.625, and the same headings negative) is read and reached the same way:
# -5.625 is listed, typed and printed as -5.63.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

headings="$(python3 -c "print(','.join(repr(k * 360 / 64) for k in range(64)))")"
python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --periods 20,10,5 --headings "$headings" \
  --files GDF,3,4 >/dev/null || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"

cat >wamit.cmd <<'CMD'
FILE READ WAMIT-RESULTS 'run/' ship
SET PRINT FILE '' all
SET PRINT DESTINATION FILE
PRINT RESPONSE-VARIABLE ( FORCE3 ) ( * )
CREATE WAVE-SPECTRUM JS1 'sea' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE SHORT-TERM-RESPONSE ( FORCE3 ) ( * ) JS 1 1 NONE
SET PRINT FILE '' typed
PRINT RESPONSE-VARIABLE ( HEAVE ) ( 5.625 )
PRINT RESPONSE-VARIABLE ( HEAVE ) ( 5.63 )
PRINT RESPONSE-VARIABLE ( HEAVE ) ( 16.875 )
PRINT RESPONSE-VARIABLE ( HEAVE ) ( 16.88 )
PRINT RESPONSE-VARIABLE ( HEAVE ) ( 354.375 )
PRINT RESPONSE-VARIABLE ( HEAVE ) ( 354.38 )
CREATE WAVE-STATISTICS OCC 'occurrences' SCATTER-DIAGRAM OCCURENCE ( 2 7 750 8 10 250 )
ASSIGN WAVE-SPECTRUM-SHAPE OCC PIERSON-MOSKOWITZ ALL
ASSIGN WAVE-STATISTICS 5.625 OCC
ASSIGN WAVE-STATISTICS 16.88 OCC
ASSIGN WAVE-DIRECTION-PROBABILITY 5.63 0.5
ASSIGN WAVE-DIRECTION-PROBABILITY 16.875 0.5
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( 5.625 16.875 )
SET PRINT FILE '' long
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <wamit.cmd >wamit.txt 2>&1
expect_code $? 0 "the WAMIT session"
expect_no_text wamit.txt "is not"
expect_no_text wamit.txt "have not been assigned"
expect_text wamit.txt "Number:   64  using: FORCE3  Dir=354.4  JS1"
[ "$(grep -c 'using: FORCE3' wamit.txt)" -eq 64 ] || fail "not 64 short-term responses"

# The directions of a print, as printed: "NAME  DIRECTION  FROUDE  ...".
printed() { awk -v n="$2" '$1 == n && NF >= 4 { print $2 }' "$1"; }
# Hundredths of a list of headings, halves away from zero, from their
# exact decimals (K x 5625 thousandths).
hundredths() {
  python3 - "$1" <<'PY'
import sys
from decimal import Decimal, ROUND_HALF_UP
for h in sys.argv[1].split(","):
    print(Decimal(h).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))
PY
}
hundredths "$headings" >expected.txt
printed all.LIS FORCE3 >all.txt
diff expected.txt all.txt >all.diff || { fail "PRINT over ( * ): directions differ (< expected, > printed)"; show all.diff; }
printf '5.63\n5.63\n16.88\n16.88\n354.38\n354.38\n' >typed.expected
printed typed.LIS HEAVE >typed.txt
diff typed.expected typed.txt >typed.diff || { fail "typed directions (< expected, > printed)"; show typed.diff; }
# The long-term print names both directions in its tables.
for d in 5.63 16.88; do
  grep -qE "(^| )$d( |$)" long.LIS || { fail "no long-term response at $d"; show long.LIS; }
done

# Earlier versions listed many of these headings at the other hundredth
# (16.875 as 16.87, 28.125 as 28.12), and their journals and command files
# type it: it names the heading still, and the journal keeps the hundredth
# listed now. So does the other hundredth of a heading they listed as now
# (5.62 for 5.625).
cat >former.cmd <<'CMD'
SET PRINT FILE '' former
SET PRINT DESTINATION FILE
PRINT RESPONSE-VARIABLE ( HEAVE ) ( 16.87 28.12 5.62 )
CREATE SHORT-TERM-RESPONSE ( HEAVE ) ( 16.87 28.12 5.62 ) JS 1 1 NONE
ASSIGN WAVE-STATISTICS 28.12 OCC
ASSIGN WAVE-STATISTICS 39.37 OCC
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <former.cmd >former.txt 2>&1
expect_code $? 0 "the session typing the former hundredths"
expect_no_text former.txt "Cannot match"
printf '5.63\n16.88\n28.13\n' >former.expected
printed former.LIS HEAVE >former.printed
diff former.expected former.printed >former.diff || { fail "former hundredths printed (< expected, > printed)"; show former.diff; }
for d in 5.6 16.9 28.1; do
  expect_text former.txt "using: HEAVE  Dir=$d  JS1"
done
for line in "ASSIGN WAVE-STATISTICS 28.13 OCC" "ASSIGN WAVE-STATISTICS 39.38 OCC"; do
  grep -qF "$line" M.JNL || { fail "not journalled: $line"; show M.JNL; }
done

# A long-term response and fatigue take at most 36 directions: a run of
# the 32 headings that lie on a half hundredth (odd multiples of 5.625),
# each given its wave statistics and probability 1/32 by its value as the
# file gives it and as printed, in turn. Over ( * ) both reach all 32, at
# the hundredths computed from their decimals, with a damage at each.
odd="$(python3 -c "print(','.join(repr(k * 360 / 64) for k in range(1, 64, 2)))")"
python3 "$here/../../app/import/tests/data/wamit_set.py" odd ship --periods 20,10,5 --headings "$odd" \
  --files GDF,3,4 >/dev/null || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=L /STATUS=NEW >lnew.txt 2>&1
expect_code $? 0 "new model for the long-term run"
hundredths "$odd" >odd.expected
{
  echo "FILE READ WAMIT-RESULTS 'odd/' ship"
  echo "CREATE WAVE-STATISTICS OCC 'occurrences' SCATTER-DIAGRAM OCCURENCE ( 2 7 750 8 10 250 )"
  echo "ASSIGN WAVE-SPECTRUM-SHAPE OCC PIERSON-MOSKOWITZ ALL"
  # As the file gives it, then as printed, in turn.
  n=0
  paste -d' ' <(tr ',' '\n' <<<"$odd") odd.expected | while read -r given shown; do
    typed="$given"
    [ $((n++ % 2)) -eq 1 ] && typed="$shown"
    echo "ASSIGN WAVE-STATISTICS $typed OCC"
    echo "ASSIGN WAVE-DIRECTION-PROBABILITY $typed 0.03125"
  done
  echo "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( * )"
  echo "CREATE SN-CURVE S1 USER 'one slope' 3 100 7 ALIGNED-WITH-FIRST"
  echo "CREATE LONG-TERM-FATIGUE ( HEAVE ) ( * ) S1"
  echo "SET PRINT DESTINATION FILE"
  echo "SET PRINT FILE '' star"
  echo "PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )"
  echo "PRINT LONG-TERM-FATIGUE ( HEAVE ) ( 3600 ) SUMMARY"
  echo "EXIT"
} >long.cmd
"$liskavor" -L /PREFIX=./ /NAME=L /STATUS=OLD <long.cmd >longrun.txt 2>&1
expect_code $? 0 "the long-term session"
expect_no_text longrun.txt "not performed"
expect_no_text longrun.txt "have not been assigned"
# The long-term parameters: "HEADING Prob Period Scale Slope ResSD NoIter".
awk '$2 == "0.031" && NF == 7 { print $1 }' star.LIS >ltstar.txt
diff odd.expected ltstar.txt >ltstar.diff || { fail "long-term over ( * ) (< expected, > printed)"; show ltstar.diff; }
# The fatigue: "HEADING Prob Scatter Durat Damage", headings to three decimals.
awk '$2 == "0.0312" && $3 == "OCC" && $5 + 0 > 0 { printf "%.2f\n", $1 }' star.LIS >fastar.txt
diff odd.expected fastar.txt >fastar.diff || { fail "fatigue over ( * ) (< expected, > printed)"; show fastar.diff; }

# An interface file: radians to 7 digits.
HERE="$here" python3 - <<'PY' || { echo "cannot write the interface file"; exit 2; }
import math, os, sys
sys.path.insert(0, os.path.join(os.environ["HERE"], "..", "support"))
import uif_cards
out = []
rec = lambda name, *w: uif_cards.record(out, name, *w)
rec("WGLOBDEF", 9.81, 1025.0, 0, 0)
rec("WBODCON", 1, 1, 1, 1, 1, 0.0)
rec("WBODY", 1, 100.0, *([0.0] * 29))
r = 0
for h, heading in enumerate((5.625, -5.625, 16.875, -16.875, 28.125, -28.125)):
    for f, omega in enumerate((0.5, 1.0)):
        r += 1
        rec("WDRESREF", r, 1, 2, 1, h + 1, float("%.7g" % math.radians(heading)), 2, f + 1, omega)
        rec("W1MOTION", 1, r, 1, *([1.0 + r, 0.0] * 6))
uif_cards.write("R7.UIF", out)
PY
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=U /STATUS=NEW >unew.txt 2>&1
cat >uif.cmd <<'CMD'
FILE READ UIF-FORMATTED '' R7
SET PRINT FILE '' ustar
SET PRINT DESTINATION FILE
PRINT RESPONSE-VARIABLE ( HEAVE ) ( * )
SET PRINT FILE '' utyped
PRINT RESPONSE-VARIABLE ( HEAVE ) ( -5.625 )
PRINT RESPONSE-VARIABLE ( HEAVE ) ( -5.63 )
PRINT RESPONSE-VARIABLE ( HEAVE ) ( 5.625 )
PRINT RESPONSE-VARIABLE ( HEAVE ) ( -28.125 )
PRINT RESPONSE-VARIABLE ( HEAVE ) ( -16.87 16.87 )
CREATE WAVE-SPECTRUM JS1 'sea' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE SHORT-TERM-RESPONSE ( HEAVE ) ( -16.87 ) JS 1 1 NONE
CREATE WAVE-STATISTICS OCC 'occurrences' SCATTER-DIAGRAM OCCURENCE ( 2 7 750 8 10 250 )
ASSIGN WAVE-STATISTICS -16.87 OCC
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=U /STATUS=OLD <uif.cmd >uif.txt 2>&1
expect_code $? 0 "the interface-file session"
expect_no_text uif.txt "is not"
printf '%s\n' -28.13 -16.88 -5.63 5.63 16.88 28.13 >ustar.expected
printed ustar.LIS HEAVE | sort -n >ustar.txt
diff ustar.expected ustar.txt >ustar.diff || { fail "interface file over ( * ) (< expected, > printed)"; show ustar.diff; }
expect_no_text uif.txt "Cannot match"
expect_text uif.txt "using: HEAVE  Dir=-16.9  JS1"
grep -qF "ASSIGN WAVE-STATISTICS -16.88 OCC" U.JNL || { fail "not journalled: ASSIGN WAVE-STATISTICS -16.88 OCC"; show U.JNL; }
printf '%s\n' -5.63 -5.63 5.63 -28.13 -16.88 16.88 >utyped.expected
printed utyped.LIS HEAVE >utyped.txt
diff utyped.expected utyped.txt >utyped.diff || { fail "interface file typed (< expected, > printed)"; show utyped.diff; }

e2e_end "headings"
