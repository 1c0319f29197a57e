#!/usr/bin/env bash
# Every heading and label of a print names the value under it, also once
# the settings the values were made with have changed, on the model of
# tests/e2e/printlabels/l1_uif.py (motions of 1 at every frequency, one
# scatter diagram of two cells, heading 0 of probability 1):
#
# - a long-term response without the Weibull fit keeps the return periods
#   it was created with: after DEFINE RETURN-PERIOD its columns are still
#   headed by those, with a line that says so, and one created after the
#   DEFINE is headed by the new periods. Its values are checked against
#   the long-term distribution integrated here: the cells' Rayleigh
#   distributions of the Pierson-Moskowitz moments over the model's
#   frequencies, weighted by their response cycles, inverted at
#   Q = T / (Y 31536000);
# - return periods that no 4 characters hold are headed in a form that
#   reads back as the period, over A (ln(Y 31536000 / T))^(1/B) of the
#   printed fit;
# - the speed-reduction line says how the values were made, not what the
#   setting says at the print;
# - wave lengths of 10 km and more (2 pi g / w^2) are printed to as many
#   digits as their cells hold, never as asterisks;
# - a DEFINE of a list without a value is refused, saying so, and the
#   levels defined before stay;
# - each -LOG(Q) heading stands over the level of that probability, however
#   rare (20 to 120, and 307, the last a double holds), and with few levels
#   ( 2 4 ) every return period of the setting stands over its level, with
#   no line on periods while the setting is the one the response was made
#   with; all against the direct integration of printlabels/
#   longterm_levels.py. The fitted kind fits such levels without a level
#   refused; a level past 307 is refused when it is defined, naming the
#   limit;
# - without the fit, every heading's level and the one over all headings
#   is that of its distribution, at every level and return period, on
#   printlabels/headings_uif.py's model, whose roll and pitch differ
#   tenfold between head and beam seas: roll with 0.98 of the probability
#   at heading 10 (where it is smallest), pitch with 0.98 at 90, and roll
#   over seven headings about head seas, each with the default levels,
#   ( 2 307 ) and ( 2 4 8 20 40 ); against longterm_levels.py's mixture of
#   the headings, to a unit in the fourth digit printed;
# - a heading without response (sway at head seas) made with ( 2 4 ) is
#   headed by the levels and the return periods it holds.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/printlabels/l1_uif.py" L1.UIF || { echo "cannot write the fixture"; exit 2; }
cat >base.cmd <<'CMD'
FILE READ UIF-FORMATTED '' L1
ASSIGN WAVE-STATISTICS 0 SCAT1
ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0
ASSIGN WAVE-SPECTRUM-SHAPE SCAT1 PIERSON-MOSKOWITZ ALL
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=BASE /STATUS=NEW <base.cmd >base.txt 2>&1
expect_code $? 0 "the base model"

cp BASE.MOD L.MOD
cat >labels.cmd <<'CMD'
SET PRINT FILE pa_ labels
SET PRINT DESTINATION CSV-FILE
CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ( HEAVE ) ( 0 )
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )
DEFINE RETURN-PERIOD ( 20 200 1000 )
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )
CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ( PITCH ) ( 0 )
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( PITCH )
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( SURGE ) ( 0 )
DEFINE RETURN-PERIOD ( 0.5 2.5 1E4 1E5 1E6 )
DEFINE SPEED-REDUCTION SPEED-REDUCTION ON
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( SURGE )
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( SWAY ) ( 0 )
DEFINE SPEED-REDUCTION SPEED-REDUCTION OFF
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( SWAY )
DEFINE PRESENTATION-OPTION ABSCISSA-AXIS WAVE-LENGTH
PRINT RESPONSE-VARIABLE ( HEAVE ) ( 0 )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=L /STATUS=OLD <labels.cmd >labels.txt 2>&1
expect_code $? 0 "the prints"

# The empty list ends the piped session (a refused line); the next one
# finds the levels defined before it.
cp BASE.MOD E.MOD
printf 'DEFINE LONG-TERM-PROBABILITY ( 3 5 )\nDEFINE LONG-TERM-PROBABILITY ( 3 EXCLUDE 3 )\nEXIT\n' >empty.cmd
"$liskavor" -L /PREFIX=./ /NAME=E /STATUS=OLD <empty.cmd >empty.txt 2>&1
expect_code $? 1 "DEFINE of an empty list"
expect_text empty.txt "No probability level is given."
expect_text empty.txt "The probability levels are not changed."
expect_no_text empty.txt "The user may only define 5"
printf 'SET PRINT FILE pa_ empty\nSET PRINT DESTINATION CSV-FILE\nCREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ROLL ) ( 0 )\nPRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ROLL )\nEXIT\n' >kept.cmd
"$liskavor" -L /PREFIX=./ /NAME=E /STATUS=OLD <kept.cmd >kept.txt 2>&1
expect_code $? 0 "the levels kept"
grep -q "^ HEADING;-LOG(Q)=3 ;-LOG(Q)=5 *$" pa_empty.csv || { fail "the levels defined before are not kept"; show pa_empty.csv; }

cp BASE.MOD R.MOD
cat >rare.cmd <<'CMD'
SET PRINT FILE pa_ rare
SET PRINT DESTINATION CSV-FILE
DEFINE LONG-TERM-PROBABILITY ( 20 37 60 120 )
CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ( PITCH ) ( 0 )
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( PITCH )
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( SURGE ) ( 0 )
DEFINE LONG-TERM-PROBABILITY ( 307 )
CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ( ROLL ) ( 0 )
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ROLL )
DEFINE LONG-TERM-PROBABILITY ( 2 4 )
CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ( HEAVE ) ( 0 )
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=R /STATUS=OLD <rare.cmd >rare.txt 2>&1
expect_code $? 0 "the rare levels"
expect_no_text rare.txt "FITLTD"
cp BASE.MOD P.MOD
printf 'DEFINE LONG-TERM-PROBABILITY ( 2 308 )\nEXIT\n' >past.cmd
"$liskavor" -L /PREFIX=./ /NAME=P /STATUS=OLD <past.cmd >past.txt 2>&1
expect_code $? 1 "DEFINE of a level past the limit"
expect_text past.txt "The probability level 308 cannot be computed: -LOG(Q) is at most 307."
/usr/bin/python3 - "$here/printlabels" <<'PY' || fail "the levels at rare probabilities"
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import longterm_levels as lt  # noqa: E402

NOTE = "Only the return periods computed when the response was created are shown."
text = open("pa_rare.csv").read()
failures = []
assert text.count("Long term response for: ") == 3, text
# Each print's tables: heading cells and the row of heading 0.
for block, columns in zip(text.split("Long term response for: ")[1:],
                          [[("-LOG(Q)=%d" % k, lt.level(k)) for k in (20, 37, 60, 120)],
                           [("-LOG(Q)=307", lt.level(307))],
                           [("-LOG(Q)=2", lt.level(2)), ("-LOG(Q)=4", lt.level(4))] +
                           [("Years=%d" % y, lt.level_years(y)) for y in (1, 5, 10, 50, 100)]]):
    cells = {}
    head = None
    for line in block.split("\n"):
        c = [x.strip() for x in line.split(";")]
        if c[0] == "HEADING":
            head = c[1:]
        elif c[0] == "0.00" and head is not None and head[0] != "Prob":
            cells.update(zip(head, c[1:]))
    for name, exact in columns:
        printed = cells.get(name)
        if printed is None or abs(float(printed) - exact) > 2e-3 * exact:
            failures.append("%s: %s, integrated %.4f" % (name, printed, exact))
    if NOTE in block:
        failures.append("the line on periods in a print whose setting did not change")
assert not failures, "\n".join(failures)
PY

/usr/bin/python3 - "$here/printlabels" <<'PY' || fail "what the prints show"
import math
import sys

sys.dont_write_bytecode = True  # nothing of the fixture's is left in the tree
sys.path.insert(0, sys.argv[1])
import l1_uif  # noqa: E402

GRAVITY = 9.81
SECONDS_PER_YEAR = 31536000
LOW, HIGH = min(l1_uif.FREQUENCIES), max(l1_uif.FREQUENCIES)
NOTE = "Only the return periods computed when the response was created are shown."


def pm_moments(hs, tz):
    """m0 and m2 of the Pierson-Moskowitz spectrum of HS and TZ over the
    model's frequencies (the motions are 1, the response is the wave)."""
    wp4 = (4.4610615 / tz) ** 4
    n = 20000
    m0 = m2 = 0.0
    for i in range(n + 1):
        w = LOW + (HIGH - LOW) * i / n
        s = 0.3125 * hs * hs * wp4 / w ** 5 * math.exp(-1.25 * wp4 / w ** 4)
        c = 0.5 if i in (0, n) else 1.0
        m0 += c * s
        m2 += c * s * w * w
    h = (HIGH - LOW) / n
    return m0 * h, m2 * h


# Per cell its weight p / T (T the response's zero-upcrossing period) and
# m0; the long-term period is 1 / sum p / T.
total = sum(n for _, _, n in l1_uif.CELLS)
CELLS = []
for hs, tz, n in l1_uif.CELLS:
    m0, m2 = pm_moments(hs, tz)
    CELLS.append((n / total / (2 * math.pi * math.sqrt(m0 / m2)), m0))
W = sum(w for w, _ in CELLS)
PERIOD = 1 / W


def exceedance(x):
    return sum(w * math.exp(-x * x / (2 * m0)) for w, m0 in CELLS) / W


def at_period(years):
    """The response exceeded once in YEARS of response cycles."""
    q = PERIOD / (years * SECONDS_PER_YEAR)
    lo, hi = 0.0, 100.0
    for _ in range(200):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if exceedance(mid) > q else (lo, mid)
    return lo


def near(printed, exact, rel):
    return abs(float(printed) - exact) <= rel * abs(exact)


lines = open("pa_labels.csv").read().split("\n")
# The prints of the long-term responses, each from its description line on.
starts = [i for i, l in enumerate(lines) if "Long term response for: " in l]
blocks = [lines[a:b] for a, b in zip(starts, starts[1:] + [len(lines)])]
assert len(blocks) == 5, len(blocks)


def cells(line):
    return [c.strip() for c in line.split(";")]


def tables(block):
    """The heading cells and rows of each table of a print."""
    out = []
    for i, l in enumerate(block):
        c = cells(l)
        if c[0] == "HEADING":
            rows = []
            for r in block[i + 2:]:
                if ";" not in r:
                    break
                rows.append(cells(r))
            out.append((c[1:], rows))
    return out


failures = []


def check(what, condition):
    if not condition:
        failures.append(what)


# HEAVE before and after DEFINE RETURN-PERIOD: the periods it was created
# with, the line saying so the second time; PITCH, created after it: the
# new periods.
created = ["1", "5", "10", "50", "100"]
for k, (block, years, note) in enumerate([(blocks[0], created, False), (blocks[1], created, True),
                                          (blocks[2], ["20", "200", "1000"], False)]):
    head, rows = tables(block)[2]
    check("print %d headings %s" % (k, head), head == ["Years=%s" % y for y in years])
    for row in rows:
        for v, y in zip(row[1:], years):
            check("print %d: %s under Years=%s, integrated %.4f" % (k, v, y, at_period(float(y))),
                  near(v, at_period(float(y)), 2e-3))
    check("print %d: the line on the periods" % k, (NOTE in "\n".join(block)) == note)

# SURGE, fitted without speed reduction and printed with it switched on:
# its Froude number; periods that 4 characters do not hold read back.
surge = "\n".join(blocks[3])
check("SURGE says its Froude number", "Froude number         : 0.000" in surge and
      "Speed-reduction is accounted for" not in surge)
fit, levels, returns = tables(blocks[3])
a, b, t = (float(fit[1][0][i]) for i in (3, 5, 2))
years = [0.5, 2.5, 1e4, 1e5, 1e6]
check("SURGE headings %s" % returns[0], [float(h[len("Years="):]) for h in returns[0]] == years)
for row in returns[1]:
    for v, y in zip(row[1:], years):
        check("SURGE %s at %g years" % (v, y), near(v, a * math.log(y * SECONDS_PER_YEAR / t) ** (1 / b), 3e-3))

# SWAY, made with speed reduction and printed after it was switched off.
sway = "\n".join(blocks[4])
check("SWAY says it was made with speed reduction", "Speed-reduction is accounted for" in sway and
      "Froude number         :" not in sway)

# Wave lengths at the frequencies of the model, read back to their last
# digit; the first row holds the variable's name.
rv = [cells(l) for l in lines[lines.index(next(l for l in lines if "WaveLen" in l)):] if l.count(";") == 7]
rv = [c for c in rv if c[4].endswith("E+00")]
check("%d wave lengths" % len(rv), len(rv) == len(l1_uif.FREQUENCIES))
for c, w in zip(rv, l1_uif.FREQUENCIES):
    exact = 2 * math.pi * GRAVITY / (w * w)
    decimals = len(c[3].split(".")[1]) if "." in c[3] else -1
    check("wave length %s at %g rad/s, 2 pi g / w^2 = %.3f" % (c[3], w, exact),
          decimals >= 0 and abs(float(c[3]) - exact) <= 0.5 * 10 ** -decimals + 1e-6 * exact)

assert not failures, "\n".join(failures)
PY

# The headings' mixture: each case its own print file.
python3 "$here/printlabels/headings_uif.py" H1.UIF || { echo "cannot write the fixture"; exit 2; }
{
  echo "FILE READ UIF-FORMATTED '' H1"
  for h in 0 10 90 150 160 170 180 190 200 210; do echo "ASSIGN WAVE-STATISTICS $h SCAT1"; done
  echo "ASSIGN WAVE-SPECTRUM-SHAPE SCAT1 PIERSON-MOSKOWITZ ALL"
  echo "SET PRINT DESTINATION CSV-FILE"
} >mix.cmd
# case | variable | headings | their probabilities
mixes=("roll|ROLL|10 90 170|0.98 0.01 0.01" "pitch|PITCH|0 90 180|0.01 0.98 0.01"
       "spread|ROLL|150 160 170 180 190 200 210|0.02 0.08 0.2 0.4 0.2 0.08 0.02")
for entry in "${mixes[@]}"; do
  IFS='|' read -r name variable dirs probabilities <<<"$entry"
  read -r -a hs <<<"$dirs"
  read -r -a ps <<<"$probabilities"
  for i in "${!hs[@]}"; do echo "ASSIGN WAVE-DIRECTION-PROBABILITY ${hs[$i]} ${ps[$i]}" >>mix.cmd; done
  for levels in "2 4 6 8 10" "2 307" "2 4 8 20 40"; do
    cat >>mix.cmd <<CMD
DEFINE LONG-TERM-PROBABILITY ( $levels )
CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ( $variable ) ( $dirs )
SET PRINT FILE mx_ ${name}_${levels// /_}
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( $variable )
DELETE LONG-TERM-RESPONSE RESPONSE-VARIABLE $variable
CMD
  done
done
cat >>mix.cmd <<'CMD'
ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0
DEFINE LONG-TERM-PROBABILITY ( 2 4 )
CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ( SWAY ) ( 0 )
SET PRINT FILE mx_ sway
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( SWAY )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=H /STATUS=NEW <mix.cmd >mix.txt 2>&1
expect_code $? 0 "the headings' mixtures"
/usr/bin/python3 - "$here/printlabels" "${mixes[@]}" <<'PY' || fail "the levels over the headings"
import math
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import headings_uif  # noqa: E402
import longterm_levels as lt  # noqa: E402

MODES = {"ROLL": 4, "PITCH": 5}
YEARS = (1, 5, 10, 50, 100)
failures = []


def tables(path):
    """Each table of a comma-separated print: its heading cells and its
    rows by their first cell."""
    lines = open(path).read().split("\n")
    out = []
    for i, line in enumerate(lines):
        c = [x.strip() for x in line.split(";")]
        if c[0] != "HEADING":
            continue
        rows = {}
        for r in lines[i + 2:]:
            if ";" not in r:
                break
            cells = [x.strip() for x in r.split(";")]
            rows[cells[0]] = cells[1:]
        out.append((c[1:], rows))
    return out


def digit(printed, exact):
    """Whether PRINTED (four digits) is within a unit of its last digit."""
    unit = 10 ** (math.floor(math.log10(exact)) - 3)
    return abs(float(printed) - exact) <= unit


for entry in sys.argv[2:]:
    name, variable, dirs, probabilities = entry.split("|")
    heads = [float(h) for h in dirs.split()]
    amps = [headings_uif.amplitude(MODES[variable], h) for h in heads]
    mix = list(zip(probabilities.split(), amps))
    for levels in ("2 4 6 8 10", "2 307", "2 4 8 20 40"):
        ks = [int(k) for k in levels.split()]
        path = "mx_%s_%s.csv" % (name, levels.replace(" ", "_"))
        t = tables(path)
        _, q, y = t
        expect = ["-LOG(Q)=%d" % k for k in ks] + ["Years=%d" % v for v in YEARS]
        if q[0] + y[0] != expect:
            failures.append("%s: headings %s" % (path, q[0] + y[0]))
        rows = [("%.2f" % h, None, a) for h, a in zip(heads, amps)] + [("All inc", mix, 1.0)]
        for row, over, a in rows:
            exact = [lt.level(k, over) * a for k in ks] + [lt.level_years(v, over) * a for v in YEARS]
            printed = dict(zip(q[0] + y[0], q[1].get(row, []) + y[1].get(row, [])))
            for head, e in zip(expect, exact):
                if head not in printed or not digit(printed[head], e):
                    failures.append("%s, %s, %s: %s, integrated %.5g" % (path, row, head, printed.get(head), e))

# Sway at head seas: no response. Its print is headed by the two levels and
# the five periods it holds, zeros under each.
_, q, y = tables("mx_sway.csv")
if q[0] != ["-LOG(Q)=2", "-LOG(Q)=4"] or y[0] != ["Years=%d" % v for v in YEARS]:
    failures.append("sway headings %s %s" % (q[0], y[0]))
if q[1].get("0.00") != ["0.000E+00"] * 2 or y[1].get("0.00") != ["0.000E+00"] * 5:
    failures.append("sway rows %s %s" % (q[1], y[1]))
assert not failures, "\n".join(failures)
PY

e2e_end "printlabels"
