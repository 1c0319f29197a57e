#!/usr/bin/env bash
# Command input that is not a regular file, and what ends piped input.
# A command file (/COMMAND-FILE, "@") and the argument file may be a FIFO
# that another program writes into, or a character device: the program
# waits for the writer and reads to the end it gives, never rewinds it, and
# a Ctrl-C while it waits ends the reading at once. A directory or a
# socket is refused saying why; an argument file that cannot be read says
# so. Piped input that ends on a refused command, or on an interrupt, says
# what happened, guessing at a missing EXIT only after a command file given
# at start; a message log that cannot be moved aside says why.
set -u
liskavor="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin
# Writers left behind by a failed case end with the script.
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

printf 'EXIT\n' >exit.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW <exit.cmd >new.txt 2>&1 || { fail "new model"; show new.txt; }
rm -f M.JNL

# The program runs under a time limit: a read that hangs fails its case.
# (Started in the background, it is started without this function, so
# that $! is the process that passes a signal on to the program.)
run() { timeout -k 5 60 "$liskavor" -L "$@"; }

# feed FIFO LINE...: a FIFO made at FIFO and a writer in the background
# that opens it and writes the lines a fifth of a second apart, so that the
# reader meets an empty pipe between them. The writer gives up after 30 s
# when nobody opens the FIFO. Its process: $writer.
feed() {
  local fifo="$1"
  shift
  rm -f "$fifo"
  mkfifo "$fifo"
  timeout 30 bash -c 'exec 3>"$1"; shift; for l in "$@"; do printf "%s\n" "$l" >&3; sleep 0.2; done' \
    _ "$fifo" "$@" &
  writer=$!
}
# fed WHAT: the writer wrote every line and ended.
fed() {
  wait "$writer"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$1: the FIFO's writer ended with $rc (124: nobody opened the FIFO, 141: it was closed early)"
}
define() { printf 'DEFINE FREQUENCY-RANGE 0.%04d 2.5' "$1"; }
# journalled WHAT N...: the journal's commands are the DEFINE lines N... in
# this order.
journalled() {
  local what="$1" expected="" n
  shift
  for n in "$@"; do expected+="$(define "$n")"$'\n'; done
  local got
  got="$(journal_body M.JNL | grep '^DEFINE')"$'\n'
  [ "$got" = "$expected" ] || { fail "$what: the journal holds other commands"; show M.JNL; }
  rm -f M.JNL
}

# 1. /COMMAND-FILE on a FIFO: read as the writer writes, to its close.
feed cmds.jnl "$(define 1)" "$(define 2)"
run /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE=cmds.jnl <exit.cmd >fifo1.txt 2>&1
expect_code $? 0 "/COMMAND-FILE on a FIFO"
fed "/COMMAND-FILE on a FIFO"
expect_line fifo1.txt "Reading from file: cmds.jnl"
expect_line fifo1.txt "Closing input file: cmds.jnl"
journalled "/COMMAND-FILE on a FIFO" 1 2

# 2. "@" on a FIFO from piped input, by a name without its extension (the
# journal's, M.JNL's): one line, then the request again, which cannot start
# a FIFO over and reads on; "@" alone then finds the FIFO read to its end.
# A character device reads too: /dev/null is an empty command file.
feed cmds.JNL "$(define 1)" "$(define 2)" "$(define 3)"
ln -s /dev/null null.cmd
printf '@cmds 1\n@cmds\n@\n@null.cmd\nEXIT\n' | run /PREFIX=./ /NAME=M /STATUS=OLD >fifo2.txt 2>&1
expect_code $? 0 "@ of a FIFO"
fed "@ of a FIFO"
# (Piped input shows its prompts: a message may follow one on its line.)
expect_text fifo2.txt "Cannot read from start of file: cmds.JNL"
expect_line fifo2.txt "A pipe or a device is read once: reading goes on at line 2."
expect_text fifo2.txt "No input file is open."
expect_line fifo2.txt "Closing input file: null.cmd"
journalled "@ of a FIFO" 1 2 3

# 3. The argument file on a FIFO: its section's values are taken.
feed args.arg "[LISKAVOR]" "/PREFIX='./'" "/NAME=A" "/STATUS=NEW"
run /ARGFILE=args.arg <exit.cmd >fifo3.txt 2>&1
expect_code $? 0 "an argument file on a FIFO"
fed "an argument file on a FIFO"
[ -f A.MOD ] || { fail "the argument file's NAME was not taken"; show fifo3.txt; }
[ ! -e LISKAVOR.MOD ] || fail "a model was made under the default name"
rm -f args.arg A.MOD A.JNL

# 4. A device that never ends a line (/dev/zero): the line is refused at
# once instead of read for ever.
ln -s /dev/zero zero.cmd
run /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE=zero.cmd <exit.cmd >zero.txt 2>&1
expect_code $? 1 "/dev/zero as the command file"
expect_line zero.txt "Input line longer than 999 characters refused."
rm -f M.JNL

# 5. A directory or a socket is refused saying why, as a command file by
# either road and as the argument file. A refused command file ends the
# session with exit 1, a refused argument file does not end the start.
mkdir cmd.d
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' cmd.sock
why="A directory, a socket or a block device: not a file to read lines from"
while IFS='|' read -r how name code message; do
  case "$how" in
    option) run /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE="$name" <exit.cmd >odd.txt 2>&1 ;;
    at) printf '@%s\n%s\nEXIT\n' "$name" "$(define 9)" | run /PREFIX=./ /NAME=M /STATUS=OLD >odd.txt 2>&1 ;;
    argfile) run /PREFIX=./ /NAME=M /STATUS=OLD /ARGFILE="$name" <exit.cmd >odd.txt 2>&1 ;;
  esac
  expect_code $? "$code" "$how $name"
  expect_line odd.txt "$message"
  if [ "$how" != argfile ]; then
    expect_text odd.txt "Cannot open file: $name"
    expect_no_text M.JNL "DEFINE"
  fi
  rm -f M.JNL
done <<CASES
option|cmd.d|1|$why
at|cmd.sock|1|$why
argfile|cmd.d|0|Cmd.Line: Cannot read arg. file cmd.d: 614:NOT A FILE TO READ LINES FROM
CASES
[ -d cmd.d ] && [ -S cmd.sock ] || fail "a refused file was moved or replaced"

# 6. Ctrl-C while a FIFO's writer is silent ends the wait at once: the
# lines that would come are not run and the session ends with exit 1.
rm -f slow.jnl
mkfifo slow.jnl
timeout 30 bash -c 'exec 3>slow.jnl; printf "%s\n" "$1" >&3; sleep 25' _ "$(define 1)" &
writer=$!
# timeout passes a signal on to the program; without --foreground it
# signals its whole process group as well, the program again among it, and
# a second Ctrl-C that comes before the program noticed the first ends it
# at once (exit 130), as it is meant to.
timeout --foreground -k 5 60 "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE=slow.jnl <exit.cmd \
  >slow.txt 2>&1 &
pid=$!
wait_for 30 grep -qs '^DEFINE' M.JNL || fail "the FIFO's first command was not journalled"
sleep 0.3
kill -INT "$pid"
wait "$pid"
expect_code $? 1 "Ctrl-C while a FIFO's writer is silent"
expect_line slow.txt "Interrupt: the rest of the command input file is not run."
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
journalled "Ctrl-C while a FIFO's writer is silent" 1

# 7. Ctrl-C while piped standard input is awaited: the interrupt says that
# the rest of the command input, which is no file, is not run.
rm -f in.fifo
mkfifo in.fifo
# One Ctrl-C, as in section 6.
timeout --foreground -k 5 60 "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <in.fifo >pipe.txt 2>&1 &
pid=$!
exec 3>in.fifo
define 1 >&3
echo >&3
wait_for 30 grep -qs '^DEFINE' M.JNL || fail "the piped command was not journalled"
sleep 0.3
kill -INT "$pid"
sleep 0.3
late_write "$(define 2)"$'\nEXIT\n' >&3
exec 3>&-
wait "$pid"
expect_code $? 1 "Ctrl-C while piped input is awaited"
expect_text pipe.txt "Interrupt: the rest of the command input is not run."
journalled "Ctrl-C while piped input is awaited" 1

# 8. A refused command in piped input that holds its EXIT: the session
# says what ended it, naming the line, and makes no guess at a missing
# EXIT, which cannot be the cause. After a command file given at start
# without FORCED-EXIT, lines that standard input holds for another program
# are refused: there the guess is made.
printf '%s\nDEFINE CONSTANTS GRAVITI 9.7\n%s\nEXIT\n' "$(define 1)" "$(define 2)" |
  run /PREFIX=./ /NAME=M /STATUS=OLD >refused.txt 2>&1
expect_code $? 1 "a refused command in piped input"
expect_line refused.txt "Input file error. Please correct command."
expect_no_text refused.txt "Forgot Exit"
expect_line refused.txt "The rest of the input is not run because line 2 of standard input was refused."
journalled "a refused command in piped input" 1
# The refused line is named by its number in standard input, counted as a
# command file's lines are: the answers to the start-up questions, a blank
# line, a comment and each part of a continued line are lines too. A line
# that is no text is named the same way.
printf '%s\n' "'./'" M OLD "" "% a comment" "$(define 1)" 'DEFINE FREQUENCY-RANGE \' '0.0002 2.5' \
  'DEFINE CONSTANTS GRAVITI 9.7' EXIT | run >refused.txt 2>&1
expect_code $? 1 "a refused command after start-up answers in piped input"
expect_line refused.txt "The rest of the input is not run because line 9 of standard input was refused."
# (The journal indents a command that follows a comment.)
[ "$(journal_body M.JNL | sed 's/^ *//' | grep '^DEFINE')" = "$(define 1)"$'\n'"$(define 2)" ] ||
  { fail "a refused command after start-up answers in piped input: the journal holds other commands"; show M.JNL; }
rm -f M.JNL
printf '%s\n\001\n%s\nEXIT\n' "$(define 1)" "$(define 2)" | run /PREFIX=./ /NAME=M /STATUS=OLD >refused.txt 2>&1
expect_code $? 1 "a line that is no text in piped input"
expect_line refused.txt "The rest of the input is not run because line 2 of standard input cannot be read as a command."
journalled "a line that is no text in piped input" 1
define 1 >start.cmd
echo >>start.cmd
printf 'name,value\nfoo,1\n' | run /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE=start.cmd >refused.txt 2>&1
expect_code $? 1 "lines for another program after the command file given at start"
expect_line refused.txt "Forgot Exit at end of input file or"
expect_line refused.txt "FORCED-EXIT on command line?"
journalled "lines for another program after the command file given at start" 1

# 10. Input that ends inside a command: the command is named as not run and
# the session ends with exit 1, whether the input is piped, a command file
# given at start with FORCED-EXIT, a journal replayed from it, or typed at
# a terminal that sends its end (Ctrl-D). An EXIT inside an open list is a
# word of the list, not the command (the words here exclude: a word that
# selects nothing is refused). Input that ends at the prompt after
# whole commands ends with exit 0, and a command file given at start that
# ends inside a command goes on with standard input.
notrun="The input ended inside a command, which is not run:"
{ define 1; echo; printf 'DEFINE CONSTANTS GRAVITY\n'; } >part.cmd
cp part.cmd part.JNL
# unjournalled WHAT: the session journalled no command.
unjournalled() {
  [ -z "$(journal_body M.JNL)" ] || { fail "$1: the journal holds commands"; show M.JNL; }
  rm -f M.JNL
}
printf 'PRINT RESPONSE-VARIABLE ( EXCLUDE HEAVE ROLL ( 0\nEXIT\n' | run /PREFIX=./ /NAME=M /STATUS=OLD >end.txt 2>&1
expect_code $? 1 "input that ends in an open list"
expect_line end.txt "$notrun"
expect_line end.txt "PRINT RESPONSE-VARIABLE ( EXCLUDE HEAVE"
expect_line end.txt "    EXIT"
unjournalled "input that ends in an open list"
{ define 1; printf '\nDEFINE CONSTANTS GRAVITY'; } | run /PREFIX=./ /NAME=M /STATUS=OLD >end.txt 2>&1
expect_code $? 1 "input that ends at a field"
expect_line end.txt "$notrun"
expect_line end.txt "DEFINE CONSTANTS GRAVITY"
journalled "input that ends at a field" 1
printf '@part\n' | run /PREFIX=./ /NAME=M /STATUS=OLD >end.txt 2>&1
expect_code $? 1 "a replayed journal that ends at a field"
expect_line end.txt "DEFINE CONSTANTS GRAVITY"
journalled "a replayed journal that ends at a field" 1
run /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE=part.cmd /FORCED-EXIT=ON </dev/null >end.txt 2>&1
expect_code $? 1 "a command file given at start with FORCED-EXIT that ends at a field"
expect_line end.txt "The command file part.cmd ended inside a command, which is not run:"
journalled "a command file given at start with FORCED-EXIT that ends at a field" 1
printf '9.80665\nEXIT\n' | run /PREFIX=./ /NAME=M /STATUS=OLD /COMMAND-FILE=part.cmd >end.txt 2>&1
expect_code $? 0 "a command file given at start that ends at a field, standard input going on"
expect_no_text end.txt "$notrun"
[ "$(journal_body M.JNL | grep '^DEFINE')" = "$(define 1)"$'\n'"DEFINE CONSTANTS GRAVITY 9.80665" ] ||
  { fail "the command that standard input completed is not journalled"; show M.JNL; }
rm -f M.JNL
{ define 1; echo; } | run /PREFIX=./ /NAME=M /STATUS=OLD >end.txt 2>&1
expect_code $? 0 "input that ends after whole commands"
expect_no_text end.txt "$notrun"
expect_text end.txt "END OF INPUT  --  FORCED EXIT OF PROGRAM"
journalled "input that ends after whole commands" 1
# At a terminal: Ctrl-D at a field, then at the prompt.
for typed in "DEFINE CONSTANTS GRAVITY|1" "$(define 1)|0"; do
  python3 - "$liskavor" "${typed%|*}" >terminal.txt 2>&1 <<'PY'
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "-L", "/PREFIX=./", "/NAME=M", "/STATUS=OLD"])
seen = b""
def read_until(text, seconds=120):
    global seen
    end = time.time() + seconds
    while text not in seen:
        if time.time() > end or not select.select([fd], [], [], max(0.0, end - time.time()))[0]:
            return False
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return False
        if not chunk:
            return False
        seen += chunk.replace(b"\r", b"")
    return True
read_until(b"Current Graphics Device") and read_until(b"\n# ")
os.write(fd, (sys.argv[2] + "\n").encode())
read_until(sys.argv[2].encode() + b"\n")
time.sleep(0.5)
os.write(fd, b"\x04")
read_until(b"never", 60)
_, status = os.waitpid(pid, 0)
print(seen.decode(errors="replace"))
print("exit code", os.waitstatus_to_exitcode(status))
PY
  expect_line terminal.txt "exit code ${typed#*|}"
  if [ "${typed#*|}" = 1 ]; then expect_line terminal.txt "$notrun"; else expect_no_text terminal.txt "$notrun"; fi
  rm -f M.JNL
done
# A one-choice option list given ( ... ) says that it takes a single value,
# as a one-choice list box does.
for typed in "SET PRINT DESTINATION ( FILE )" "CREATE WAVE-SPREADING-FUNCTION W1 WSF ( COSINE-POWER )"; do
  printf '%s\nEXIT\n' "$typed" | run /PREFIX=./ /NAME=M /STATUS=OLD >end.txt 2>&1
  expect_code $? 1 "$typed"
  expect_line end.txt "Only one value can be chosen here: type it without ( )."
  unjournalled "$typed"
done

# 9. An old message log in a current folder that the user may not write:
# the log cannot be moved aside, and the start says so. Root writes any
# folder, so the session runs as another user there.
mkdir ro rw
printf 'an old log\n' >ro/LISKAVOR.MLG
other_user ro rw
chmod 555 ro
if ! "${as_other[@]}" true 2>/dev/null || ! "${as_other[@]}" test -x "$liskavor" ||
  ! "${as_other[@]}" test -r ro/LISKAVOR.MLG || "${as_other[@]}" test -w ro; then
  echo "note: skipped the read-only folder: no user here that may run the program but not write the folder"
else
  (cd ro && TMPDIR="$work/rw" "${as_other[@]}" timeout -k 5 60 "$liskavor" -L /PREFIX=../rw/ /NAME=R /STATUS=NEW \
    <../exit.cmd) >ro.txt 2>&1
  expect_code $? 1 "a start in a read-only folder with an old message log"
  expect_text ro.txt "Error opening LISKAVOR.MLG"
  expect_text ro.txt "600:ACCESS NOT ALLOWED"
  expect_text ro.txt "LISKAVOR.MLG cannot be moved to LISKAVOR.MLG.bak: Permission denied"
  expect_no_text ro.txt "FILE ALREADY EXISTS"
  [ "$(cat ro/LISKAVOR.MLG)" = "an old log" ] || fail "the old message log was changed"
fi
chmod 755 ro

e2e_end "pipe input"
