#!/usr/bin/env bash
# Every PRINT of the program's own objects in line mode, on one model built
# by commands from a results file (tests/e2e/printall/p1_uif.py): each kind
# goes to a list file and to a comma-separated file of its own, both
# compared with golden files after masking dates and host facts. The
# comma-separated tables load in pandas with their column names and row
# counts, and their numbers are checked against closed forms of the
# fixture and against each other (a second method where one exists).
#
# The page orientation is Landscape and the abscissa the wave period, so the
# response-variable listing carries period, wave length and frequency of
# every row.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
golden="$here/golden"
source "$here/../support/e2e.sh"
e2e_begin
# pandas is Debian's, for the system interpreter.
py=/usr/bin/python3

python3 "$here/printall/p1_uif.py" P1.UIF || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"

cat >build.cmd <<'CMD'
FILE READ UIF-FORMATTED '' P1
CREATE WAVE-SPECTRUM J1 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE WAVE-SPECTRUM JS1 'first of a series' JONSWAP SINGLE HS-TZ 2 6 3.3 0.07 0.09
CREATE WAVE-SPECTRUM JS2 'second of a series' JONSWAP SINGLE HS-TZ 4 9 3.3 0.07 0.09
CREATE SPECIFIC-POINT P1 'deck point' 10 0 5
CREATE SPEED-REDUCTION-CURVE SPD1 'curve' ( 1 0.1 2 0.2 )
ASSIGN SPEED-REDUCTION-CURVE-WAVE-DIRECTION 0 SPD1
CREATE RESPONSE-SPECTRUM ( HEAVE PITCH ) ( 0 90 ) ( J1 ) NONE
CREATE RESPONSE-CO-SPECTRUM HEAVE PITCH ( 0 ) ( J1 ) NONE
CREATE SHORT-TERM-RESPONSE ( HEAVE ) ( 0 ) JS 1 2 NONE
ASSIGN WAVE-STATISTICS 0 SCAT1
ASSIGN WAVE-STATISTICS 90 SCAT1
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.6
ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.4
ASSIGN WAVE-SPECTRUM-SHAPE SCAT1 PIERSON-MOSKOWITZ ALL
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( 0 90 )
CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL
CREATE LONG-TERM-FATIGUE ( HEAVE ) ( 0 90 ) T1
CREATE WORKABILITY W1 'ops at sea' ( HEAVE 2.5 ROLL 1.0 ) ( 0 90 )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <build.cmd >build.txt 2>&1
expect_code $? 0 "building the model"

# kind | PRINT command (without the word PRINT)
kinds=(
  "dat|DATA-SET"
  "ovv|OVERVIEW ALL"
  "lim|LIMITATIONS"
  "mtx|MATRIX BODY-MASS"
  "mtf|MATRIX ADDED-MASS FULL-MATRIX 0.6"
  "mte|MATRIX POTENTIAL-DAMPING SINGLE-ELEMENT 33"
  "rv1|RESPONSE-VARIABLE ( HEAVE PITCH ) ( 0 90 )"
  "rv2|RESPONSE-VARIABLE SECOND-ORDER ( MOTSUM3 ) ( 0 ) ( 0 )"
  "rsp|RESPONSE-SPECTRUM ( 1 2 3 4 )"
  "dmp|RESPONSE-SPECTRUM DUMP-SPECTRUM 1"
  "rcs|RESPONSE-CO-SPECTRUM ( 1 )"
  "str|SHORT-TERM-RESPONSE ( 1 )"
  "sts|SHORT-TERM-STATISTICS RAYLEIGH SEA-STATE-DURATION ( 10800 ) ( 1 2 )"
  "stf|SHORT-TERM-FATIGUE ( 3600 7200 ) ( 1 ) T1"
  "2st|SECOND-ORDER-STATISTICS ALL FIRST-ORDER-INCLUDED MOTION-3 J1 NONE 0 ( 0.01 0.1 )"
  "spp|SPECIFIC-POINT ( P1 )"
  "spc|SPEED-REDUCTION ( SPD1 )"
  "ltr|LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )"
  "lfr|LONG-TERM-FATIGUE ( HEAVE ) ( 3600 ) FULL"
  "lfw|LONG-TERM-FATIGUE WEIBULL ( HEAVE ) T1 ( 3600 7200 )"
  "wor|WORKABILITY-ANALYSIS ( W1 )"
)
{
  echo "SET PRINT PAGE-ORIENTATION LANDSCAPE"
  echo "DEFINE PRESENTATION-OPTION ABSCISSA-AXIS PERIOD"
  for entry in "${kinds[@]}"; do
    IFS='|' read -r kind command <<<"$entry"
    echo "SET PRINT FILE pa_ $kind"
    echo "SET PRINT DESTINATION FILE"
    echo "PRINT $command"
    echo "SET PRINT DESTINATION CSV-FILE"
    echo "PRINT $command"
  done
  echo "EXIT"
} >print.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <print.cmd >print.txt 2>&1
expect_code $? 0 "every PRINT to files"
# Nothing of the tables on the screen, and no complaint on the way.
expect_no_text print.txt "Callback to S/R"
expect_no_text print.txt "RAGEIC"
expect_no_text print.txt "not completed"
expect_no_text print.txt "Maximum Number of"
for entry in "${kinds[@]}"; do
  kind="${entry%%|*}"
  for ext in LIS csv; do
    if [ -f "pa_$kind.$ext" ]; then
      expect_golden "pa_$kind.$ext" "$golden/printall_$kind.$ext"
    else
      fail "no file pa_$kind.$ext"
    fi
  done
done

# The tables of each comma-separated file: the column names of each table
# and its row count, read by pandas.
"$py" - <<'PY' || fail "the comma-separated tables in pandas"
import io
import pandas as pd

def tables(path):
    """Each table of a comma-separated print file as a DataFrame. A heading
    line follows a line without cells (text or page heads) and precedes a
    dash line; the table's rows run to the next heading, and a heading
    repeated on a new page continues its table. Dash rows (a separator
    inside a table) and empty rows are no data."""
    lines = [l.rstrip("\n") for l in open(path)]
    cells = lambda l: ";" in l
    dash = lambda l: cells(l) and set(l.replace(";", "").strip()) <= {"-"}
    empty = lambda l: not l.replace(";", "").strip()
    out, head, rows = [], None, []
    for i, l in enumerate(lines):
        if not cells(l) or dash(l):
            continue
        if i > 0 and not cells(lines[i - 1]) and i + 1 < len(lines) and dash(lines[i + 1]):
            if l != head:
                if head is not None:
                    out.append((head, rows))
                head, rows = l, []
            continue
        if not empty(l):
            rows.append(l)
    if head is not None:
        out.append((head, rows))
    frames = []
    for h, r in out:
        df = pd.read_csv(io.StringIO("\n".join([h] + r)), sep=";", skipinitialspace=True, dtype=str,
                         keep_default_na=False)
        df.columns = [c.strip() for c in df.columns]
        frames.append(df)
    return frames

expected = {
    "dat": [(["Name", "Text"], 2)],
    # Twenty rows, of which the ninth is empty.
    "ovv": [(["Description", "Number"], 19)],
    "mtx": [(["Row", "Col-1", "Col-2", "Col-3", "Col-4", "Col-5", "Col-6"], 6)],
    "mtf": [(["Row", "Col-1", "Col-2", "Col-3", "Col-4", "Col-5", "Col-6"], 6)],
    "mte": [(["Frequency", "Value", "Period", "WaveLen"], 5)],
    "rv1": [(["Name", "WaveDir", "Froude", "Period", "RealVal", "ImagVal", "Amplitude", "Phase", "WaveLen",
              "Frequenc", "Description"], 20)],
    "rv2": [(["Period 1", "Period 2", "Sum/Diff", "RealVal", "ImagVal", "Amplitude", "Phase", "Freq 1",
              "Freq 2", "WavLen 1", "WavLen 2"], 25)],
    "rsp": [(["Number", "Response", "RespTz", "Moment0", "Moment1", "Moment2", "Moment4", "Description"], 4)],
    "dmp": [(["Freq", "Ordinate"], 201)],
    "rcs": [(["Number", "CoVariance", "CorCoeff", "Moment01", "Moment02", "Description"], 1)],
    "str": [(["Tz", "Response"], 2)],
    "sts": [(["Number", "StandDev", "Duration", "RespLevel", "Prob-Q(x)", "NumberTz", "Epsilon",
              "Description"], 2)],
    "stf": [(["Number", "SN-curve", "Duration", "Mean-rate", "Damage"], 2)],
    "2st": [(["Probability", "Min Extreme", "Max Extreme"], 2)],
    "spp": [(["Name", "X-coord", "Y-coord", "Z-coord", "Description"], 1)],
    "spc": [(["Name", "WaveDir"], 1), (["Name", "HS", "Froudeno."], 2)],
    "ltr": [(["HEADING", "Prob", "Period", "Scale", "Threshold", "Slope", "ResSD", "NoIter"], 3),
            (["HEADING", "-LOG(Q)=2", "-LOG(Q)=4", "-LOG(Q)=6", "-LOG(Q)=8", "-LOG(Q)=10"], 3),
            (["HEADING", "Years=1", "Years=5", "Years=10", "Years=50", "Years=100"], 3)],
    "lfr": [(["HEADING", "Prob", "Scatter", "Durat", "Damage"], 3),
            (["HEADING", "Hs", "Tz", "Cell-prob", "Pdam"], 12)],
    "lfw": [(["HEADING", "Prob", "Mean-rate", "Duration", "Damage"], 6)],
    "wor": [(["WaveDir", "ScatterDiagram", "Occurence", "Probability"], 2),
            (["RespVar", "RMSallow", "0.000", "90.000"], 3)],
}
bad = []
for kind, want in expected.items():
    got = [(list(t.columns), len(t)) for t in tables("pa_%s.csv" % kind)]
    if got != want:
        bad.append("%s: %s, expected %s" % (kind, got, want))
assert not bad, "\n".join(bad)
PY

# The numbers, against closed forms of the fixture and second methods.
"$py" - <<'PY' || fail "the printed numbers"
import math

def rows(path, ncells):
    """The cells of the data rows with NCELLS cells: no heading line (a line
    after one without cells and before a dash line), no dash line, no empty
    row."""
    lines = [l.rstrip("\n") for l in open(path)]
    dash = lambda l: ";" in l and set(l.replace(";", "").strip()) <= {"-"}
    out = []
    for i, l in enumerate(lines):
        if ";" not in l or dash(l) or not l.replace(";", "").strip():
            continue
        if i > 0 and ";" not in lines[i - 1] and i + 1 < len(lines) and dash(lines[i + 1]):
            continue
        cells = [c.strip() for c in l.split(";")]
        if len(cells) == ncells:
            out.append(cells)
    return out

def close(printed, exact, rel=None):
    """PRINTED is EXACT rounded to the printed digits (half a unit of its
    last digit, or the relative REL)."""
    x = float(printed)
    if rel is not None:
        return abs(x - exact) <= rel * abs(exact)
    mant = printed.strip().split("E")[0]
    decimals = len(mant.split(".")[1]) if "." in mant else 0
    unit = 10.0 ** -decimals * (10.0 ** int(printed.split("E")[1]) if "E" in printed else 1.0)
    return abs(x - exact) <= 0.5 * unit + 1e-12

g = 9.81
two_pi = 2 * math.pi

# Motion c at heading h and frequency w, as the fixture writes it.
def motion(c, h, w):
    return (c / (1 + w * w) * (1 + math.cos(math.radians(h))) / 2 + 0.1 * c, -0.2 * c * w)

# First order, Landscape, abscissa the period: Period = 2 pi / omega,
# WaveLen = 2 pi g / omega^2 (deep water), Amplitude = hypot(Re, Im) and
# the phase of the printed parts, each within the printed rounding.
last = {}
n = 0
for r in rows("pa_rv1.csv", 11):
    if r[0]:
        last = {"name": r[0], "dir": float(r[1])}
    T, re, im, amp, ph, L, w = r[3], r[4], r[5], r[6], r[7], r[8], r[9]
    wv = float(w)
    # omega itself is printed to 3 decimals: the period follows within the
    # change of 2 pi / omega over half a unit of the third decimal.
    assert abs(float(T) - two_pi / wv) <= 0.0005 + two_pi / wv ** 2 * 0.0005, r
    assert abs(float(L) - two_pi * g / wv ** 2) <= 0.0005 + 2 * two_pi * g / wv ** 3 * 0.0005, r
    assert close(amp, math.hypot(float(re), float(im)), rel=1e-3), r
    assert abs(float(ph) - math.degrees(math.atan2(float(im), float(re)))) < 0.05, r
    c = {"HEAVE": 3, "PITCH": 5}[last["name"]]
    mre, mim = motion(c, last["dir"], wv)
    assert close(re, mre) and close(im, mim), (r, mre, mim)
    assert close(amp, math.hypot(mre, mim)), r
    n += 1
assert n == 20, n

# Second order: the sum frequency and the values of MOTSUM3.
for r in rows("pa_rv2.csv", 11):
    w1, w2 = float(r[7]), float(r[8])
    assert close(r[2], w1 + w2), r
    assert close(r[3], 0.03 * (w1 + w2)) and close(r[4], 0.015), r
    assert close(r[5], math.hypot(0.03 * (w1 + w2), 0.015)), r
    assert close(r[0], two_pi / w1, rel=2e-3) and close(r[1], two_pi / w2, rel=2e-3), r

# Matrices: term (i, j) of kind k at frequency number f is k + 10 i + j
# + f / 10; body mass k = 11, added mass at 0.6 rad/s (f = 2) k = 12.
for path, k in (("pa_mtx.csv", 11), ("pa_mtf.csv", 12.2)):
    for r in rows(path, 7):
        i = int(r[0])
        for j in range(1, 7):
            assert close(r[j], k + 10 * i + j), (path, r)
for r in rows("pa_mte.csv", 4):
    f = [0.4, 0.6, 0.8, 1.0, 1.2].index(float(r[0])) + 1
    assert close(r[1], 21 + 33 + f / 10), r
    assert close(r[2], two_pi / float(r[0])) and close(r[3], two_pi * g / float(r[0]) ** 2), r

# Response spectra: 4 sqrt(m0) and Tz = 2 pi sqrt(m0 / m2) from the printed
# moments; spectrum 1's moment m0 once more as the integral of its dumped
# ordinates (trapezoidal rule over the 201 points).
spectra = {}
for r in rows("pa_rsp.csv", 8):
    m0, m2 = float(r[3]), float(r[5])
    spectra[int(r[0])] = (m0, two_pi * math.sqrt(m0 / m2))
    assert close(r[1], 4 * math.sqrt(m0), rel=1e-3), r
    assert close(r[2], two_pi * math.sqrt(m0 / m2), rel=1e-3), r
dump = [(float(a), float(b)) for a, b in rows("pa_dmp.csv", 2)]
integral = sum((x2 - x1) * (y1 + y2) / 2 for (x1, y1), (x2, y2) in zip(dump, dump[1:]))
assert abs(integral - spectra[1][0]) < 0.01 * spectra[1][0], (integral, spectra[1])

# The bandwidth of each spectrum from its moments, sqrt(1 - m2^2 / (m0 m4)),
# is the epsilon of the short-term statistics.
eps = {int(r[0]): math.sqrt(1 - float(r[5]) ** 2 / (float(r[3]) * float(r[6]))) for r in rows("pa_rsp.csv", 8)}
# Pitch is 5/3 of heave at every frequency of heading 0: the co-spectrum
# of the two is 5/3 of heave's auto spectrum, their correlation one.
r = rows("pa_rcs.csv", 6)[0]
assert close(r[3], spectra[1][0], rel=1e-3) and close(r[4], spectra[3][0], rel=1e-3), r
assert close(r[1], 5 / 3 * spectra[1][0], rel=3e-3) and close(r[2], 1.0, rel=1e-3), r
assert r[5] == "HEAVE-PITCH  Dir=0.0  J1", r

# Short-term statistics over a duration D: N = D / Tz, Q = 1 / N, level
# sigma sqrt(2 ln N), with sigma and Tz of the spectrum.
for r in rows("pa_sts.csv", 8):
    m0, tz = spectra[int(r[0])]
    assert close(r[1], math.sqrt(m0), rel=1e-3), r
    N = 10800 / tz
    assert close(r[5], N, rel=2e-3) and close(r[4], 1 / N, rel=2e-3), r
    assert close(r[3], math.sqrt(m0) * math.sqrt(2 * math.log(N)), rel=2e-3), r
    assert close(r[6], eps[int(r[0])], rel=2e-3), r

# Short-term fatigue: the mean rate 1 / Tz, the damage in proportion to the
# duration.
f = rows("pa_stf.csv", 5)
assert [x[2] for x in f] == ["3.600E+03", "7.200E+03"], f
assert close(f[0][3], 1 / spectra[1][1], rel=2e-3), f
assert abs(float(f[1][4]) / float(f[0][4]) - 2) < 2e-3, f

# Long-term fatigue: the damage of all directions is the sum of those of
# each weighted with the direction probabilities; the partial damages of
# the cells of one direction add up to its damage.
s = rows("pa_lfr.csv", 5)
summary = [r for r in s if r[2] == "SCAT1"]
direction = {r[0]: (float(r[1]), float(r[4])) for r in summary}
total = [float(r[4]) for r in s if r[0] == "All inc."]
assert len(direction) == 2 and len(total) == 1, s
assert close("%.3E" % total[0], sum(p * d for p, d in direction.values()), rel=2e-3), (direction, total)
partial = [r for r in s if r[2] != "SCAT1" and r[0] != "All inc."]
assert len(partial) == 12, partial
for h, (_, damage) in direction.items():
    cells = sum(float(r[4]) for r in partial if r[0] == h)
    assert abs(cells - damage) <= 2e-3 * damage, (h, cells, damage)
    assert abs(sum(float(r[3]) for r in partial if r[0] == h) - 1) < 1e-5, h
# Weibull: the mean rate of all directions is the probability-weighted
# mean of theirs (the damage of all directions comes from their own fit,
# not a sum); twice the duration, twice the damage.
w = rows("pa_lfw.csv", 5)
for dur in ("3.600E+03", "7.200E+03"):
    d = {r[0]: r for r in w if r[3] == dur}
    probs = {k: float(v[1]) for k, v in d.items() if k != "All inc."}
    assert close(d["All inc."][2], sum(probs[k] * float(d[k][2]) for k in probs), rel=2e-3), d
d1 = {r[0]: float(r[4]) for r in w if r[3] == "3.600E+03"}
d2 = {r[0]: float(r[4]) for r in w if r[3] == "7.200E+03"}
assert all(abs(d2[k] / d1[k] - 2) < 2e-3 for k in d1), (d1, d2)

# Long-term response: the two-parameter Weibull distribution of each row
# (scale A, slope B, response period T) gives the response at a
# probability of exceedance Q, A (ln 1/Q)^(1/B), and at a return period of
# Y years, A (ln N)^(1/B) with N = Y 31536000 / T responses. A direction's
# distribution is that of the direction given that it occurs: its
# probability is not applied (the row over all directions weighs the
# directions by theirs in its period).
fits = {r[0]: (float(r[3]), float(r[5]), float(r[2])) for r in rows("pa_ltr.csv", 8)}
assert len(fits) == 3, fits
for r in rows("pa_ltr.csv", 6):
    A, B, T = fits[r[0]]
    levels = [A * math.log(10 ** q) ** (1 / B) for q in (2, 4, 6, 8, 10)]
    periods = [A * math.log(y * 31536000 / T) ** (1 / B) for y in (1, 5, 10, 50, 100)]
    values = [float(x) for x in r[1:]]
    ok = lambda want: all(abs(v - w) <= 3e-3 * w for v, w in zip(values, want))
    assert ok(levels) or ok(periods), (r, levels, periods)
assert sum(1 for _ in rows("pa_ltr.csv", 6)) == 6

# The specific point and the speed-reduction curve as created.
assert rows("pa_spp.csv", 5) == [["P1", "1.000E+01", "0.000E+00", "5.000E+00", "deck point"]]
PY

# The overview after FILE READ: six rigid-body motions and twelve
# second-order motions from the file, what the commands created, the
# empty ninth row.
grep -q 'Rigid Body Motions Read From File *= *6$' pa_ovv.LIS || fail "overview: not 6 motions read"
grep -q 'Second Order Responses Read From File *= *12$' pa_ovv.LIS || fail "overview: not 12 second-order motions"
grep -q 'Response Spectra Created *= *4$' pa_ovv.LIS || fail "overview: not 4 response spectra"
grep -q 'Workability Analysis Calculated *= *1$' pa_ovv.LIS || fail "overview: not 1 workability analysis"

# ":" takes the prompt's default, the spectrum statistics, and "*" every
# spectrum: the list of the four spectra named one by one.
printf 'SET PRINT FILE pa_ rsd\nSET PRINT DESTINATION FILE\nPRINT RESPONSE-SPECTRUM : *\nEXIT\n' >default.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <default.cmd >default.txt 2>&1
expect_code $? 0 "PRINT RESPONSE-SPECTRUM : *"
expect_golden pa_rsd.LIS "$golden/printall_rsp.LIS"

# The model's journal, every session above, replays to the same model.
expect_replay M "DATA-SET" "OVERVIEW ALL" "RESPONSE-VARIABLE ( HEAVE PITCH ) ( 0 90 )" \
  "RESPONSE-SPECTRUM ( 1 2 3 4 )" "SHORT-TERM-RESPONSE ( 1 )" "LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )" \
  "WORKABILITY-ANALYSIS ( W1 )"
e2e_end "printall"
