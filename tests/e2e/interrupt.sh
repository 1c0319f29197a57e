#!/usr/bin/env bash
# Ctrl-C (SIGINT) in line mode. Input that nobody watches, a file or a pipe
# on standard input as much as a command file, is a script to whoever wrote
# it: the interrupt stops its reading. The command in progress completes or
# is refused whole, no later line runs or is journalled, the session says
# "Interrupt: the rest of the command input is not run." (of a command
# file: "... command input file ...") and ends with exit 1, and the model
# reopens without anything to complete or undo.
# At a terminal the user who pressed Ctrl-C goes on typing.
set -u
liskavor="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

stdin_message="Interrupt: the rest of the command input is not run."
file_message="Interrupt: the rest of the command input file is not run."
printf 'EXIT\n' >exit.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW <exit.cmd >new.txt 2>&1 || { fail "new model"; show new.txt; }
rm -f M.JNL

# The DEFINE lines that a journal holds.
defines() { grep -c '^DEFINE FREQUENCY-RANGE' "$1" 2>/dev/null; }
# journalled N: M.JNL holds N DEFINE lines or more.
journalled() {
  local n
  n="$(defines M.JNL)"
  [ "${n:-0}" -ge "$1" ]
}
# The lower frequency of line K of the script: each line sets another one,
# so the model tells which line ran last.
lower() { printf '0.%04d' "$1"; }

# check_stopped WHAT CODE OUTPUT MESSAGE: the session ended on the
# interrupt, saying MESSAGE once; its journal holds a run of the script's
# first lines and the model holds the last of them; the model reopens
# cleanly. Sets ran to the count of them.
check_stopped() {
  local what="$1" code="$2" out="$3" message="$4"
  expect_code "$code" 1 "$what"
  expect_text "$out" "$message"
  local said
  said="$(grep -cF "$message" "$out")"
  [ "$said" -eq 1 ] || fail "$what: the interrupt was reported $said times, not once"
  expect_no_text "$out" "INPUT FILE ERROR"
  expect_no_text "$out" "END OF INPUT"
  grep -q '^%% Closed' M.JNL || fail "$what: no journal trailer"
  ran="$(defines M.JNL)"
  ran="${ran:-0}"
  # The journal's lines are the script's first n, in order.
  local k=0
  while read -r line; do
    k=$((k + 1))
    [ "$line" = "DEFINE FREQUENCY-RANGE $(lower "$k") 2.5" ] || { fail "$what: journal line $k is '$line'"; break; }
  done < <(grep '^DEFINE FREQUENCY-RANGE' M.JNL)
  mv M.JNL "$what.JNL"
  printf 'DEFINE FREQUENCY-RANGE ?\n\n\nEXIT\n' >range.cmd
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <range.cmd >reopen.txt 2>&1
  expect_code $? 0 "$what: the reopen"
  expect_no_text reopen.txt "undone"
  expect_no_text reopen.txt "was completed"
  expect_no_text reopen.txt "NOT BEEN CLOSED"
  # The model holds the frequency of the last line journalled.
  python3 - "$ran" reopen.txt <<'PY' || fail "$what: the model does not hold the last journalled command"
import re, sys
n, text = int(sys.argv[1]), open(sys.argv[2]).read()
shown = re.search(r"Lower Frequency\? /([^/]*)/", text)
sys.exit(0 if shown and abs(float(shown.group(1)) - n / 10000) < 1e-6 else 1)
PY
  rm -f M.JNL
}

# 1. 800 commands in a file on standard input, SIGINT while they run.
for k in $(seq 1 800); do echo "DEFINE FREQUENCY-RANGE $(lower "$k") 2.5"; done >script.cmd
echo EXIT >>script.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <script.cmd >file.txt 2>&1 &
pid=$!
wait_for 120 journalled 3 ||
  fail "the file's commands did not start"
kill -INT "$pid"
wait "$pid"
code=$?
check_stopped file "$code" file.txt "$stdin_message"
[ "$ran" -ge 3 ] && [ "$ran" -lt 800 ] || fail "the interrupted file ran $ran of its 800 commands"

# 2. A pipe, SIGINT while the session waits for the next line: the line
# that then arrives, and all after it, are not run.
rm -f in.fifo
mkfifo in.fifo
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <in.fifo >pipe.txt 2>&1 &
pid=$!
exec 3>in.fifo
for k in 1 2 3; do echo "DEFINE FREQUENCY-RANGE $(lower "$k") 2.5" >&3; done
wait_for 60 journalled 3 ||
  fail "the piped commands were not journalled"
sleep 0.3
kill -INT "$pid"
sleep 0.3
for k in 4 5 6; do late_write "DEFINE FREQUENCY-RANGE $(lower "$k") 2.5"$'\n' >&3; done
late_write $'EXIT\n' >&3
exec 3>&-
wait "$pid"
code=$?
check_stopped pipe "$code" pipe.txt "$stdin_message"
[ "$ran" -eq 3 ] || fail "the interrupted pipe ran $ran commands, not 3"

# 3. A command file that piped input runs, interrupted inside (by a "!"
# line that signals the program): neither the rest of the file nor the
# lines of the pipe after it run.
printf '! kill -INT $PPID\nDEFINE FREQUENCY-RANGE 0.0009 2.5\n' >int.cmd
printf 'DEFINE FREQUENCY-RANGE 0.0001 2.5\n@int.cmd\nDEFINE FREQUENCY-RANGE 0.0002 2.5\nEXIT\n' |
  "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >nested.txt 2>&1
code=$?
check_stopped nested "$code" nested.txt "$file_message"
[ "$ran" -eq 1 ] || fail "the pipe around an interrupted command file ran $ran commands, not 1"

# 4. At a terminal Ctrl-C at the prompt drops the line typed next, and the
# session goes on to end well.
python3 - "$liskavor" <<'PY'
import os, pty, signal, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "-L", "/PREFIX=./", "/NAME=M", "/STATUS=OLD"])
seen = b""
def read_until(text, seconds):
    global seen
    end = time.time() + seconds
    while text not in seen and time.time() < end:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return False
        if not chunk:
            return False
        seen += chunk
    return text in seen
if not read_until(b"Current Graphics Device", 120):
    sys.exit("no prompt at the terminal")
time.sleep(0.3)
os.kill(pid, signal.SIGINT)
time.sleep(0.3)
os.write(fd, b"DEFINE FREQUENCY-RANGE 0.0007 2.5\nDEFINE FREQUENCY-RANGE 0.0008 2.5\nEXIT\n")
read_until(b"never", 120)
_, status = os.waitpid(pid, 0)
sys.exit(os.waitstatus_to_exitcode(status))
PY
expect_code $? 0 "a session at a terminal after Ctrl-C"
expect_no_text M.JNL "DEFINE FREQUENCY-RANGE 0.0007"
expect_text M.JNL "DEFINE FREQUENCY-RANGE 0.0008 2.5"

e2e_end "interrupt"
