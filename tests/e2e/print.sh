#!/usr/bin/env bash
# PRINT in line mode: the program limits and the global overview of a new
# model on the screen, the same two tables in a list file and in a
# comma-separated file, and the journal of the session.
set -u
liskavor="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

# 1. The limits on the screen: eight counts, two lengths, the value from
# column 51 and the version line.
printf 'PRINT LIMITATIONS\nEXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=lim /STATUS=NEW >lim.txt 2>&1
expect_code $? 0 "PRINT LIMITATIONS"
[ "$(grep -c 'Maximum Number of' lim.txt)" -eq 8 ] || { fail "not 8 lines 'Maximum Number of'"; show lim.txt; }
[ "$(grep -c 'Maximum Length of' lim.txt)" -eq 2 ] || fail "not 2 lines 'Maximum Length of'"
python3 - lim.txt <<'PY' || fail "the limit of significant wave heights is not 25 at column 51"
import sys
label = "Siginficant Wave Heights      : "
line = next(l for l in open(sys.argv[1]) if label in l)
start = line.index("Maximum Number of")
assert line[start + 50:].split() == ["25"], line
PY
# The titles of the table show on the screen as on a page of a file.
expect_text lim.txt "Limitations in version:"
expect_text lim.txt "6.3-01      of LISKAVOR"
expect_no_text lim.txt "Callback to S/R"
expect_line lim.JNL "PRINT LIMITATIONS"

# 2. The overview of a new model: twenty rows, only the two built-in
# scatter diagrams counted.
printf 'PRINT OVERVIEW ALL\nEXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=ovv /STATUS=NEW >ovv.txt 2>&1
expect_code $? 0 "PRINT OVERVIEW ALL"
expect_text ovv.txt "Description                               Number"
grep -q 'Wave Statistics Created *= *2' ovv.txt || { fail "Wave Statistics Created is not 2"; show ovv.txt; }
[ "$(grep -cE '(Read From File|Created|Calculated) *= *0' ovv.txt)" -eq 18 ] || fail "not 18 zero counts"

# 3. Both tables to a list file and to a comma-separated file; nothing of
# them on the screen.
cat >files.cmd <<'CMD'
SET PRINT FILE pt_ tables
SET PRINT DESTINATION FILE
PRINT LIMITATIONS
PRINT OVERVIEW ALL
SET PRINT DESTINATION CSV-FILE
PRINT OVERVIEW ALL
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=ovv /STATUS=OLD <files.cmd >files.txt 2>&1
expect_code $? 0 "PRINT to files"
[ -f pt_tables.LIS ] || fail "no list file pt_tables.LIS"
[ -f pt_tables.csv ] || fail "no comma-separated file pt_tables.csv"
[ "$(grep -c 'Maximum Number of' pt_tables.LIS)" -eq 8 ] || fail "the list file lacks the limits"
grep -q 'Wave Statistics Created *= *2' pt_tables.LIS || fail "the list file lacks the overview"
# The version line is a title of the table: the list file shows it.
expect_text pt_tables.LIS "6.3-01      of LISKAVOR"
expect_no_text files.txt "Maximum Number of"
python3 - pt_tables.csv <<'PY' || fail "the comma-separated overview"
import sys
rows = [[c.strip() for c in l.rstrip("\n").split(";")] for l in open(sys.argv[1]) if ";" in l]
counts = {r[0]: r[1] for r in rows if len(r) >= 2 and r[0].endswith("=")}
assert counts.get("Wave Statistics Created                 =") == "2", counts
assert len(counts) == 19, counts
PY

# The model's journal, every session above, replays to the same model.
expect_replay ovv

# 4. A print file in a folder that is not there: the SET that would send
# the prints there is refused naming the file and the folder, and is not
# journalled, for the comma-separated file and the list file alike. A
# folder removed after the SET is named by the PRINT that cannot open it.
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=pf /STATUS=NEW >/dev/null 2>&1 || fail "a new model pf"
while IFS='|' read -r commands file refused; do
  printf "$commands\nEXIT\n" | "$liskavor" -L /PREFIX=./ /NAME=pf /STATUS=OLD >nodir.txt 2>&1
  expect_code $? 1 "'$commands'"
  expect_text nodir.txt "The print file $file cannot be created:"
  expect_text nodir.txt "The folder ./nodir does not exist."
  expect_no_text pf.JNL "$refused"
  rm -f pf.JNL
done <<'CASES'
SET PRINT DESTINATION CSV-FILE\nSET PRINT FILE './nodir/' out|./nodir/out.csv|nodir
SET PRINT FILE './nodir/' out\nSET PRINT DESTINATION FILE|./nodir/out.LIS|DESTINATION FILE
CASES
mkdir gone
printf "SET PRINT FILE './gone/' out\nSET PRINT DESTINATION CSV-FILE\n! rmdir gone\nPRINT OVERVIEW ALL\nEXIT\n" |
  "$liskavor" -L /PREFIX=./ /NAME=pf /STATUS=OLD >gone.txt 2>&1
expect_code $? 1 "PRINT to a folder removed after its SET"
expect_text gone.txt "The print file ./gone/out.csv cannot be opened:"
expect_text gone.txt "The folder ./gone does not exist."

# 5. Every print of a session stays in its file: a SET PRINT that gives the
# same file again keeps it open, also after a turn on the screen, and the
# list file comes back after the comma-separated file (on the same unit)
# to go on at its end. The next session starts the file anew and keeps the
# old one as the backup.
cat >rounds.cmd <<'CMD'
SET PRINT FILE '' pr
SET PRINT DESTINATION FILE
PRINT LIMITATIONS
SET PRINT DESTINATION FILE
PRINT OVERVIEW ALL
SET PRINT DESTINATION SCREEN
PRINT OVERVIEW ALL
SET PRINT DESTINATION FILE
PRINT DATA-SET
SET PRINT DESTINATION CSV-FILE
PRINT OVERVIEW ALL
SET PRINT DESTINATION CSV-FILE
PRINT LIMITATIONS
SET PRINT DESTINATION FILE
PRINT LIMITATIONS
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=rounds /STATUS=NEW <rounds.cmd >rounds.txt 2>&1
expect_code $? 0 "prints in rounds"
# The limits, overviews and data sets a file holds: each as often as printed there.
counts() {
  echo "$(grep -c 'Siginficant Wave Heights' "$1") $(grep -c 'Wave Statistics Created' "$1") $(grep -c 'Data sets' "$1")"
}
[ "$(counts pr.LIS)" = "2 1 1" ] || fail "pr.LIS holds '$(counts pr.LIS)' limits, overviews, data sets, not '2 1 1'"
[ "$(counts pr.csv)" = "1 1 0" ] || fail "pr.csv holds '$(counts pr.csv)' limits, overviews, data sets, not '1 1 0'"
[ "$(counts rounds.txt)" = "0 1 0" ] || fail "the screen shows '$(counts rounds.txt)', not the one overview"
[ ! -e pr.LIS.bak ] && [ ! -e pr.csv.bak ] || fail "a print file of the session was moved aside"
printf "SET PRINT FILE '' pr\nSET PRINT DESTINATION FILE\nPRINT DATA-SET\nEXIT\n" |
  "$liskavor" -L /PREFIX=./ /NAME=rounds /STATUS=OLD >next.txt 2>&1
expect_code $? 0 "the next session's print"
[ "$(counts pr.LIS)" = "0 0 1" ] || fail "the next session's pr.LIS holds '$(counts pr.LIS)', not '0 0 1'"
[ "$(counts pr.LIS.bak)" = "2 1 1" ] || fail "pr.LIS.bak holds '$(counts pr.LIS.bak)', not the last session's '2 1 1'"
e2e_end "print"
