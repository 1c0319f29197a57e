#!/usr/bin/env bash
# FILE READ of a WAMIT run gives one response variable per panel, field
# point and component that the run's files hold, each with every value of
# the file. A generated run (3 periods x 3 headings; panel pressures on two
# symmetry parts of 4 and 3 panels; 4 field points, two of them on the free
# surface; forces and motions) is read, and a parse of the WAMIT files in
# Python, with WAMIT's non-dimensional forms turned dimensional, gives the
# names, descriptions and values the model must hold:
#   .3   FORCEi   X = Xbar rho g A L^2 (i = 1-3), L^3 (i = 4-6)
#   .4   SURGE..  xi = xibar A (translations), A / L (rotations)
#   .5p  PSsPn    p = pbar rho g A
#   .6   PRESk    p = pbar rho g A; ELEVk = p / (rho g) where z >= 0
#   .7x  PVELkj   V = Vbar g A / (L omega), stored as i V
# with A = 1, omega = 2 pi / period, rho the default water density 1025 and
# L, g from the .GDF. A second run, 10 panels on one part at 5 periods x 4
# headings, is counted in the global overview.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin
py=/usr/bin/python3
set_script="$here/../../app/import/tests/data/wamit_set.py"

"$py" "$set_script" run ship --periods 20,10,5 --headings 0,45,90 --parts 2 --panels 4 --points 4 \
  --files GDF,3,4,5p,6,fpt,7 >/dev/null &&
  "$py" "$set_script" ten barge --nperiods 5 --headings 0,30,60,90 --panels 10 --files GDF,3,5p >/dev/null ||
  { echo "cannot write the fixture"; exit 2; }

# The names, descriptions and three values (period, heading, real,
# imaginary) of each variable, from the WAMIT files alone.
"$py" - run/ship >expected.txt <<'PY' || { echo "cannot parse the WAMIT files"; exit 2; }
import math, sys
base = sys.argv[1]
rho = 1025.0
rows = lambda ext: [l.split() for l in open(base + ext) if l.strip()]
L, g = (float(x) for x in open(base + ".GDF").readlines()[1].split()[:2])
picks = {(20.0, 0.0), (10.0, 45.0), (5.0, 90.0)}
out = {}

def put(name, text, per, beta, z):
    out.setdefault(name, [text, []])
    if (per, beta) in picks:
        out[name][1].append((per, beta, z.real, z.imag))

axis = "xyz"
for ext, fmt in ((".3", "force"), (".4", "motion")):
    for c in rows(ext):
        per, beta, m = float(c[0]), float(c[1]), int(c[2])
        z = complex(float(c[5]), float(c[6]))
        t = m <= 3
        if fmt == "force":
            name = "FORCE%d" % m
            text = "First order excitation %s %s" % (
                "force in" if t else "moment about", axis[(m - 1) % 3] + ("-direction" if t else "-axis"))
            z *= rho * g * L ** (2 if t else 3)
        else:
            name = ("SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW")[m - 1]
            text = "Rigid body motion %s %s" % ("in" if t else "about", axis[(m - 1) % 3] + ("-direction" if t else "-axis"))
            z /= 1.0 if t else L
        put(name, text, per, beta, z)
for c in rows(".5p"):
    per, beta, s, n = float(c[0]), float(c[1]), int(c[2]), int(c[3])
    put("PS%dP%d" % (s, n), "Pressure on panel %d on symmetry part %d" % (n, s), per, beta,
        complex(float(c[6]), float(c[7])) * rho * g)
zpt = {int(c[0]): float(c[3]) for c in rows(".fpt")[1:]}
for c in rows(".6"):
    per, beta, k = float(c[0]), float(c[1]), int(c[2])
    p = complex(float(c[5]), float(c[6]))
    put("PRES%d" % k, "Pressure calculated in point   FKPT%d" % k, per, beta, p * rho * g)
    if zpt[k] >= 0:
        put("ELEV%d" % k, "Sea surface elevation in point FKPT%d" % k, per, beta, p)
for j, ext in enumerate((".7x", ".7y", ".7z"), 1):
    for c in rows(ext):
        per, beta, k = float(c[0]), float(c[1]), int(c[2])
        v = complex(float(c[5]), float(c[6])) * g / (L * 2 * math.pi / per)
        put("PVEL%d%d" % (k, j), "Particle velocity in point     FKPT%d" % k, per, beta, 1j * v)
for name, (text, values) in sorted(out.items()):
    assert len(values) == 3, name
    print("%s|%s|%s" % (name, text, ";".join("%r,%r,%r,%r" % v for v in values)))
PY

printf 'EXIT\n' >exit.cmd
for model in M1 M2; do
  "$liskavor" -L /PREFIX=./ /NAME=$model /STATUS=NEW <exit.cmd >new_$model.txt 2>&1
  expect_code $? 0 "new model $model"
done

printf "FILE READ WAMIT-RESULTS 'run/' ship\nEXIT\n" >read.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <read.cmd >read.txt 2>&1
expect_code $? 0 "FILE READ of the run"
expect_line read.txt "        Panel pressures: read"
expect_no_text read.txt "ERROR"

# Every variable the model holds, with its description, and each expected
# variable's values at the three headings.
{
  echo "SET PRINT PAGE-ORIENTATION LANDSCAPE"
  echo "DEFINE PRESENTATION-OPTION ABSCISSA-AXIS PERIOD"
  echo "SET PRINT FILE ovv_ rva"
  echo "SET PRINT DESTINATION CSV-FILE"
  echo "PRINT OVERVIEW RESPONSE-VARIABLE"
  cut -d'|' -f1 expected.txt | while read -r name; do
    echo "SET PRINT FILE rv_ $name"
    echo "SET PRINT DESTINATION CSV-FILE"
    echo "PRINT RESPONSE-VARIABLE ( $name ) ( 0 45 90 )"
  done
  echo "EXIT"
} >print.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <print.cmd >print.txt 2>&1
expect_code $? 0 "printing the variables"

"$py" - <<'PY' || fail "the model's variables against the WAMIT files"
import glob, sys
expected = {}
for line in open("expected.txt"):
    name, text, values = line.rstrip("\n").split("|")
    expected[name] = (text, [tuple(float(x) for x in v.split(",")) for v in values.split(";")])

def cells(path):
    for line in open(path):
        if ";" in line:
            c = [x.strip() for x in line.rstrip("\n").split(";")]
            if c[0] in ("Name", "") and not any(c[1:]) or set("".join(c)) <= {"-"}:
                continue
            yield c

errors = []
held = {c[0]: c[1] for c in cells("ovv_rva.csv") if c[0] != "Name"}
if held != {n: t for n, (t, _) in expected.items()}:
    missing = sorted(set(expected) - set(held))
    extra = sorted(set(held) - set(expected))
    wrong = sorted(n for n in set(held) & set(expected) if held[n] != expected[n][0])
    errors.append("variables missing %s, not in the files %s, descriptions differ %s" % (missing[:12], extra, wrong))

for name, (text, values) in sorted(expected.items()):
    try:
        rows = list(cells("rv_%s.csv" % name))
    except OSError:
        errors.append("%s: no print" % name)
        continue
    # Name;WaveDir;Froude;Period;RealVal;ImagVal;...: a heading's block
    # begins with the name and direction, its further rows leave them blank.
    direction, got = None, {}
    for c in rows:
        if c[0] == "Name":
            continue
        if c[1]:
            direction = float(c[1])
        got[(round(float(c[3]), 2), direction)] = (float(c[4]), float(c[5]))
    for per, beta, re, im in values:
        have = got.get((round(per, 2), beta))
        size = max(abs(complex(re, im)), 1e-30)
        if have is None:
            errors.append("%s: no value at period %g, heading %g" % (name, per, beta))
        elif abs(have[0] - re) > 1e-3 * size or abs(have[1] - im) > 1e-3 * size:
            errors.append("%s at period %g, heading %g: %r, the file gives %r" % (name, per, beta, have, (re, im)))
for e in errors[:20]:
    print("   ", e)
print("%d variables checked, %d faults" % (len(expected), len(errors)))
sys.exit(1 if errors else 0)
PY

# A pattern as the first word of the variable list selects variables: it
# does not choose the keyword SECOND-ORDER beside the list, which "*", "*E*"
# and "S*" would name as well. The journal replays the same selections.
selections=("( * EXCLUDE HEAVE )" "*E*" "( S* )")
{
  for k in 0 1 2; do
    echo "SET PRINT FILE sel_ $k"
    echo "SET PRINT DESTINATION CSV-FILE"
    echo "PRINT RESPONSE-VARIABLE ${selections[$k]} ( 0 )"
  done
  echo "EXIT"
} >select.cmd
rm -f M1.JNL
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <select.cmd >select.txt 2>&1
expect_code $? 0 "variables selected by patterns"
expect_no_text select.txt "Cannot match"
mkdir -p typed && mv sel_*.csv typed/ 2>/dev/null
cp M1.JNL select.jnl
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <select.jnl >replay.txt 2>&1
expect_code $? 0 "replay of the selections by patterns"
"$py" - "${selections[@]}" <<'PY' || fail "variables selected by patterns"
import fnmatch, sys
names = [line.split("|")[0] for line in open("expected.txt")]
wanted = [
    [n for n in names if n != "HEAVE"],
    [n for n in names if fnmatch.fnmatchcase(n, "*E*")],
    [n for n in names if fnmatch.fnmatchcase(n, "S*")],
]
faults = 0
for run in ("typed", "."):
    for k, selection in enumerate(sys.argv[1:]):
        try:
            rows = [l.split(";")[0].strip() for l in open("%s/sel_%d.csv" % (run, k)) if ";" in l]
        except OSError:
            print("    %s: no print of %s" % (run, selection))
            faults += 1
            continue
        got = sorted(n for n in rows if n and n != "Name" and set(n) != {"-"})
        if got != sorted(wanted[k]):
            print("    %s %s: printed %s, wanted %s" % (run, selection, got, sorted(wanted[k])))
            faults += 1
sys.exit(1 if faults else 0)
PY

# Inside the parentheses every word is a variable until ")": SEC, the heave
# velocity, is no abbreviation of the keyword SECOND-ORDER there, on one
# line or over several.
{
  echo "CREATE RESPONSE-VARIABLE SEC 'Heave velocity' FIRST-DERIVATED HEAVE"
  echo "SET PRINT FILE sec_ one"
  echo "SET PRINT DESTINATION CSV-FILE"
  echo "PRINT RESPONSE-VARIABLE ( HEAVE SEC ) ( 0 )"
  echo "SET PRINT FILE sec_ lines"
  echo "SET PRINT DESTINATION CSV-FILE"
  echo "PRINT RESPONSE-VARIABLE ("
  echo "SEC"
  echo "HEAVE ) ( 0 )"
  echo "EXIT"
} >sec.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <sec.cmd >sec.txt 2>&1
expect_code $? 0 "a variable named like a keyword inside the parentheses"
for k in one lines; do
  printed="$(grep -a ';' "sec_$k.csv" 2>/dev/null | cut -d';' -f1 | tr -d ' ' | grep -vE '^(Name|-*)$' | sort | tr '\n' ' ')"
  [ "$printed" = "HEAVE SEC " ] || { fail "PRINT RESPONSE-VARIABLE of HEAVE and SEC ($k) printed: $printed"; show sec.txt; }
done

# The run of 10 panels on one symmetry part: all ten in the global overview.
printf "FILE READ WAMIT-RESULTS 'ten/' barge\nSET PRINT FILE ovv_ all\nSET PRINT DESTINATION FILE\nPRINT OVERVIEW ALL\nEXIT\n" >ten.cmd
"$liskavor" -L /PREFIX=./ /NAME=M2 /STATUS=OLD <ten.cmd >ten.txt 2>&1
expect_code $? 0 "FILE READ of the 10-panel run"
expect_line ovv_all.LIS " Panel Pressures Read From File          =     10"

e2e_end "wamitvars"
