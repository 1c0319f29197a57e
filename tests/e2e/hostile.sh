#!/usr/bin/env bash
# Files and values that the program must refuse instead of hanging, failing
# inside the database or storing a wrong number, and the limit of bodies in
# one model:
# 1. Nine bodies read over two sessions (eight FILE READs in the first) are
#    stored; the tenth FILE READ is refused with the limit's own message,
#    never an internal error of the database.
# 2. A FIFO, a device or a directory in place of a results interface file
#    is refused at once with a message naming it.
# 3. A frequency range whose lower limit is above its upper one, and a
#    positive real that single precision holds only as 0 or a denormal, are
#    refused at the prompt; the refused line ends piped input with exit 1.
# 4. A result reference renumbered to 1,000,000 in a small file costs no
#    memory for the references the file does not use: the peak memory of
#    its FILE READ stays within 32 MB of that of the file as it was (its
#    8 MB table passes through the data handling system's buffers: some
#    20 MB); one record kept per reference number up to the highest (40
#    bytes each, 42 MB when the list has grown to them) passes that.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin
trap '' PIPE

python3 "$here/fileread/g1_uif.py" G1.UIF || { echo "cannot write the fixture"; exit 2; }
printf 'EXIT\n' >exit.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=NEW <exit.cmd >new.txt 2>&1
expect_code $? 0 "new model"

# 1. The body limit.
for k in $(seq 1 8); do printf "FILE READ UIF-FORMATTED '' G1\n"; done >eight.cmd
printf 'EXIT\n' >>eight.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <eight.cmd >eight.txt 2>&1
expect_code $? 0 "eight FILE READs in one session"
expect_line eight.txt "      Current body is now: BODY8"
printf "FILE READ UIF-FORMATTED '' G1\nEXIT\n" >one.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <one.cmd >ninth.txt 2>&1
expect_code $? 0 "the ninth body in a second session"
expect_line ninth.txt "      Current body is now: BODY9"
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <one.cmd >tenth.txt 2>&1
expect_code $? 1 "a tenth body"
expect_text tenth.txt "Number of bodies or data sets stored in the same data base"
expect_text tenth.txt "is too large. Maximum number including common area is  10"
expect_text tenth.txt "The FILE READ command is terminated"
for f in eight.txt ninth.txt tenth.txt; do
  expect_no_text "$f" "FATAL"
  expect_no_text "$f" "Insufficient contiguous FREE PAGES"
done
[ ! -e rkdump.dmp ] || fail "the database dumped its state (rkdump.dmp)"
printf 'SELECT DATA-SET ?\n' >list.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <list.cmd >list.txt 2>&1
expect_text list.txt "BODY9"

# 2. Interface files that are no regular files.
mkfifo F1.UIF
ln -s /dev/zero Z1.UIU
mkdir D1.UIN
mkfifo P1.UIN
while IFS='|' read -r format name file; do
  printf "FILE READ %s '' %s\nEXIT\n" "$format" "$name" >hostile.cmd
  timeout 120 "$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <hostile.cmd >"$name.txt" 2>&1
  expect_code $? 1 "FILE READ of $file"
  expect_text "$name.txt" "$file"
  expect_text "$name.txt" "It is not a regular file and cannot be read."
done <<'CASES'
UIF-FORMATTED|F1|F1.UIF
UIU-UNFORMATTED|Z1|Z1.UIU
UIN-DIRECT-ACCESS|D1|D1.UIN
UIN-DIRECT-ACCESS|P1|P1.UIN
CASES

# 3. Values refused at the prompt; the range and gravity stay as they were.
while IFS='|' read -r line message; do
  printf '%s\nEXIT\n' "$line" | "$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD >value.txt 2>&1
  expect_code $? 1 "input '$line'"
  expect_text value.txt "$message"
done <<'CASES'
DEFINE FREQUENCY-RANGE 2.5 0.05|The lower frequency must be less than the upper frequency.
DEFINE FREQUENCY-RANGE 0.5 0.5|The lower frequency must be less than the upper frequency.
DEFINE CONSTANTS GRAVITY 1e-300|1e-300 is out of range: the smallest accepted magnitude other than 0 is 1.2E-38.
DEFINE FREQUENCY-RANGE 1e39|Lower Frequency: 1e39 is out of range: the largest accepted magnitude is 3.4E+38.
DEFINE FREQUENCY-RANGE 0.1 $ 1e38*100 $|Upper Frequency: 1.0e+40 is out of range: the largest accepted magnitude is 3.4E+38.
DEFINE FREQUENCY-RANGE 1e39x|Lower Frequency: 1e39x is not a numerical value.
CASES

# 4. Memory that follows the records, not the highest reference.
python3 "$here/fileread/hostile_uif.py" one DENSE.UIF 6 || { echo "cannot write the fixture"; exit 2; }
python3 "$here/fileread/hostile_uif.py" one SPARSE.UIF 1000000 || { echo "cannot write the fixture"; exit 2; }
# The peak resident memory (kB) of a FILE READ of $1 into a new model.
peak_of() {
  rm -f "M$1.MOD"
  printf "FILE READ UIF-FORMATTED '' %s\nEXIT\n" "$1" >"$1.cmd"
  python3 - "$liskavor" "$1" <<'PY'
import resource, subprocess, sys
with open(sys.argv[2] + ".cmd") as cmd, open(sys.argv[2] + ".txt", "w") as out:
    code = subprocess.call([sys.argv[1], "-L", "/PREFIX=./", "/NAME=M" + sys.argv[2], "/STATUS=NEW"],
                           stdin=cmd, stdout=out, stderr=subprocess.STDOUT)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if code == 0 else -1)
PY
}
dense="$(peak_of DENSE)"
sparse="$(peak_of SPARSE)"
[ "$dense" -gt 0 ] || { fail "FILE READ of DENSE.UIF"; show DENSE.txt; }
[ "$sparse" -gt 0 ] || { fail "FILE READ of SPARSE.UIF"; show SPARSE.txt; }
expect_line SPARSE.txt "      Current body is now: BODY1"
[ "$sparse" -le $((dense + 32768)) ] || fail "FILE READ of a reference of 1000000 peaked at $sparse kB, $dense kB without it"

e2e_end "hostile"
