#!/usr/bin/env bash
# PRINT LONG-TERM-FATIGUE (Rayleigh) heads each variable's table with how
# its damages were made, whatever the speed-reduction setting is when it
# prints. On the PRINT fixture (tests/e2e/printall/p1_uif.py: one body and
# its scatter diagram SCAT1) two variables are typed for beam seas (90
# degrees), where the response period does not depend on the speed:
#   HV  amplitude 1 at Froude number 0.096; its fatigue is made with the
#       setting off, at that Froude number;
#   PT  amplitude 1 at Froude number 0.096 and 2 at 0.2; its fatigue is made
#       with speed reduction on, over a curve that keeps Froude number 0.15
#       at every Hs of SCAT1, and is stored under the first Froude number
#       0.096 as well.
# Both are printed with the setting on and again with it off: HV is headed
# by its Froude number, PT by "Speed-reduction is accounted for", both
# times. PT's significant response is that of the linear interpolation
# between its Froude numbers, 1 + (0.15 - 0.096) / (0.2 - 0.096) times
# HV's, so over the single-slope curve of m 3 its total damage is that
# ratio cubed times HV's.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/printall/p1_uif.py" P1.UIF || { echo "cannot write the fixture"; exit 2; }

# Rows "Froude direction frequency real imaginary" of a typed variable of
# constant amplitude A at Froude number F, at P1's frequencies.
rows() { for w in 0.4 0.6 0.8 1.0 1.2; do printf ' %s 90 %s %s 0' "$1" "$w" "$2"; done; }

cat >build.cmd <<CMD
FILE READ UIF-FORMATTED '' P1
CREATE RESPONSE-VARIABLE HV 'one speed' USER-SPECIFIED SPEED-INCLUDED 1000 ($(rows 0.096 1) )
CREATE RESPONSE-VARIABLE PT 'two speeds' USER-SPECIFIED SPEED-INCLUDED 1000 ($(rows 0.096 1)$(rows 0.2 2) )
CREATE SN-CURVE S1 USER 'one slope' 3 100 7 ALIGNED-WITH-FIRST
ASSIGN WAVE-DIRECTION-PROBABILITY 90 1.0
ASSIGN WAVE-STATISTICS 90 SCAT1
ASSIGN WAVE-SPECTRUM-SHAPE SCAT1 PIERSON-MOSKOWITZ ALL
CREATE SPEED-REDUCTION-CURVE C1 'keeps 0.15' ( 1 0.15 3 0.15 )
ASSIGN SPEED-REDUCTION-CURVE-WAVE-DIRECTION 90 C1
CREATE LONG-TERM-FATIGUE ( HV ) ( 90 ) S1
DEFINE SPEED-REDUCTION SPEED-REDUCTION ON
CREATE LONG-TERM-FATIGUE ( PT ) ( 90 ) S1
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW <build.cmd >build.txt 2>&1
expect_code $? 0 "building the model"

# The same print with the setting as the model left it (on), then off.
for setting in on off; do
  {
    echo "SET PRINT DESTINATION FILE"
    echo "SET PRINT FILE p_ $setting"
    [ "$setting" = off ] && echo "DEFINE SPEED-REDUCTION SPEED-REDUCTION OFF"
    echo "PRINT LONG-TERM-FATIGUE ( HV PT ) ( 3600 ) SUMMARY"
    echo "EXIT"
  } >"$setting.cmd"
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <"$setting.cmd" >"$setting.txt" 2>&1
  expect_code $? 0 "the print with the setting $setting"
done

/usr/bin/python3 - <<'PY' || fail "the headings and damages of the prints"
import re

# variable: the line under its S-N curve line
HEADS = {"HV": "Froude number        : 0.096", "PT": "Speed-reduction is accounted for"}
RATIO = (1 + (0.15 - 0.096) / (0.2 - 0.096)) ** 3

bad = []
for setting in ("on", "off"):
    lines = [l.rstrip("\n").strip() for l in open("p_%s.LIS" % setting)]
    starts = [i for i, l in enumerate(lines) if l.startswith("Long term fatigue for: ")]
    names = [lines[i].split(": ")[1] for i in starts]
    if names != ["HV", "PT"]:
        bad.append("%s: tables of %s" % (setting, names))
        continue
    totals = {}
    for n, (name, i) in enumerate(zip(names, starts)):
        if lines[i + 1] != "SN-curve             : S1" or lines[i + 2] != HEADS[name]:
            bad.append("%s, %s: headed %r" % (setting, name, lines[i + 1:i + 3]))
        if sum("Froude number" in l or "Speed-reduction" in l for l in lines[i:i + 3]) != 1:
            bad.append("%s, %s: not one heading line" % (setting, name))
        end = starts[n + 1] if n + 1 < len(starts) else len(lines)
        alls = [l for l in lines[i:end] if l.startswith("All inc.")]
        if len(alls) != 1:
            bad.append("%s, %s: rows over all directions %s" % (setting, name, alls))
            continue
        totals[name] = float(alls[0].split()[-1])
    if len(totals) == 2 and not (totals["HV"] > 0 and abs(totals["PT"] / totals["HV"] - RATIO) <= 2e-3 * RATIO):
        bad.append("%s: PT / HV = %s, expected %.4f" % (setting, totals, RATIO))
assert not bad, "\n".join(bad)
PY
expect_no_text on.txt "does not exist"
expect_no_text off.txt "does not exist"

e2e_end "fatigue headings"
