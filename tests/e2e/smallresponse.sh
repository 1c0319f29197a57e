#!/usr/bin/env bash
# Spectral moments below 1E-15 per unit wave height count as no response.
# A response in small units falls under that: HEAVE times 1E-7 gave every
# long-term level 0, a fatigue damage of 0 and a workability of 100 per
# cent, with exit 0 and no word; HEAVE times 5E-7 lost some of its sea
# states and with them its levels. The threshold stays (a response of 0
# relies on it), and each command that loses sea states of a response that
# is not zero says so once for that response, naming the direction and how
# many of its sea states were lost.
#
# References: a response scaled by 1E-3, whose sea states all stay above the
# threshold, has the long-term levels of HEAVE times 1E-3, and its fatigue
# damage over an S-N curve whose stresses are scaled alike is that of
# HEAVE; neither is named, nor is HEAVE times 0.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run fpso --periods 25,20,16,13,11,9,7,5,4 \
  --headings "$(seq -s, 0 10 180)" --files GDF,1,3,4 >/dev/null || { echo "cannot write the fixture"; exit 2; }

"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >run.txt 2>&1 <<'CMD'
FILE READ WAMIT-RESULTS 'run/' fpso
ASSIGN WAVE-STATISTICS 90 KEL-NA
ASSIGN WAVE-DIRECTION-PROBABILITY 90 1
CREATE RESPONSE-VARIABLE HE 'tenth micrometres' GENERAL-COMBINATION ( HEAVE 1E-7 )
CREATE RESPONSE-VARIABLE H5 'half micrometres' GENERAL-COMBINATION ( HEAVE 5E-7 )
CREATE RESPONSE-VARIABLE H3 'millimetres' GENERAL-COMBINATION ( HEAVE 1E-3 )
CREATE RESPONSE-VARIABLE ZERO 'none' GENERAL-COMBINATION ( HEAVE 0 )
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE HE H5 H3 ZERO ) ( 90 )
CREATE SN-CURVE S0 USER 'metres' 3 100 7 ALIGNED-WITH-FIRST
CREATE SN-CURVE S3 USER 'millimetres' 3 0.1 7 ALIGNED-WITH-FIRST
CREATE SN-CURVE S7 USER 'tenth micrometres' 3 0.00001 7 ALIGNED-WITH-FIRST
CREATE LONG-TERM-FATIGUE ( HEAVE ) ( 90 ) S0
CREATE LONG-TERM-FATIGUE ( H3 ) ( 90 ) S3
CREATE LONG-TERM-FATIGUE ( HE ) ( 90 ) S7
CREATE WORKABILITY W1 'ops' ( HEAVE 2.0 HE 2E-7 ) ( 90 )
CREATE WAVE-SPECTRUM JS1 'sea' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE WAVE-SPECTRUM JS2 'sea' JONSWAP SINGLE HS-TZ 6 11 3.3 0.07 0.09
CREATE SHORT-TERM-RESPONSE ( HE H3 ZERO ) ( 90 ) JS 1 2 NONE
SET PRINT FILE '' p
SET PRINT DESTINATION FILE
PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE H3 HE )
PRINT LONG-TERM-FATIGUE ( HEAVE H3 HE ) ( 3600 ) SUMMARY
PRINT SHORT-TERM-RESPONSE *
EXIT
CMD
expect_code $? 0 "the session"

/usr/bin/python3 - <<'PY' || fail "what the commands said and made"
import re

bad = []
out = [l.strip() for l in open("run.txt")]

# Each warning: its variable and the line that names the directions.
said = []
for i, l in enumerate(out):
    m = re.search(r"Response variable (\S+) is too small for the statistics in sea states$", l)
    if m:
        said.append((m.group(1), out[i + 3]))
names = [n for n, _ in said]
# HE in the long-term response, the fatigue, the workability and the
# short-term responses (the last warning); H5 once. A short-term response
# compares the sea state's own moments: HE's significant response in JS1
# would be H3's times 1E-4, about 1.2E-7, below 2E-8 times Tz (1.6E-7),
# and in JS2 2.6E-7, above 2.2E-7: one of the two is lost.
if sorted(names) != ["H5", "HE", "HE", "HE", "HE"]:
    bad.append("warnings for %s" % names)
elif said[-1] != ("HE", "90 (1 of 2)"):
    bad.append("short-term warning %r" % (said[-1],))
for name, where in said[:-1]:
    m = re.fullmatch(r"90 \((\d+) of (\d+)\)", where)
    if not m or m.group(2) != "156":
        bad.append("%s: directions %r" % (name, where))
    elif name == "HE" and m.group(1) != "156":
        bad.append("HE lost %s of 156" % m.group(1))
    elif name == "H5" and not 0 < int(m.group(1)) < 156:
        bad.append("H5 lost %s of 156" % m.group(1))

# The prints: levels per variable, damages per variable.
levels, damages, name = {}, {}, None
for line in open("p.LIS"):
    m = re.match(r"\s*Long term (response|fatigue) for: (\S+)", line)
    if m:
        kind, name = m.groups()
    f = line.split()
    if name and f[:1] == ["90.00"] and len(f) == 6 and kind == "response":
        levels.setdefault(name, f[1:])
    if name and f[:1] == ["90.000"] and kind == "fatigue":
        damages[name] = float(f[-1])
heave = [float(v) for v in levels.get("HEAVE", [])]
h3 = [float(v) for v in levels.get("H3", [])]
if len(heave) != 5 or len(h3) != 5:
    bad.append("levels %s" % levels)
else:
    for a, b in zip(heave, h3):
        if abs(b - 1e-3 * a) > 2e-3 * 1e-3 * a:
            bad.append("H3 level %g against HEAVE's %g" % (b, a))
if [float(v) for v in levels.get("HE", [])] != [0.0] * 5:
    bad.append("HE levels %s" % levels.get("HE"))
if sorted(damages) != ["H3", "HE", "HEAVE"] or not damages["HEAVE"] > 0:
    bad.append("damages %s" % damages)
elif abs(damages["H3"] - damages["HEAVE"]) > 2e-3 * damages["HEAVE"] or damages["HE"] != 0.0:
    bad.append("damages %s" % damages)
# The short-term responses: HE's lost sea state gives 0, the other H3's
# times 1E-4; ZERO gives 0 in both.
short, name = {}, None
for line in open("p.LIS"):
    m = re.match(r"\s*Short Term Response number \d+: (\S+)", line)
    if m:
        name = m.group(1)
    elif name and re.match(r"\s*\d+\.\d+\s+\S+E[-+]\d+", line):
        short.setdefault(name, []).extend(float(v) for v in line.split()[1::2])
h3, he = short.get("H3", []), short.get("HE", [])
if len(h3) != 2 or len(he) != 2 or short.get("ZERO") != [0.0, 0.0]:
    bad.append("short-term responses %s" % short)
elif he[0] != 0.0 or h3[0] == 0.0 or abs(he[1] - 1e-4 * h3[1]) > 2e-3 * 1e-4 * h3[1]:
    bad.append("short-term responses %s" % short)
for b in bad:
    print(b)
raise SystemExit(1 if bad else 0)
PY

e2e_end "smallresponse"
