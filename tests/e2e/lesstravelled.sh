#!/usr/bin/env bash
# Commands off the main road, in line mode on the PRINT fixture
# (tests/e2e/printall/p1_uif.py: one body, headings 0 and 90):
#  1. A table of rows typed into CREATE starts empty for every object:
#     response variable B (Froude number 0.2) after A (0.1 and 0.3) holds
#     B's rows only, also when the journal is replayed into a new model,
#     and curve C2 after C1 holds its own point.
#  2. PRINT SPEED-REDUCTION of a curve assigned to no direction lists its
#     points and is accepted.
#  3. PRINT OVERVIEW SPECIFIC-POINT lists the points of the common
#     directory while a body is current; DISPLAY LONG-TERM-RESPONSE against
#     the wave direction (a mode without a direction list) draws; PRINT
#     LONG-TERM-FATIGUE of every response variable ("*") prints the one
#     that has a result and is accepted.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

# The lines of list file FILE that match the extended expression PATTERN.
rows_with() { grep -cE "$2" "$1"; }
# A row of a response variable: real, imaginary and amplitude.
values='E[-+][0-9]{2} +-?[0-9.]+E[-+][0-9]{2} +[0-9.]+E[-+][0-9]{2} '

python3 "$here/printall/p1_uif.py" P1.UIF || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "new model"

cat >build.cmd <<'CMD'
FILE READ UIF-FORMATTED '' P1
CREATE RESPONSE-VARIABLE A 'two speeds' USER-SPECIFIED SPEED-INCLUDED 1000 ( 0.1 0 0.5 1 0 0.1 0 1.0 1 0 0.3 0 0.5 3 0 0.3 0 1.0 3 0 )
CREATE RESPONSE-VARIABLE B 'one speed' USER-SPECIFIED SPEED-INCLUDED 1000 ( 0.2 0 0.5 2 0 0.2 0 1.0 2 0 )
CREATE SPEED-REDUCTION-CURVE C1 'first' ( 1 0.1 2 0.2 )
ASSIGN SPEED-REDUCTION-CURVE-WAVE-DIRECTION 0 C1
CREATE SPEED-REDUCTION-CURVE C2 'second' ( 5 0.125 )
ASSIGN SPEED-REDUCTION-CURVE-WAVE-DIRECTION 90 C2
CREATE SPEED-REDUCTION-CURVE C3 'free' ( 3 0.15 )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <build.cmd >build.txt 2>&1
expect_code $? 0 "building the model"

# 1. B's rows at Froude number 0.2 only, C2's single point.
cat >tables.cmd <<'CMD'
SET PRINT DESTINATION FILE
SET PRINT FILE t_ rvb
PRINT RESPONSE-VARIABLE FIRST-ORDER ( B ) ( 0 )
SET PRINT FILE t_ spc
PRINT SPEED-REDUCTION ( C2 )
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <tables.cmd >tables.txt 2>&1
expect_code $? 0 "the prints of the typed tables"
[ "$(rows_with t_rvb.LIS "$values")" -eq 2 ] || { fail "B has not two rows"; show t_rvb.LIS; }
expect_line t_rvb.LIS " B           0.00   0.200    0.500   2.000E+00  0.000E+00  2.000E+00    0.000"
expect_no_text t_rvb.LIS "0.100"
expect_no_text t_rvb.LIS "0.300"
expect_line t_spc.LIS " C2         90.00"
expect_line t_spc.LIS " C2          5.000  1.250E-01"
[ "$(rows_with t_spc.LIS '^ +[0-9.]+ +[0-9.]+E[-+][0-9]+$')" -eq 0 ] || { fail "C2 holds C1's points"; show t_spc.LIS; }

# 2. C3 has no direction: no row in the correspondence table, then its
# point.
printf 'SET PRINT DESTINATION FILE\nSET PRINT FILE t_ free\nPRINT SPEED-REDUCTION ( C3 )\nEXIT\n' |
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >free.txt 2>&1
expect_code $? 0 "the print of a curve without direction"
expect_text t_free.LIS "Speed-Reduction Curve Correspondence"
expect_no_text t_free.LIS " C3          0.00"
expect_line t_free.LIS " C3          3.000  1.500E-01"

# The journal, replayed into a new model, makes B the same.
mkdir -p replay && cp P1.UIF replay/ && cp M.JNL replay/M.replayed
"$liskavor" -L /PREFIX=./replay/ /NAME=M /STATUS=NEW <replay/M.replayed >replay/M.out 2>&1
expect_code $? 0 "the replay of the journal"
printf 'SET PRINT DESTINATION FILE\nSET PRINT FILE r_ rvb\nPRINT RESPONSE-VARIABLE FIRST-ORDER ( B ) ( 0 )\nEXIT\n' |
  "$liskavor" -L /PREFIX=./replay/ /NAME=M /STATUS=OLD >replay/print.txt 2>&1
expect_code $? 0 "the print of the replayed B"
diff <(grep -E "$values" t_rvb.LIS) <(grep -E "$values" r_rvb.LIS) >replay.diff ||
  { fail "the replayed B differs"; show replay.diff; }

# 3. On a model of the fixture without forward speed, with a specific
# point and the long-term response and fatigue of HEAVE: each command from
# a pipe, accepted.
cat >other.cmd <<'CMD'
FILE READ UIF-FORMATTED '' P1
CREATE SN-CURVE S1 USER 'one slope' 3 100 7 DEFAULT-TAIL
ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0
ASSIGN WAVE-STATISTICS 0 SCAT1
ASSIGN WAVE-SPECTRUM-SHAPE SCAT1 PIERSON-MOSKOWITZ ALL
CREATE LONG-TERM-FATIGUE ( HEAVE ) ( 0 ) S1
CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( HEAVE ) ( 0 )
CREATE SPECIFIC-POINT P1 'deck point' 10 0 5
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=N /STATUS=NEW <other.cmd >other.txt 2>&1
expect_code $? 0 "building the second model"
# command | the file it writes
reach=(
  "PRINT OVERVIEW SPECIFIC-POINT|r_ovv.LIS"
  "DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE WAVE-DIRECTION 8|r_ltr.PS"
  "PRINT LONG-TERM-FATIGUE RAYLEIGH * 1 SUMMARY|r_ltf.LIS"
)
for entry in "${reach[@]}"; do
  IFS='|' read -r command file <<<"$entry"
  {
    echo "SET PRINT DESTINATION FILE"
    echo "SET PRINT FILE r_ ${file:2:3}"
    echo "SET DRAWING CHARACTER-TYPE HARDWARE"
    echo "SET PLOT FORMAT POSTSCRIPT"
    echo "SET PLOT FILE r_ ${file:2:3}"
    echo "SET DISPLAY DESTINATION FILE"
    echo "$command"
    echo "EXIT"
  } >"${file%.*}.cmd"
  "$liskavor" -L /PREFIX=./ /NAME=N /STATUS=OLD <"${file%.*}.cmd" >"${file%.*}.txt" 2>&1
  expect_code $? 0 "$command"
  [ -f "$file" ] || fail "$command: no file $file"
done
expect_line r_ovv.LIS " P1       deck point"
expect_text r_ltr.PS "Wave Direction"
expect_text r_ltr.PS "Probability level: 8.0000"
expect_no_text r_ltr.txt "has been selected"
expect_text r_ltf.LIS "Long term fatigue for: HEAVE"
[ "$(grep -c 'Long term fatigue for:' r_ltf.LIS)" -eq 1 ] || { fail "not one fatigue table"; show r_ltf.LIS; }
expect_no_text r_ltf.txt "does not exist"
# The five motions besides HEAVE.
expect_text r_ltf.txt "Variables without long term fatigue passed over: 5"

e2e_end "less-travelled commands"
