#!/usr/bin/env bash
# PRINT of the environment library's objects in line mode: an S-N curve and
# a cosine-power spreading function to a list file, a standard scatter
# diagram to a comma-separated file (both compared with golden files after
# masking dates and host facts), and a refused PRINT that ends the command
# file with exit code 1 and stays out of the journal.
#
# The numbers of the goldens were checked against gfortran: F7.3 of 3, 7,
# 13 and 17; 1PE10.3 of 100 " 1.000E+02"; the sector weights of cos^2 at a
# spacing of 30 degrees (integrals of cos^2 between the midpoints,
# normalised: 0.003756, 0.087089, 0.246244, 0.325822) as 1PE10.3
# " 3.756E-03", " 8.709E-02", " 2.462E-01", " 3.258E-01".
set -u
liskavor="$1"
golden="$(dirname "${BASH_SOURCE[0]}")/golden"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"

cat >print.cmd <<'CMD'
CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL
CREATE WAVE-SPREADING-FUNCTION CP2 cosine COSINE-POWER 2
SET PRINT FILE pt_ tables
SET PRINT DESTINATION FILE
PRINT SN-CURVE T1
PRINT WAVE-SPREADING-FUNCTION CP2 30
SET PRINT DESTINATION CSV-FILE
PRINT WAVE-STATISTICS KEL-WW
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <print.cmd >print.txt 2>&1
expect_code $? 0 "PRINT of S-N curve, spreading function and scatter diagram"
expect_no_text print.txt "Callback to S/R"
expect_golden pt_tables.LIS "$golden/molibprint_tables.LIS"
expect_golden pt_tables.csv "$golden/molibprint_tables.csv"

# The sector weights, independently: the printed weights are the closed
# form's to the printed digits.
python3 - pt_tables.LIS <<'PY' || fail "the cosine-power weights"
import math, sys
def sector(lo, hi):
    f = lambda t: t / 2 + math.sin(2 * t) / 4
    return f(math.radians(hi)) - f(math.radians(lo))
dirs = [-90 + 30 * k for k in range(7)]
bounds = [(max(-90, d - 15), min(90, d + 15)) for d in dirs]
w = [sector(*b) for b in bounds]
w = [x / sum(w) for x in w]
rows = []
for line in open(sys.argv[1]):
    words = line.split()
    if words[:1] == ["CP2"]:
        words = words[1:]
    if len(words) >= 2 and words[0].replace("-", "").replace(".", "").isdigit() and "E" in words[1]:
        rows.append((float(words[0]), words[1]))
assert [d for d, _ in rows] == dirs, rows
for (_, text), x in zip(rows, w):
    assert text == "%.3E" % x, (text, x)
PY

# The scatter diagram's probabilities add up to one, one row per cell.
python3 - pt_tables.csv <<'PY' || fail "the comma-separated scatter diagram"
import sys
rows = [l.split(";") for l in open(sys.argv[1]) if l.count(";") == 9]
cells = [r for r in rows if "E" in r[0] and "E" in r[2]]
assert len(cells) == 142, len(cells)
total = sum(float(r[2]) for r in cells)
assert abs(total - 1.0) < 1e-3, total
PY

# An empty selection refuses the command: exit code 1, the message, and no
# journal line.
printf 'PRINT WAVE-STATISTICS ( )\nEXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >empty.txt 2>&1
expect_code $? 1 "PRINT of no wave statistics"
expect_text empty.txt "No wave statistics selected"
if grep -q "PRINT WAVE-STATISTICS *( *)" M.JNL; then fail "the refused PRINT was journalled"; fi

# The model's journal, every session above, replays to the same model.
expect_replay M
e2e_end "molibprint"
