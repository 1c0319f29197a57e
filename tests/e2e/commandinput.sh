#!/usr/bin/env bash
# What a command input request ("@") that cannot be carried out, and input
# that is no text, leave behind.
# A refused "@name" (no such file) is a refused input line wherever it is
# typed: nothing after it on its line runs, and from a pipe, the command
# file given at start or a file opened by another nothing after it runs at
# all, with exit 1; at a terminal the user goes on at the next line, also
# after Ctrl-C ends the wait for a FIFO's writer, which is said, and after
# a refused line of a command file typed there, which ends that file. A
# device or a binary
# file as command input is refused at its first line that is not text,
# before anything of that line is shown, saying which line ended the
# input; an endless device is not read for ever.
set -u
liskavor="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

printf 'EXIT\n' >exit.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW <exit.cmd >new.txt 2>&1 || { fail "new model"; show new.txt; }
# Each line sets another lower frequency, so the model tells which ran.
define() { printf 'DEFINE FREQUENCY-RANGE 0.%04d 2.5' "$1"; }
define 77 | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD >base.txt 2>&1 || { fail "the base frequency"; show base.txt; }
rm -f M.JNL

# The program runs under a time limit: input read for ever fails its case.
run() { timeout -k 5 60 "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD "$@"; }

# kept WHAT N: the session left the journal without a command and the
# model with the lower frequency of line N.
kept() {
  local what="$1"
  [ -z "$(journal_body M.JNL 2>/dev/null)" ] || { fail "$what: the journal holds commands"; show M.JNL; }
  rm -f M.JNL
  printf 'DEFINE FREQUENCY-RANGE\n..\nEXIT\n' | run >frequency.txt 2>&1
  grep -qF "Lower Frequency? /0.$(printf '%04d' "$2")/" frequency.txt ||
    { fail "$what: the model does not hold the lower frequency 0.$(printf '%04d' "$2")"; show frequency.txt; }
  rm -f M.JNL
}

# text_only FILE: FILE is UTF-8 text without control characters but the
# line ends and the tab.
text_only() {
  python3 - "$1" <<'PY'
import sys
try:
    text = open(sys.argv[1], "rb").read().decode("utf-8")
except UnicodeDecodeError:
    sys.exit(1)
sys.exit(any((ord(c) < 32 and c not in "\n\r\t") or 0x7F <= ord(c) < 0xA0 for c in text))
PY
}

# 1. A refused "@name" from a pipe, a command file and a file opened by
# another: the DEFINE after it on its line and on the next line do not run.
{ printf '@missing %s\n' "$(define 99)"; define 31; echo; } >refused.cmd
{ echo "@refused.cmd"; define 32; echo; } >outer.cmd
while IFS='|' read -r how; do
  case "$how" in
    piped) { cat refused.cmd; echo EXIT; } | run >road.txt 2>&1 ;;
    file) run /COMMAND-FILE=refused.cmd <exit.cmd >road.txt 2>&1 ;;
    nested) { echo "@outer.cmd"; define 33; echo; echo EXIT; } | run >road.txt 2>&1 ;;
  esac
  expect_code $? 1 "a refused @ request, $how"
  expect_text road.txt "Cannot open file: missing.JNL"
  expect_text road.txt "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM"
  kept "a refused @ request, $how" 77
done <<CASES
piped
file
nested
CASES

# A warning ends a line of piped input as a refusal does: the command after
# it on its line does not run, nor does any line after it.
{ echo "LOOP $(define 46)"; define 47; echo; echo EXIT; } | run >warning.txt 2>&1
expect_code $? 1 "a warning in piped input"
expect_text warning.txt "It is not possible to start a LOOP at the top command level"
kept "a warning in piped input" 77

# 2. At a terminal: the rest of a refused request's line is dropped (an
# EXIT, a number that the menu would refuse) and the session goes on; a
# Ctrl-C while a FIFO nobody writes into is awaited is said, drops the
# rest of its line, and the session goes on. A command file typed at the
# terminal whose line is refused, alone or opened by another, stops there,
# says where, and the session goes on.
mkfifo wait.fifo
{ echo "PRINT NOSUCHTHING"; define 44; echo; } >typo.cmd
{ echo "@typo.cmd"; define 45; echo; } >opener.cmd
python3 - "$liskavor" >terminal.txt 2>&1 <<'PY'
import os, pty, select, signal, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "-L", "/PREFIX=./", "/NAME=M", "/STATUS=OLD"])
seen = ""
def read_until(text, seconds=120):
    global seen
    end = time.time() + seconds
    while text not in seen:
        if time.time() > end or not select.select([fd], [], [], max(0.0, end - time.time()))[0]:
            return None
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return None
        if not chunk:
            return None
        seen += chunk.decode(errors="replace").replace("\r", "")
    at = seen.index(text) + len(text)
    part, seen = seen[:at], seen[at:]
    return part
def typed(line, until="\n# "):
    os.write(fd, (line + "\n").encode())
    return read_until(until)
failed = []
if read_until("Current Graphics Device") is None or read_until("\n# ") is None:
    sys.exit("FAIL: no prompt at the terminal")
for line in ("@missing DEFINE FREQUENCY-RANGE 0.0099 2.5", "@missing 3", "@missing EXIT"):
    answer = typed(line)
    if answer is None or "Cannot open file: missing.JNL" not in answer or "does not match" in answer:
        failed.append("%s: %r" % (line, answer if answer is not None else seen[-2000:]))
answer = typed("@wait.fifo 1 DEFINE FREQUENCY-RANGE 0.0055 2.5", "Reading from file: wait.fifo")
time.sleep(0.5)
os.kill(pid, signal.SIGINT)
answer = read_until("\n# ", 30)
if answer is None or "Interrupt: the rest of the command input file is not run." not in answer:
    failed.append("Ctrl-C while the FIFO is awaited: %r" % (answer if answer is not None else seen[-2000:]))
stops = (("@typo.cmd", "Line 1 of typo.cmd was refused: the rest of the command input file is not run.\n"
                      "Closing input file: typo.cmd\n"),
         ("@opener.cmd", "Line 1 of typo.cmd was refused: the rest of it and of the command input files that"
                         " opened it is not run.\nClosing input file: typo.cmd\nClosing input file: opener.cmd\n"))
for line, said in stops:
    answer = typed(line)
    if answer is None or said not in answer or "INPUT FILE ERROR" in answer or "Forgot Exit" in answer:
        failed.append("%s: %r" % (line, answer if answer is not None else seen[-2000:]))
typed("DEFINE FREQUENCY-RANGE 0.0031 2.5")
os.write(fd, b"EXIT\n")
read_until("never", 60)
_, status = os.waitpid(pid, 0)
for f in failed:
    print("FAIL:", f)
code = os.waitstatus_to_exitcode(status)
print("exit code", code)
sys.exit(1 if failed or code != 0 else 0)
PY
[ $? -eq 0 ] || { fail "the refused requests at a terminal"; show terminal.txt; }
[ "$(journal_body M.JNL | grep '^DEFINE')" = "$(define 31)" ] ||
  { fail "the terminal session journalled other commands than the one typed after the refusals"; show M.JNL; }
rm -f M.JNL
printf 'DEFINE FREQUENCY-RANGE\n..\nEXIT\n' | run >frequency.txt 2>&1
expect_text frequency.txt "Lower Frequency? /0.0031/"
rm -f M.JNL

# start_at_terminal FILE: a session at a terminal that runs FILE as the
# command file given at start; what it showed and its exit code. One that
# waits for the terminal instead of ending is told so and given EXIT.
start_at_terminal() {
  python3 - "$liskavor" "$1" <<'PY'
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "-L", "/PREFIX=./", "/NAME=M", "/STATUS=OLD", "/COMMAND-FILE=" + sys.argv[2]])
seen = b""
end = time.time() + 30
while True:
    if not select.select([fd], [], [], max(0.0, end - time.time()))[0]:
        print("(the session waited for the terminal)")
        os.write(fd, b"EXIT\n")
        end = time.time() + 60
        continue
    try:
        chunk = os.read(fd, 65536)
    except OSError:
        break
    if not chunk:
        break
    seen += chunk
_, status = os.waitpid(pid, 0)
print(seen.decode(errors="replace").replace("\r", ""))
print("exit code", os.waitstatus_to_exitcode(status))
PY
}

# The command file given at start is the caller's, also at a terminal: its
# refused line ends the session with exit 1, without guessing at a missing
# EXIT.
start_at_terminal typo.cmd >startfile.txt 2>&1
expect_line startfile.txt "exit code 1"
expect_text startfile.txt "The rest of the input is not run because line 1 of typo.cmd was refused."
expect_no_text startfile.txt "Forgot Exit"
kept "a refused line of the command file given at a terminal" 31

# Whatever stops it ends the session at once: the command's own routine
# (the lower frequency above the upper, after a line that ran), a warning
# with a command after it on its line, a line of a file it opened.
{ define 41; echo; echo "DEFINE FREQUENCY-RANGE 2.5 0.5"; define 42; echo; } >routine.cmd
{ echo "LOOP $(define 43)"; define 44; echo; } >warning.cmd
{ echo "@routine.cmd"; define 45; echo; } >opens.cmd
while IFS='|' read -r file line ran; do
  rm -f M.JNL
  start_at_terminal "$file" >startfile.txt 2>&1
  expect_line startfile.txt "exit code 1"
  expect_text startfile.txt "The rest of the input is not run because line $line was refused."
  expect_no_text startfile.txt "(the session waited for the terminal)"
  [ "$(journal_body M.JNL | grep '^DEFINE')" = "$([ -z "$ran" ] || define "$ran")" ] ||
    { fail "$file at start: the journal"; show M.JNL; }
  rm -f M.JNL
  kept "$file at start" "${ran:-41}"
done <<CASES
routine.cmd|2 of routine.cmd|41
warning.cmd|1 of warning.cmd|
opens.cmd|2 of routine.cmd|41
CASES

# "@ file n" in a command file reads n lines of that file, and the file
# that asked goes on with its next line; the counted file stays open, and
# what follows the request on its line runs after the lines it read.
{ define 61; echo; define 62; echo; define 63; echo; } >inner.cmd
{ echo "@inner.cmd 2 $(define 64)"; define 65; echo; } >counted.cmd
{ echo "@counted.cmd"; echo "@?"; echo EXIT; } | run >counted.txt 2>&1
expect_code $? 0 "a request with a count in a command file"
expect_text counted.txt "Reading command input from inner.cmd at line 3"
[ "$(journal_body M.JNL | grep '^DEFINE' | tr '\n' '|')" = "$(define 61)|$(define 62)|$(define 64)|$(define 65)|" ] ||
  { fail "a request with a count in a command file: the commands run"; show M.JNL; show counted.txt; }
rm -f M.JNL

# 3. Devices as command input, named with an extension ("@") or on standard
# input: an endless one (/dev/zero) and random bytes are refused at a line
# that is not text, before it is shown, and the session says why its input
# ended; an empty one (/dev/null) is an empty command file. The random
# bytes are drawn once with a fixed seed: a short line of /dev/urandom may
# by chance be all printable Latin-1 letters, which are text.
ln -s /dev/zero zero.cmd
python3 -c 'import random, sys; random.seed(78); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(65536)))' >random.cmd
ln -s /dev/null null.cmd
while IFS='|' read -r how device code reason; do
  case "$how" in
    at) { echo "@$device.cmd"; define 31; echo; echo EXIT; } | run >device.txt 2>&1 ;;
    stdin) run <"$device.cmd" >device.txt 2>&1 ;;
  esac
  expect_code $? "$code" "$how $device"
  text_only device.txt || { fail "$how $device: the output is not text"; head -c 3000 device.txt | cat -v; }
  [ -z "$reason" ] || expect_line device.txt "The rest of the input is not run because $reason cannot be read as a command."
  # The DEFINE after an empty device runs; after the others, nothing.
  expected=""
  [ "$code" -ne 0 ] || expected="$(define 31)"
  [ "$(journal_body M.JNL | grep '^DEFINE')" = "$expected" ] || { fail "$how $device: the journal"; show M.JNL; }
  rm -f M.JNL
done <<CASES
at|zero|1|line 1 of zero.cmd
at|random|1|
at|null|0|
stdin|zero|1|line 1 of standard input
stdin|random|1|
CASES

e2e_end "command input"
