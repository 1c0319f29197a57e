#!/usr/bin/env bash
# Every DEFINE command in line mode, one table of cases: each case types one
# DEFINE into a model of its own and then the commands whose print, display
# or computation the setting steers. What they show is checked against what
# the value typed means (a wave length from the gravity typed, levels of
# exceedance from the fitted distribution, ...), worked out here from the
# fixtures' closed forms, never from the program's own figures.
#
# The base model is read from tests/e2e/printall/p1_uif.py (one body,
# headings 0 and 90, five frequencies 0.4 .. 1.2 rad/s, one scatter diagram
# of Tz 5 and 7 s) and given what the long-term responses need. The
# structure orientation acts when a results file is read, so its case
# starts from a new model and reads after it tests/e2e/fileread/g1_uif.py
# with its scatter diagram given to the global wave direction 90.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/printall/p1_uif.py" P1.UIF && python3 "$here/fileread/g1_uif.py" O1.UIF 4 ||
  { echo "cannot write the fixtures"; exit 2; }
cat >base.cmd <<'CMD'
FILE READ UIF-FORMATTED '' P1
ASSIGN WAVE-STATISTICS 0 SCAT1
ASSIGN WAVE-STATISTICS 90 SCAT1
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.6
ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.4
ASSIGN WAVE-SPECTRUM-SHAPE SCAT1 PIERSON-MOSKOWITZ ALL
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=BASE /STATUS=NEW <base.cmd >base.txt 2>&1
expect_code $? 0 "the base model"

ltr="CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( 0 90 );PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )"
# case | model (base: a copy of the base model; new: a new one) | DEFINE |
# the commands after it, separated by ";". Each session prints to the
# comma-separated file pa_CASE.csv and draws into the PostScript file
# pt_CASE.PS; the checks below are keyed by the case. Two constants are
# not here as nothing shows them: the Hs classes that HS-TOLERANCE forms
# are used by no command, and the long-term responses divide by the water
# density only to multiply by it again.
cases=(
  "gravity|base|DEFINE CONSTANTS GRAVITY 4.905|PRINT MATRIX POTENTIAL-DAMPING SINGLE-ELEMENT 33"
  "tztolerance|base|DEFINE CONSTANTS TZ-TOLERANCE 2.5|CREATE WAVE-SPECTRUM W 'from scatter' GENERAL-GAMMA SCATTER-DIAGRAM SCAT1 5 4;PRINT OVERVIEW WAVE-SPECTRUM"
  "frequencytolerance|base|DEFINE CONSTANTS FREQUENCY-TOLERANCE 0.25|PRINT MATRIX POTENTIAL-DAMPING SINGLE-ELEMENT 33"
  "frequencyrange|base|DEFINE FREQUENCY-RANGE 0.3 1.1|CREATE WAVE-SPECTRUM J2 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09;CREATE RESPONSE-SPECTRUM ( HEAVE ) ( 0 ) ( J2 ) NONE;PRINT RESPONSE-SPECTRUM DUMP-SPECTRUM 1"
  "levels|base|DEFINE LONG-TERM-PROBABILITY ( 1 3 5 )|$ltr"
  "sixlevels|base|DEFINE LONG-TERM-PROBABILITY ( 1 2 3 4 5 6 )|$ltr"
  "abscissa|base|DEFINE PRESENTATION-OPTION ABSCISSA-AXIS PERIOD|PRINT RESPONSE-VARIABLE ( HEAVE ) ( 0 )"
  "units|base|DEFINE PRESENTATION-OPTION RESPONSE-VARIABLE ORDINATE-UNITS DEGREES|PRINT RESPONSE-VARIABLE ( PITCH ) ( 0 )"
  "ordinates|base|DEFINE PRESENTATION-OPTION RESPONSE-VARIABLE ORDINATE-VALUES PHASE-AMPLITUDE|DISPLAY RESPONSE-VARIABLE HEAVE ( 0 )"
  "bodies|base|DEFINE PRESENTATION-OPTION SIMULTANEOUS-BODIES ALL|DISPLAY RESPONSE-VARIABLE ( BODY1 ) HEAVE ( 0 )"
  "periods|base|DEFINE RETURN-PERIOD ( 2 20 200 )|$ltr"
  "sixperiods|base|DEFINE RETURN-PERIOD ( 1 2 3 4 5 6 )|$ltr"
  "speed|base|DEFINE SPEED-REDUCTION SPEED-REDUCTION ON|$ltr"
  "orientation|new|DEFINE STRUCTURE-ORIENTATION 90|FILE READ UIF-FORMATTED '' O1;CREATE WORKABILITY W1 'ops' ( HEAVE 2.5 ) ( 0 );PRINT WORKABILITY-ANALYSIS ( W1 )"
)
names=()
for entry in "${cases[@]}"; do
  IFS='|' read -r name model define after <<<"$entry"
  names+=("$name")
  status=OLD
  if [ "$model" = base ]; then cp BASE.MOD "$name.MOD"; else status=NEW; fi
  {
    echo "SET PRINT FILE pa_ $name"
    echo "SET PRINT DESTINATION CSV-FILE"
    echo "SET DRAWING CHARACTER-TYPE HARDWARE"
    echo "SET PLOT FORMAT POSTSCRIPT"
    echo "SET PLOT FILE pt_ $name"
    echo "SET DISPLAY DESTINATION FILE"
    echo "$define"
    tr ';' '\n' <<<"$after"
    echo "EXIT"
  } >"$name.cmd"
  "$liskavor" -L /PREFIX=./ /NAME="$name" /STATUS=$status <"$name.cmd" >"$name.txt" 2>&1
  rc=$?
  [ "$rc" -eq 0 ] || { fail "$name: exit code $rc"; show "$name.txt"; continue; }
  read -r -a words <<<"$define"
  journal_body "$name.JNL" | grep -q "^${words[0]} ${words[1]} " || fail "$name: the DEFINE is not journalled"
done

/usr/bin/python3 - "${names[@]}" <<'PY' || fail "what the settings changed"
import math
import re
import sys

FREQUENCIES = [0.4, 0.6, 0.8, 1.0, 1.2]  # of P1
SCATTER_TZ = [5, 7, 5, 7, 5, 7]          # the Tz of the cells of P1's SCAT1
SECONDS_PER_YEAR = 31536000


def rows(path):
    """The cells of every data line of a comma-separated print: lines with
    cells that are no dash lines, headings included."""
    out = []
    for line in open(path):
        if ";" not in line or set(line.replace(";", "").strip()) <= {"-"}:
            continue
        out.append([c.strip() for c in line.rstrip("\n").split(";")])
    return out


def near(printed, exact, rel=6e-4):
    return abs(float(printed) - exact) <= rel * abs(exact) + 1e-9


def ltr_tables(name):
    """The long-term print: the fit (A, B, T) of each heading, the heading
    line and rows of the probability table and of the return-period table."""
    r = rows("pa_%s.csv" % name)
    fits = {c[0]: (float(c[3]), float(c[5]), float(c[2])) for c in r if len(c) == 8 and c[0] != "HEADING"}
    heads = [i for i, c in enumerate(r) if c[0] == "HEADING"]
    tables = []
    for k, i in enumerate(heads[1:], 1):
        end = heads[k + 1] if k + 1 < len(heads) else len(r)
        tables.append((r[i][1:], r[i + 1:end]))
    return fits, tables


# The response of the Weibull distribution of scale A and slope B whose
# responses come every T seconds: exceeded with probability Q = 10^-q, or
# once among the responses of y years.
def at_level(a, b, t, q):
    return a * math.log(10.0 ** q) ** (1 / b)


def at_period(a, b, t, y):
    return a * math.log(y * SECONDS_PER_YEAR / t) ** (1 / b)


# The table of the long-term print that each list heads, its column
# heading, the response at a value of the list, and the two lines of the
# DEFINE's warning.
LISTS = {
    "levels": (0, "-LOG(Q)=%d", at_level,
               ("The user may only define 5 probability levels which",
                "will be used in calculation of long term probabilities")),
    "periods": (1, "Years=%d", at_period,
                ("The user may only define 5 return periods which",
                 "will be used in the print of long term probabilities")),
}
# case: the list it defines, the values the print shows, whether it warns
LONG_TERM = {
    "levels": ("levels", [1, 3, 5], False),
    "sixlevels": ("levels", [1, 2, 3, 4, 5], True),
    "periods": ("periods", [2, 20, 200], False),
    "sixperiods": ("periods", [1, 2, 3, 4, 5], True),
}


def long_term(name):
    kind, values, warns = LONG_TERM[name]
    table, heading, response, warning = LISTS[kind]
    text = open(name + ".txt").read()
    shown = [w for _, _, _, w in LISTS.values() if w[0] in text]
    assert shown == ([warning] if warns else []), shown
    if warns:
        assert warning[1] in text, text
    fits, tables = ltr_tables(name)
    head, body = tables[table]
    assert head == [heading % v for v in values], head
    assert len(body) == 3, body
    for c in body:
        a, b, t = fits[c[0]]
        for cell, v in zip(c[1:], values):
            assert near(cell, response(a, b, t, v), 3e-3), (c, v)


def gravity(name):
    # Deep water: wave length 2 pi g / omega^2 with the gravity typed.
    r = [c for c in rows("pa_gravity.csv") if c[0] not in ("Frequency", "")]
    assert [float(c[0]) for c in r] == FREQUENCIES, r
    for c in r:
        w = float(c[0])
        assert near(c[3], 2 * math.pi * 4.905 / w ** 2), c


def tztolerance(name):
    # One spectrum per Tz class of the diagram; a Tz within the tolerance
    # of a class found before belongs to it.
    classes = []
    for tz in SCATTER_TZ:
        if not any(abs(tz - c) <= 2.5 for c in classes):
            classes.append(tz)
    assert classes == [5], classes
    made = sorted(c[0] for c in rows("pa_tztolerance.csv") if c[0].startswith("W"))
    assert made == ["W%d" % (k + 1) for k in range(len(classes))], made


def frequencytolerance(name):
    # A matrix asked for at a frequency is the one stored at the first
    # frequency within the tolerance; term 33 of the potential damping
    # stored at frequency number f is 21 + 33 + f / 10.
    r = [c for c in rows("pa_frequencytolerance.csv") if c[0] not in ("Frequency", "")]
    assert len(r) == len(FREQUENCIES), r
    for c in r:
        w = float(c[0])
        f = next(k for k, s in enumerate(FREQUENCIES, 1) if abs(s - w) <= 0.25 + 1e-6)
        assert near(c[1], 21 + 33 + f / 10), (c, f)


def frequencyrange(name):
    # The spectra are worked out at 201 equally spaced frequencies from the
    # lower to the upper end of the range.
    x = [float(c[0]) for c in rows("pa_frequencyrange.csv") if c[0] != "Freq"]
    assert len(x) == 201, len(x)
    for k, v in enumerate(x):
        assert abs(v - (0.3 + k * 0.8 / 200)) < 6e-4, (k, v)


def abscissa(name):
    # The wave period 2 pi / omega takes the place of the frequency.
    r = rows("pa_abscissa.csv")
    assert r[0][3] == "Period", r[0]
    assert len(r) == 1 + len(FREQUENCIES), r
    for c, w in zip(r[1:], FREQUENCIES):
        assert abs(float(c[3]) - 2 * math.pi / w) < 6e-4, c


def units(name):
    # Pitch (c = 5) at heading 0: re = 5 / (1 + w^2) + 0.5, im = -w, in
    # degrees.
    r = rows("pa_units.csv")[1:]
    assert len(r) == len(FREQUENCIES), r
    for c, w in zip(r, FREQUENCIES):
        assert near(c[6], math.degrees(math.hypot(5 / (1 + w * w) + 0.5, w)), 1e-3), c


def postscript(name):
    return open("pt_%s.PS" % name, encoding="latin-1").read()


def ordinates(name):
    # Amplitude and phase: a phase graph above the amplitude graph.
    ps = postscript(name)
    assert "(Phase)" in ps and "(Amplitude)" in ps, "no phase graph"


def bodies(name):
    # All bodies: the curves are named with their body.
    assert re.search(r"\(BODY1: +HEAVE +Dir=0\.0", postscript(name)), "no body in the legend"


def speed(name):
    text = open("pa_speed.csv").read()
    assert "Speed-reduction is accounted for" in text and "Froude number" not in text, text


def orientation(name):
    # The diagram of global direction 90 belongs to the structure's
    # direction 90 - 90 = 0.
    r = [c for c in rows("pa_orientation.csv") if len(c) == 4 and c[0] != "WaveDir"]
    assert [(float(c[0]), c[1]) for c in r] == [(0.0, "SCAT1")], r


bad = []
for name in sys.argv[1:]:
    try:
        (long_term if name in LONG_TERM else globals()[name])(name)
    except (AssertionError, OSError, ValueError, IndexError, KeyError) as e:
        bad.append("%s: %s %s" % (name, type(e).__name__, e))
assert not bad, "\n".join(bad)
PY

e2e_end "define"
