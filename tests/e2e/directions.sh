#!/usr/bin/env bash
# Long-term response and workability per wave direction, on a generated
# WAMIT run read by FILE READ, over a scatter diagram of 1,000 occurrences
# (750 in a cell of Hs 2 m, 250 in one of Hs 8 m).
#
# A direction's distribution is that of the direction given that it
# occurs: heading 0 prints the same parameters and the same levels, at the
# probabilities and at the return periods, fitted or tabulated, whether it
# holds all the time, 0.3 of it beside a heading of probability 0, or 0.3
# beside heading 90 at 0.7; none of them 0. The fitted return levels are
# A (ln(Y 31536000 / T))^(1/B) of the printed scale A, slope B and period T.
#
# Workability is printed in per cent of the occurrences: heave above its
# level in the 250 occurrences of the high cell prints 75.00, with its
# allowable level, alone and beside a second variable.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --periods 25,20,16,13,11,9,7,5,4 \
  --headings 0,90 >/dev/null || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"

cat >build.cmd <<'CMD'
FILE READ WAMIT-RESULTS 'run/' ship
CREATE WAVE-STATISTICS OCC 'occurrences' SCATTER-DIAGRAM OCCURENCE ( 2 7 750 8 10 250 )
ASSIGN WAVE-STATISTICS 0 OCC
ASSIGN WAVE-STATISTICS 90 OCC
ASSIGN WAVE-SPECTRUM-SHAPE OCC PIERSON-MOSKOWITZ ALL
CREATE WORKABILITY W1 'heave alone' ( HEAVE 2.0 ) ( 0 90 )
CREATE WORKABILITY W2 'heave and roll' ( HEAVE 2.0 ROLL 100.0 ) ( 0 90 )
SET PRINT FILE wa_ w
SET PRINT DESTINATION FILE
PRINT WORKABILITY-ANALYSIS ( W1 W2 )
SET PRINT DESTINATION CSV-FILE
PRINT WORKABILITY-ANALYSIS ( W1 W2 )
CMD
# case | directions | probability of 0 | probability of 90
cases=("alone|0|1.0|0.0" "zero|0 90|0.3|0.0" "beside|0 90|0.3|0.7")
for entry in "${cases[@]}"; do
  IFS='|' read -r name dirs p0 p90 <<<"$entry"
  cat >>build.cmd <<CMD
ASSIGN WAVE-DIRECTION-PROBABILITY 0 $p0
ASSIGN WAVE-DIRECTION-PROBABILITY 90 $p90
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( $dirs )
SET PRINT FILE fit_ $name
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )
DELETE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE
CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ( HEAVE ) ( $dirs )
SET PRINT FILE tab_ $name
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE )
DELETE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE
CMD
done
echo EXIT >>build.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <build.cmd >build.txt 2>&1
expect_code $? 0 "the session"
expect_no_text build.txt "ERROR"

/usr/bin/python3 - <<'PY' || fail "the printed numbers"
import math


def tables(path):
    """The rows of each table of a comma-separated print, by the line of
    dashes under its heading: {first heading cell: [rows of cells]}."""
    lines = [l.rstrip("\n") for l in open(path)]
    out = {}
    for i, l in enumerate(lines):
        if i == 0 or ";" not in l or set(l.replace(";", "").strip()) - {"-"}:
            continue
        head = [c.strip() for c in lines[i - 1].split(";")]
        if len(head) < 2:
            continue
        rows = []
        for r in lines[i + 1:]:
            if ";" not in r:
                break
            rows.append([c.strip() for c in r.split(";")])
        out.setdefault(tuple(head), []).extend(rows)
    return out


def row(table, head):
    found = [r for r in table if r[0] == head]
    assert len(found) == 1, (head, table)
    return found[0]


years = (1, 5, 10, 50, 100)
heading0 = {}
for kind in ("fit", "tab"):
    for case in ("alone", "zero", "beside"):
        t = tables("%s_%s.csv" % (kind, case))
        params = [v for k, v in t.items() if k[0] == "HEADING" and "Period" in k][0]
        returns = [v for k, v in t.items() if k[0] == "HEADING" and "Years=1" in k][0]
        levels = [v for k, v in t.items() if k[0] == "HEADING" and "-LOG(Q)=2" in k][0]
        p, r, q = row(params, "0.00"), row(returns, "0.00"), row(levels, "0.00")
        # The direction's probability is printed, and nothing else of it
        # moves: period and fit, levels at the probabilities and at the
        # return periods.
        assert float(p[1]) == {"alone": 1.0, "zero": 0.3, "beside": 0.3}[case], p
        heading0.setdefault(kind, []).append((p[2:7], q[1:], r[1:]))
        values = [float(v) for v in r[1:]]
        assert len(values) == 5 and min(values) > 0, (kind, case, r)
        if kind == "fit":
            A, B, T = float(p[3]), float(p[5]), float(p[2])
            want = [A * math.log(y * 31536000 / T) ** (1 / B) for y in years]
            assert all(abs(v - w) <= 3e-3 * w for v, w in zip(values, want)), (case, values, want)
        if case == "zero":
            assert [float(v) for v in row(returns, "90.00")[1:]] == [0.0] * 5, returns
            assert [float(v) for v in row(levels, "90.00")[1:]] == [0.0] * 5, levels
        if case != "zero":
            row(returns, "All inc")
    assert heading0[kind][1] == heading0[kind][0] and heading0[kind][2] == heading0[kind][0], heading0[kind]

# Workability: 750 of the 1,000 occurrences have heave within 2.0; roll
# stays within 100 everywhere.
t = tables("wa_w.csv")
blocks = [v for k, v in t.items() if k[0] == "RespVar"][0]
heave = [r for r in blocks if r[0] == "HEAVE"]
assert [r[1:] for r in heave] == [["2.000E+00", "75.00", "75.00"]] * 2, heave
assert [r[1:] for r in blocks if r[0] == "ROLL"] == [["1.000E+02", "100.00", "100.00"]], blocks
assert [r[1:] for r in blocks if r[0] == "Combined"] == [["", "75.00", "75.00"]], blocks
PY
for f in wa_w.LIS; do
  [ "$(grep -c '^ HEAVE  *2.000E+00  *75.00  *75.00$' "$f")" -eq 2 ] || { fail "$f: HEAVE not at 75 per cent"; show "$f"; }
done

expect_replay M "OVERVIEW ALL" "WORKABILITY-ANALYSIS ( W1 W2 )"
e2e_end "directions"
