#!/usr/bin/env bash
# LOOP at the lists that end PRINT and DELETE commands, at the first list of
# a CREATE dialog and around a dialog, from a pipe and at a terminal: each
# pass runs as the command typed whole would (a pass prints, deletes or
# creates what it names, not also what the pass before named), END ends
# the loop, and the journal holds those commands only, never LOOP, END or
# the words of a loop left unfinished, so that a line typed at the
# terminal after the loop is journalled as typed. The journal of all the
# sessions replays to a model that prints the same.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin

python3 "$here/../../app/import/tests/data/wamit_set.py" run ship --periods 25,16,11,8,6,4 --headings 0,90,180 \
  --files GDF,1,3,4 >/dev/null || { echo "cannot write the fixture"; exit 2; }
cat >build.cmd <<'CMD'
FILE READ WAMIT-RESULTS 'run/' ship
CREATE WAVE-SPECTRUM JS1 'first sea' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE SHORT-TERM-RESPONSE ( HEAVE PITCH ) ( 0 90 180 ) JS 1 1 NONE
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW <build.cmd >build.txt 2>&1
expect_code $? 0 "the model's run, spectrum and responses 1 to 6"

# 1. From a pipe. The prints go to loops.LIS.
cat >piped.cmd <<'CMD'
SET PRINT FILE '' loops
SET PRINT DESTINATION FILE
PRINT SHORT-TERM-RESPONSE LOOP 1
2
GROUP 3 4 1
END
DELETE SHORT-TERM-RESPONSE LOOP 6
5
END
CREATE SHORT-TERM-RESPONSE LOOP HEAVE 0 JS 1 1 NONE
PITCH 90 JS 1 1 NONE
END
PRINT LOOP SHORT-TERM-RESPONSE LOOP END
SHORT-TERM-RESPONSE 2
END
CREATE WAVE-SPECTRUM JZ1 'z' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
PRINT SHORT-TERM-RESPONSE LOOP 4
CMD
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <piped.cmd >piped.txt 2>&1
expect_code $? 0 "loops from a pipe that ends at a loop whose passes ran"
# Responses 1 and 4 are printed by one pass each, 2 by two, 3 by one.
for n in 1 2 3 4; do
  want=1
  [ "$n" -ne 2 ] || want=2
  [ "$n" -ne 4 ] || want=2
  got="$(grep -c "Short Term Response number $n:" loops.LIS)"
  [ "$got" -eq "$want" ] || { fail "response $n printed $got times, expected $want"; show loops.LIS; }
done
expect_no_text loops.LIS "Short Term Response number 5:"
expect_no_text piped.txt "Cannot delete"
[ "$(grep -c 'Created short term response' piped.txt)" -eq 2 ] ||
  { fail "the CREATE loop did not create one response a pass"; show piped.txt; }
cat >piped.want <<'JNL'
SET PRINT FILE ' ' loops
SET PRINT DESTINATION FILE
PRINT SHORT-TERM-RESPONSE INCLUDE 1
PRINT SHORT-TERM-RESPONSE INCLUDE 2
PRINT SHORT-TERM-RESPONSE INCLUDE GROUP 3 4 1
DELETE SHORT-TERM-RESPONSE INCLUDE 6
DELETE SHORT-TERM-RESPONSE INCLUDE 5
CREATE SHORT-TERM-RESPONSE INCLUDE HEAVE INCLUDE 0 JS 1 1 NONE
CREATE SHORT-TERM-RESPONSE INCLUDE PITCH INCLUDE 90 JS 1 1 NONE
PRINT SHORT-TERM-RESPONSE INCLUDE 2
CREATE WAVE-SPECTRUM JZ1 z JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
JNL
# (The last pass, PRINT ... 4, follows.)
journal_body M.JNL | tail -n 12 | head -n 11 >piped.body
diff -u piped.want piped.body >piped.diff || { fail "the piped session's journal (- expected, + journal):"; show piped.diff; }
[ "$(journal_body M.JNL | tail -n 1)" = "PRINT SHORT-TERM-RESPONSE INCLUDE 4" ] ||
  { fail "the pass before the end of the input is not journalled"; show M.JNL; }

# 2. At a terminal: a command typed at the loop's prompt is refused there
# and the loop goes on; after END the next command is journalled as typed.
PYTHONPATH="$here/rollback" python3 - "$liskavor" >terminal.txt 2>&1 <<'PY'
import os, sys
from harness import PROMPT, Terminal
t = Terminal(sys.argv[1], os.getcwd())
failed = []
if t.read_until("Current Graphics Device") is None or t.read_until(PROMPT) is None:
    sys.exit("FAIL: no prompt at the terminal")
loop_prompt = "Reference Number? "
for line, until in (("PRINT SHORT-TERM-RESPONSE LOOP 1", loop_prompt), ("PRINT WAVE-SPECTRUM", loop_prompt),
                    ("END", PROMPT), ("DELETE WAVE-SPECTRUM JZ1", PROMPT)):
    os.write(t.fd, (line + "\n").encode())
    if t.read_until(until) is None:
        failed.append("%s: no prompt %r after it: %r" % (line, until, t.seen[-2000:]))
        break
code = t.exit()
for f in failed:
    print("FAIL:", f)
print("exit code", code)
sys.exit(1 if failed or code != 0 else 0)
PY
[ $? -eq 0 ] || { fail "the loop at a terminal"; show terminal.txt; }
printf 'PRINT SHORT-TERM-RESPONSE INCLUDE 1\nDELETE WAVE-SPECTRUM INCLUDE JZ1\n' >terminal.want
journal_body M.JNL | tail -n 2 >terminal.body
diff -u terminal.want terminal.body >terminal.diff ||
  { fail "the terminal session's journal (- expected, + journal):"; show terminal.diff; }

expect_replay M
e2e_end "loops"
