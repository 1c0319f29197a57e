#!/usr/bin/env bash
# The application session on a model file: a new file and its header, the
# whole output of a new and an old session and of a recorded one (line for
# line, masked), no scratch files left, a reopen that reports
# the current body, DEFINE values that survive a session killed right after
# the command, SELECT of an unknown body, the main menu bar listed by "?",
# and a journal that replays to the same journal and the same settings.
set -u
liskavor="$1"
golden="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/golden"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

# The current frequency range of model $1, as the dialog shows it (empty
# answers keep the values shown).
frequency_range() {
  printf 'DEFINE FREQUENCY-RANGE ?\n\n\nEXIT\n' >range.cmd
  "$liskavor" -L /PREFIX=./ /NAME="$1" /STATUS=OLD <range.cmd 2>&1 | grep -o 'Lower Frequency? /[^/]*/\|Upper Frequency? /[^/]*/'
  rm -f "$1.JNL"
}

# 1. A new model file with a command file holding EXIT.
printf 'EXIT\n' >exit.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=NEW <exit.cmd >out1.txt 2>&1
expect_code $? 0 "EXIT of a new session"
expect_golden out1.txt "$golden/session_new_exit.txt"
[ -f M1.MOD ] || fail "no M1.MOD"
expect_text LISKAVOR.MLG "Initialization completed correctly"
expect_text LISKAVOR.MLG "Your LISKAVOR session is terminated"
# Header: check word, database version, opened as often as closed, bytes
# per integer, real and double, page length, ten directories.
python3 - M1.MOD <<'PY' || fail "M1.MOD header"
import struct, sys
w = struct.unpack('<28i', open(sys.argv[1], 'rb').read(112))
word = lambda k: w[k - 1]
assert word(1) == -13579 and word(2) == 941101, w[:2]
assert word(5) == word(6) >= 1, (word(5), word(6))
assert (word(11), word(12), word(13), word(16), word(27)) == (4, 4, 8, 4096, 10), w
PY
[ -z "$(ls -A tmp)" ] || fail "scratch files left: $(ls -A tmp)"
for f in *; do
  case "$f" in
    tmp | exit.cmd | out1.txt* | M1.MOD | M1.JNL | LISKAVOR.MLG) ;;
    *) fail "unexpected file $f" ;;
  esac
done

# 2. The old file reopens on the common data set.
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <exit.cmd >out2.txt 2>&1
expect_code $? 0 "EXIT of an old session"
expect_golden out2.txt "$golden/session_old_exit.txt"
expect_text LISKAVOR.MLG "Your Current Body/Data Set is COMMON"

# 3. A DEFINE accepted through a pipe survives a SIGKILL right after it.
"$liskavor" -L /PREFIX=./ /NAME=M2 /STATUS=NEW <exit.cmd >/dev/null 2>&1
rm -f M2.JNL
mkfifo in.fifo
"$liskavor" -L /PREFIX=./ /NAME=M2 /STATUS=OLD <in.fifo >outk.txt 2>&1 &
pid=$!
exec 3>in.fifo
printf 'DEFINE FREQUENCY-RANGE 0.2 1.5\n' >&3
# The second prompt comes once the command is done: committed, journalled
# and its rollback file removed. A kill before that is put right by the
# rollback file at the next start, which says so in other words.
wait_prompt 60 outk.txt 2 || fail "the session did not take its DEFINE"
grep -q '^DEFINE FREQUENCY-RANGE' M2.JNL || fail "the session did not journal its DEFINE"
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exec 3>&-
rm -f M2.JNL
printf 'DEFINE FREQUENCY-RANGE ?\n\n\nEXIT\n' >check.cmd
"$liskavor" -L /PREFIX=./ /NAME=M2 /STATUS=OLD <check.cmd >out3.txt 2>&1
expect_text out3.txt "has previously NOT BEEN CLOSED properly"
expect_text out3.txt "Lower Frequency? /0.2/"
expect_text out3.txt "Upper Frequency? /1.5/"

# 4. SELECT of a body that the file does not hold is refused.
rm -f M1.JNL
printf 'SELECT DATA-SET BODY10\nEXIT\n' >select.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <select.cmd >out4.txt 2>&1
rc=$?
[ "$rc" -ne 0 ] || fail "SELECT of an unknown body: exit code 0"
grep -q "Current data set or body changed" out4.txt && fail "SELECT of an unknown body was accepted"
rm -f M1.JNL
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <exit.cmd >out5.txt 2>&1
expect_text out5.txt "Your Current Body/Data Set is COMMON"

# 5. "?" at the top level lists the main menu bar.
rm -f M1.JNL
printf '? \nEXIT\n' >list.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <list.cmd >out6.txt 2>&1
for entry in FILE ASSIGN CHANGE CREATE DEFINE DELETE DISPLAY PRINT RUN SELECT EXIT; do
  grep -q "^ .*\b$entry\b" out6.txt || fail "'?' does not list $entry"
done

# 6. A journal of DEFINE, SELECT and EXIT replays to the same journal and
# the same settings.
rm -f M1.JNL
printf 'DEFINE FREQUENCY-RANGE 0.25 2.5\nSELECT DATA-SET COMMON\nEXIT\n' >session.cmd
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <session.cmd >out7.txt 2>&1
expect_code $? 0 "recorded session"
expect_golden out7.txt "$golden/session_define_select.txt"
cp M1.JNL recorded.jnl
"$liskavor" -L /PREFIX=./ /NAME=M3 /STATUS=NEW <exit.cmd >/dev/null 2>&1
rm -f M3.JNL
"$liskavor" -L /PREFIX=./ /NAME=M3 /STATUS=OLD <recorded.jnl >out8.txt 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "replayed session: exit code $rc"
[ -n "$(journal_body recorded.jnl)" ] || fail "nothing recorded"
[ "$(journal_body recorded.jnl)" = "$(journal_body M3.JNL)" ] || fail "the replay's journal differs: $(diff <(commands recorded.jnl) <(commands M3.JNL))"
[ "$(frequency_range M1)" = "$(frequency_range M3)" ] || fail "the replay's settings differ"
[ "$(frequency_range M3 | head -1)" = "Lower Frequency? /0.25/" ] || fail "the replay did not define the range"

e2e_end "session"
