#!/usr/bin/env bash
# A session under hostile but ordinary conditions: closed standard streams,
# a second session on the same model, a full disk (a file-size limit),
# signals, command files that open themselves, lines too long or holding a
# NUL byte, refused words in a dialog and over-long names. Each case ends
# with a clear message and the right exit code, and leaves the model whole.
set -u
liskavor="$1"
# A preloaded library that fails the writes to one named file (see
# tests/support/failwrite.cpp).
failwrite="${2:-}"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

printf 'EXIT\n' >exit.cmd
# A session that ended early must fail a check, not kill the script.
trap '' PIPE

# new_model NAME: a fresh model file NAME.MOD without its journal.
new_model() {
  "$liskavor" -L /PREFIX=./ /NAME="$1" /STATUS=NEW <"$work/exit.cmd" >/dev/null 2>&1 || fail "new model $1"
  rm -f "$1.JNL"
}

# header_ok FILE: the model header's check word and open/close counts agree.
header_ok() {
  python3 - "$1" <<'PY'
import struct, sys
w = struct.unpack('<6i', open(sys.argv[1], 'rb').read(24))
sys.exit(0 if w[0] == -13579 and w[4] == w[5] >= 1 else 1)
PY
}

# reopens_clean NAME: an OLD session on NAME.MOD ends with EXIT, exit 0,
# and does not find the file left unclosed.
reopens_clean() {
  "$liskavor" -L /PREFIX=./ /NAME="$1" /STATUS=OLD <"$work/exit.cmd" >reopen.txt 2>&1
  expect_code $? 0 "reopen of $1"
  expect_no_text reopen.txt "NOT BEEN CLOSED"
  rm -f "$1.JNL"
}

# A session on model $1 that reads its input from a fifo, held open on fd
# 3 (start_held NAME STATUS OUT; the pid is in $held). It returns once the
# session asks for its first command, its start-up written whole: the
# start writes the model's directories after it names the graphics device.
start_held() {
  rm -f in.fifo
  mkfifo in.fifo
  "$liskavor" -L /PREFIX=./ /NAME="$1" /STATUS="$2" <in.fifo >"$3" 2>&1 &
  held=$!
  exec 3>in.fifo
  wait_prompt 60 "$3" 1 || fail "the held session on $1 did not start"
}
end_held() {
  exec 3>&-
  wait "$held"
}

# 1. Closed standard streams: no file the session opens becomes its
# standard output or input. A model made and reopened with stdout and
# stderr closed is whole and its log is not written over; with stdin closed
# the session reads no input, not one of its own files.
"$liskavor" -L /PREFIX=./ /NAME=S1 /STATUS=NEW <"$work/exit.cmd" >&- 2>&-
expect_code $? 0 "a new model with stdout and stderr closed"
header_ok S1.MOD || fail "S1.MOD made with stdout and stderr closed is damaged"
rm -f S1.JNL
"$liskavor" -L /PREFIX=./ /NAME=S1 /STATUS=OLD <"$work/exit.cmd" >&- 2>&-
expect_code $? 0 "an old model with stdout and stderr closed"
# The screen's text did not go into the message log over its own lines.
expect_line LISKAVOR.MLG "      Your Current Body/Data Set is COMMON"
expect_line LISKAVOR.MLG "      Current Graphics Device : WINDOWS"
rm -f S1.JNL
reopens_clean S1
"$liskavor" -L /PREFIX=./ /NAME=S1 /STATUS=OLD <&- >out1.txt 2>&1
expect_code $? 0 "a session with stdin closed"
expect_text out1.txt "END OF INPUT"
[ -z "$(journal_body S1.JNL)" ] || { fail "a session with stdin closed journalled commands"; show S1.JNL; }
rm -f S1.JNL
reopens_clean S1

# 2. One writer per model: while a session holds L1, a second one, OLD or
# NEW, is refused and touches nothing; the held session's work stands.
mkdir lock && cd lock || exit 2
new_model L1
start_held L1 OLD held.txt
printf 'DEFINE FREQUENCY-RANGE 0.2 1.5\n' >&3
# The command is done, its rollback file removed, when the next prompt comes.
wait_prompt 60 held.txt 2 || fail "the held session did not take its DEFINE"
grep -q '^DEFINE FREQUENCY-RANGE' L1.JNL || fail "the held session did not journal its DEFINE"
files() { cksum <L1.MOD; cksum <L1.JNL; cksum <LISKAVOR.MLG.bak; ls; }
before="$(files)"
for status in OLD NEW; do
  "$liskavor" -L /PREFIX=./ /NAME=L1 /STATUS=$status <"$work/exit.cmd" >"$work/second.txt" 2>&1
  expect_code $? 1 "a second $status session on a model in use"
  expect_text "$work/second.txt" "Model file ./L1.MOD is in use by another session."
  ls LISKAVOR-*.MLG >/dev/null 2>&1 || fail "a second $status session has no message log of its own"
  rm -f LISKAVOR-*.MLG
  [ "$(files)" = "$before" ] || fail "a second $status session changed the held session's files: $(diff <(echo "$before") <(files))"
done
# Another name of the same file is the same model: a symbolic and a hard
# link to it are refused as in use too, OLD or NEW, and change nothing.
ln -s L1.MOD LS.MOD
ln L1.MOD LH.MOD
before="$(files)"
for alias in LS LH; do
  for status in OLD NEW; do
    "$liskavor" -L /PREFIX=./ /NAME=$alias /STATUS=$status <"$work/exit.cmd" >"$work/alias.txt" 2>&1
    expect_code $? 1 "a $status session on $alias, another name of a model in use"
    expect_text "$work/alias.txt" "Model file ./$alias.MOD is in use by another session."
    rm -f LISKAVOR-*.MLG "$alias.MOD.lock"
    [ "$(files)" = "$before" ] || fail "a $status session on $alias changed the held session's files"
  done
done
rm -f LS.MOD LH.MOD
before="$(files)"
# The refused session logged under a name of its own and said which.
expect_text "$work/second.txt" "The message log LISKAVOR.MLG is in use by another session; this session logs to LISKAVOR-"
grep -q "Current Graphics Device" LISKAVOR.MLG || fail "the held session's log was replaced"
printf 'EXIT\n' >&3
end_held
expect_code $? 0 "the held session"
# The lock goes with the session, also with a killed one.
[ ! -e L1.MOD.lock ] || fail "L1.MOD.lock left after EXIT"
start_held L1 OLD held2.txt
kill -9 "$held"
wait "$held" 2>/dev/null
exec 3>&-
"$liskavor" -L /PREFIX=./ /NAME=L1 /STATUS=OLD <"$work/exit.cmd" >after.txt 2>&1
expect_code $? 0 "a session after one was killed"
printf 'DEFINE FREQUENCY-RANGE ?\n\n\nEXIT\n' >range.cmd
"$liskavor" -L /PREFIX=./ /NAME=L1 /STATUS=OLD <range.cmd >range.txt 2>&1
expect_text range.txt "Lower Frequency? /0.2/"
# A file of the user's at a lock's name, or a symbolic link there, serves
# as the lock but is neither written (a NEW start notes its names in its
# own lock file) nor removed; the link's target keeps its text.
printf 'the user notes\n' >U1.MOD.lock
printf 'the target text\n' >target.txt
ln -s target.txt U2.MOD.lock
for name in U1 U2; do
  "$liskavor" -L /PREFIX=./ /NAME=$name /STATUS=NEW <"$work/exit.cmd" >"$name.txt" 2>&1
  expect_code $? 0 "a NEW session with a file of the user's at $name.MOD.lock"
done
[ "$(cat U1.MOD.lock 2>/dev/null)" = "the user notes" ] || fail "the user's file at U1.MOD.lock was changed"
[ -L U2.MOD.lock ] || fail "the symbolic link at U2.MOD.lock was removed"
[ "$(cat target.txt)" = "the target text" ] || fail "the target of U2.MOD.lock was changed"
cd "$work" || exit 2

# 4. Failed writes are failures. Under a file-size limit just below a
# model's size a new model is refused with exit 1 and leaves no model,
# half-built or whole, behind; an old one is refused before its first
# command is taken, and stays whole. Each names the file by its path and
# the system's reason, and gives no advice to call for help.
mkdir full && cd full || exit 2
new_model F2
limit=$(($(stat -c %s F2.MOD) / 1024 - 40))
(ulimit -f $limit && "$liskavor" -L /PREFIX=./ /NAME=F1 /STATUS=NEW <"$work/exit.cmd" >new.txt 2>&1)
expect_code $? 1 "a new model under a file-size limit"
# The model is built under a name of its own beside its name.
grep -qE 'The model file \./F1\.MOD\.new-[A-Za-z0-9]{6} could not be brought up to date on disk\.' new.txt ||
  fail "the model being built is not named in new.txt"
expect_line new.txt "      %RK--------INFO:  Failed to ALLOCATE DISC SPACE for DATABASE file"
grep -qxE ' {24}\./F1\.MOD\.new-[A-Za-z0-9]{6}' new.txt || fail "the file being built is not named by RK"
expect_line new.txt "                        File too large"
expect_no_text new.txt "contact your ULVAR representative"
for f in F1.MOD F1.MOD.new*; do [ ! -e "$f" ] || fail "$f left by a failed creation"; done
(ulimit -f $limit && printf 'DEFINE FREQUENCY-RANGE 0.2 1.5\nEXIT\n' |
  "$liskavor" -L /PREFIX=./ /NAME=F2 /STATUS=OLD >old.txt 2>&1)
expect_code $? 1 "an old model under a file-size limit"
expect_text old.txt "could not be brought up to date on disk."
expect_text old.txt "File too large"
expect_no_text old.txt "contact your ULVAR representative"
expect_no_text F2.JNL "DEFINE"
rm -f F2.JNL
"$liskavor" -L /PREFIX=./ /NAME=F2 /STATUS=OLD <"$work/exit.cmd" >reopen.txt 2>&1
expect_code $? 0 "reopen of a model refused under a file-size limit"
rm -f F2.JNL
# A journal on a full disk ends the session with exit 1. (The preloaded
# library fails its writes; a device in its place, /dev/full say, is not
# opened at all: tests/e2e/oddfiles.sh.)
if [ -n "$failwrite" ] && [ -f "$failwrite" ]; then
  FAILWRITE_NAME=F2.JNL LD_PRELOAD="$failwrite" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$liskavor" -L /PREFIX=./ /NAME=F2 /STATUS=OLD <"$work/exit.cmd" >jnl.txt 2>&1
  expect_code $? 1 "an OLD session whose journal cannot be written"
  expect_text jnl.txt "Cannot write the journal file ./F2.JNL: No space left on device"
  rm -f F2.JNL
fi

# The disk fills in mid-session (the preloaded library fails every write to
# one file while full.flag exists). A command whose model pages cannot be
# written is refused: piped input ends with exit 1 as a write failure, the
# command is not journalled, and the model reopens. The session is held on
# a fifo so that the disk fills after its start.
if [ -n "$failwrite" ] && [ -f "$failwrite" ]; then
  full_while_flagged() {
    FAILWRITE_NAME="$1" FAILWRITE_WHEN="$PWD/full.flag" LD_PRELOAD="$failwrite" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" start_held "$4" OLD "$2"
    touch full.flag
    printf '%s\nEXIT\n' "$3" >&3
    end_held
  }
  python3 "$(dirname "${BASH_SOURCE[0]}")/fileread/g1_uif.py" G1.UIF || fail "cannot write the FILE READ fixture"
  new_model F3
  # The model: DEFINE changes pages that are written after the command.
  full_while_flagged F3.MOD model.txt 'DEFINE FREQUENCY-RANGE 0.3 1.7' F3
  expect_code $? 1 "a command whose model pages cannot be written"
  rm -f full.flag
  expect_text model.txt "The model file was not brought up to date: the command is refused."
  expect_text model.txt "WRITE FAILURE -- FORCED EXIT OF PROGRAM"
  expect_no_text F3.JNL "DEFINE"
  # Its close could not be written either: the close names the file and
  # the reason, and says what it leaves for the next open.
  expect_line model.txt "      %RK--------INFO:  Failed to CLOSE DATABASE file"
  expect_line model.txt "                        ./F3.MOD"
  expect_line model.txt "                        No space left on device"
  expect_text model.txt "The rollback file ./F3.MOD-rollback is left beside the model file:"
  rm -f F3.JNL
  printf 'DEFINE FREQUENCY-RANGE ?\n\n\nEXIT\n' >range.cmd
  "$liskavor" -L /PREFIX=./ /NAME=F3 /STATUS=OLD <range.cmd >range.txt 2>&1
  expect_code $? 0 "reopen of a model whose command could not be written"
  # The reopen completes the close from the rollback file: the model was
  # not closed, but it is not said to be incomplete.
  expect_text range.txt "The previous session ended without closing it."
  expect_text range.txt "No. times opened =      2 and closed =      1"
  expect_no_text range.txt "may be incorrect or incomplete"
  expect_text range.txt "Lower Frequency? /0.1/"
  rm -f F3.JNL
  # A close whose rollback file cannot be written leaves nothing of itself
  # in the model, which the close says; the next open finds it not closed.
  new_model F5
  full_while_flagged F5.MOD-rollback close.txt '' F5
  expect_code $? 1 "a close whose rollback file cannot be written"
  rm -f full.flag
  expect_text close.txt "The write to ./F5.MOD-rollback failed: No space left on device."
  expect_text close.txt "The model file is not closed: it keeps every command that the journal"
  "$liskavor" -L /PREFIX=./ /NAME=F5 /STATUS=OLD <"$work/exit.cmd" >close2.txt 2>&1
  expect_code $? 0 "reopen of a model whose close could not be written"
  expect_text close2.txt "NOT BEEN CLOSED"
  rm -f F5.JNL
  # The message log: FILE READ reports its progress there. The log is a
  # copy of the screen: what it misses is shown there, which says so once,
  # and the read is taken and journalled as if the log had not failed.
  new_model F4
  full_while_flagged LISKAVOR.MLG log.txt "FILE READ UIF-FORMATTED '' G1" F4
  expect_code $? 0 "a command whose messages cannot be logged"
  rm -f full.flag
  expect_text log.txt "Cannot write the message log LISKAVOR.MLG:"
  expect_text log.txt "Cannot write the message log LISKAVOR.MLG: No space left on device"
  expect_text log.txt "Transfer of body data completed"
  expect_no_text log.txt "refused"
  [ "$(grep -c "Cannot write the message log" log.txt)" -eq 1 ] || fail "the log's failure is not said once"
  expect_text F4.JNL "FILE READ UIF-FORMATTED"
  expect_text LISKAVOR.MLG "Current Graphics Device"
  expect_no_text LISKAVOR.MLG "Transfer of body data completed"
  rm -f F4.JNL
  reopens_clean F4
  # A log that cannot be written from the start: the session starts and
  # ends as it would have.
  printf 'DEFINE FREQUENCY-RANGE 0.3 1.7\nEXIT\n' | FAILWRITE_NAME=LISKAVOR.MLG LD_PRELOAD="$failwrite" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$liskavor" -L /PREFIX=./ /NAME=F4 /STATUS=OLD >start.txt 2>&1
  expect_code $? 0 "a session whose message log cannot be written"
  expect_text start.txt "Cannot write the message log LISKAVOR.MLG:"
  expect_text F4.JNL "DEFINE FREQUENCY-RANGE"
  rm -f F4.JNL
  reopens_clean F4
  # The scratch files of the interface-file toolkit, in TMPDIR: a session
  # cannot start without room for them, and a FILE READ of a formatted file
  # copies it into one. Each names the scratch file, the system's reason
  # and the folder; nothing blames the input or asks to call for help.
  FAILWRITE_NAME='*SCR[0-9]*' LD_PRELOAD="$failwrite" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$liskavor" -L /PREFIX=./ /NAME=F4 /STATUS=OLD <"$work/exit.cmd" >scratch.txt 2>&1
  expect_code $? 1 "a session without room for its scratch files"
  expect_text scratch.txt "S/R PCINIT, Call to UIFTOL"
  expect_text scratch.txt "SCR0010 could not be written:"
  expect_line scratch.txt "      No space left on device"
  expect_line scratch.txt "      Scratch files are written in $TMPDIR:"
  expect_no_text scratch.txt "contact your ULVAR representative"
  rm -f F4.JNL
  printf "FILE READ UIF-FORMATTED '' G1\nEXIT\n" | FAILWRITE_NAME='*UIN' LD_PRELOAD="$failwrite" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$liskavor" -L /PREFIX=./ /NAME=F4 /STATUS=OLD >uin.txt 2>&1
  expect_code $? 1 "a FILE READ without room for its scratch file"
  expect_text uin.txt "UIN could not be written:"
  expect_line uin.txt "      Scratch files are written in $TMPDIR:"
  expect_text uin.txt "a write of a scratch file failed."
  expect_text uin.txt "WRITE FAILURE -- FORCED EXIT OF PROGRAM"
  expect_no_text uin.txt "Cannot open scratch uin file"
  expect_no_text uin.txt "Input file error"
  expect_no_text F4.JNL "FILE READ"
  rm -f F4.JNL
  reopens_clean F4
else
  fail "no library to fail writes with (second argument)"
fi
cd "$work" || exit 2

# 5. Durability: a command is journalled only after the model file holding
# its result was forced to disk, so that a power loss, not only a killed
# process, keeps every journalled command. (Traced with strace where the
# system lets it trace.)
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  new_model D1
  printf 'DEFINE FREQUENCY-RANGE 0.2 1.5\nEXIT\n' >one.cmd
  strace -f -e trace=openat,pwrite64,write,fdatasync -o trace.txt \
    "$liskavor" -L /PREFIX=./ /NAME=D1 /STATUS=OLD <one.cmd >/dev/null 2>&1
  # The model's last event before the journal line is a sync, after writes.
  awk '/openat\(.*D1\.MOD"/ { split($0, r, "= "); model = r[2] + 0 }
       model && ($0 ~ "pwrite64\\(" model "," ) { last = "write"; wrote = 1 }
       model && ($0 ~ "fdatasync\\(" model "\\)") { last = "sync" }
       /write\(.*"DEFINE FREQUENCY-RANGE/ { verdict = (wrote && last == "sync") ? "ok" : "unsynced" }
       END { print verdict }' trace.txt >verdict.txt
  [ "$(cat verdict.txt)" = ok ] || { fail "the journal line was written before the model was on disk: $(cat verdict.txt)"; grep -E 'D1|DEFINE|fdatasync|pwrite64' trace.txt | tail -20; }
  rm -f D1.JNL
else
  echo "note: strace cannot trace here; the order of sync and journal is not checked"
fi

# 8. Signals. Ctrl-C while piped input is awaited stops its reading: the
# line that arrives next is not run, and the session ends with exit 1 (at a
# terminal the user goes on: tests/e2e/interrupt.sh); SIGTERM and SIGHUP
# close the model and the journal properly and end with exit 1.
new_model G1
start_held G1 OLD sigint.txt
kill -INT "$held"
sleep 0.3
printf 'DEFINE FREQUENCY-RANGE 0.3 1.7\nEXIT\n' >&3
end_held
expect_code $? 1 "a session after Ctrl-C"
expect_text sigint.txt "Interrupt: the rest of the command input is not run."
expect_no_text G1.JNL "DEFINE FREQUENCY-RANGE"
rm -f G1.JNL
for signal in TERM HUP; do
  start_held G1 OLD sig$signal.txt
  kill -$signal "$held"
  end_held
  expect_code $? 1 "a session ended by SIG$signal"
  expect_text sig$signal.txt "Session ended by signal"
  grep -q '^%% Closed' G1.JNL || fail "no journal trailer after SIG$signal"
  rm -f G1.JNL
  reopens_clean G1
done
# With a plot file open the session ends it as EXIT does, before the
# model's close: the file gets the same end, and neither a rollback file
# nor the note of plot files left open stays behind for the next open.
drawing="CREATE SN-CURVE T1 USER 'default tail' 3 100 7 DEFAULT-TAIL
SET PLOT FORMAT POSTSCRIPT
SET PLOT FILE '' pl
SET DISPLAY DESTINATION FILE
DISPLAY SN-CURVE ( T1 )"
# The plot file with its dates and times masked.
masked_plot() { sed -E 's/[0-9]{1,2}-[A-Za-z]{3}-[0-9]{2,4}/<DATE>/g; s/[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?/<TIME>/g; s/[A-Z][a-z]{2} [A-Z][a-z]{2} +[0-9]+ /<DATE> /g' "$1"; }
rm -f pl.PS pl.PS.bak
new_model PE
printf '%s\nEXIT\n' "$drawing" | "$liskavor" -L /PREFIX=./ /NAME=PE /STATUS=OLD >plotexit.txt 2>&1
expect_code $? 0 "a drawing ended by EXIT"
masked_plot pl.PS >exit.PS
rm -f pl.PS PE.MOD PE.JNL
for signal in TERM HUP; do
  new_model P$signal
  start_held P$signal OLD plot$signal.txt
  printf '%s\n' "$drawing" >&3
  wait_prompt 60 plot$signal.txt 6 || fail "the held session did not draw before SIG$signal"
  kill -$signal "$held"
  end_held
  expect_code $? 1 "a session with a plot file open ended by SIG$signal"
  expect_text plot$signal.txt "Session ended by signal"
  for left in P$signal.MOD-rollback P$signal.MOD-plot; do
    [ -e "$left" ] && fail "SIG$signal with a plot file open leaves $left"
  done
  masked_plot pl.PS >sig.PS
  cmp -s exit.PS sig.PS || { fail "SIG$signal leaves pl.PS other than EXIT does"; diff exit.PS sig.PS | show /dev/stdin; }
  reopens_clean P$signal
  expect_no_text reopen.txt "pl.PS"
  rm -f pl.PS pl.PS.bak P$signal.MOD
done
# Ctrl-C in a command file run with FORCED-EXIT skips the rest of it, also
# of the files that read it, and the session ends with exit 1: a script
# must not believe that every command ran. (The file interrupts itself
# through a "!" line that signals the program.)
printf '! kill -INT $PPID\nDEFINE FREQUENCY-RANGE 0.3 1.7\n' >int.cmd
printf '@int.cmd\nDEFINE FREQUENCY-RANGE 0.4 1.8\n' >outer.cmd
for file in int.cmd outer.cmd; do
  "$liskavor" -L /PREFIX=./ /NAME=G1 /STATUS=OLD /COMMAND-FILE=$file /FORCED-EXIT=ON </dev/null >int.txt 2>&1
  expect_code $? 1 "a command file $file interrupted by Ctrl-C"
  expect_no_text G1.JNL "DEFINE FREQUENCY-RANGE"
  rm -f G1.JNL
done
# At a terminal the user who pressed Ctrl-C goes on, and EXIT ends well.
python3 - "$liskavor" <<'PY'
import os, pty, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "-L", "/PREFIX=./", "/NAME=G1", "/STATUS=OLD"])
os.write(fd, b"@int.cmd\nEXIT\n")
end = time.time() + 120
while time.time() < end:
    try:
        if not os.read(fd, 65536):
            break
    except OSError:
        break
_, status = os.waitpid(pid, 0)
sys.exit(os.waitstatus_to_exitcode(status))
PY
expect_code $? 0 "a session at a terminal after Ctrl-C in a command file"
expect_no_text G1.JNL "DEFINE FREQUENCY-RANGE"
rm -f G1.JNL

# 7. Command files: one that runs itself, and a chain deeper than 20, are
# refused with a message and exit 1.
printf '@self.cmd\nEXIT\n' >self.cmd
for k in $(seq 1 25); do printf '@chain%d.cmd\n' $((k + 1)) >chain$k.cmd; done
printf 'EXIT\n' >chain26.cmd
while IFS='|' read -r file message; do
  "$liskavor" -L /PREFIX=./ /NAME=G1 /STATUS=OLD /COMMAND-FILE="$file" </dev/null >cmd.txt 2>&1
  expect_code $? 1 "command file $file"
  expect_text cmd.txt "$message"
  rm -f G1.JNL
done <<'CASES'
self.cmd|It is not possible to read recursively from the same file.
chain1.cmd|Command input files can be nested 20 deep at most.
CASES
reopens_clean G1

# 3, 6. Lines that cannot be read as typed, refused words inside a dialog
# and calculator errors end piped input with exit 1; nothing of them, nor
# what follows, is journalled.
long="DEFINE FREQUENCY-RANGE 0.2 $(printf '%*s' 990 '')1.5"
while IFS='|' read -r input message; do
  printf '%b\nEXIT\n' "$input" | "$liskavor" -L /PREFIX=./ /NAME=G1 /STATUS=OLD >line.txt 2>&1
  expect_code $? 1 "input '$input'"
  expect_text line.txt "$message"
  expect_no_text G1.JNL "DEFINE"
  rm -f G1.JNL
done <<CASES
$long|Input line longer than 999 characters refused.
DEFINE CONSTANTS GRAVITY 9.\\00007|Input line holding a NUL character refused.
DEFINE CONSTANTS GRAVITI 9.7|INPUT FILE ERROR
DEFINE CONSTANTS ?\\nDEFINE CONSTANTS GRAVITY 9.7|INPUT FILE ERROR
\$ 1 +* 2 \$\\nDEFINE FREQUENCY-RANGE 0.2 1.5|INPUT FILE ERROR
CASES
reopens_clean G1

# 9. Names: a prefix of up to 80 characters is taken, a longer one is
# refused naming the limit; an option after "/NAME=" is not its value.
dir70="$work/$(printf 'd%.0s' $(seq 1 $((69 - ${#work}))))"
mkdir -p "$dir70"
"$liskavor" -L /PREFIX="$dir70/" /NAME=P1 /STATUS=NEW <"$work/exit.cmd" >prefix.txt 2>&1
expect_code $? 0 "a prefix of 70 characters"
[ -f "$dir70/P1.MOD" ] || fail "no model under a prefix of 70 characters"
dir90="$work/$(printf 'e%.0s' $(seq 1 $((89 - ${#work}))))"
mkdir -p "$dir90"
"$liskavor" -L /PREFIX="$dir90/" /NAME=P1 /STATUS=NEW <"$work/exit.cmd" >prefix2.txt 2>&1
expect_code $? 1 "a prefix of 90 characters"
expect_text prefix2.txt "is longer than 80 characters."
for f in "$dir90"/P1.MOD*; do [ ! -e "$f" ] || fail "a refused prefix made $f"; done
# A TMPDIR that makes the scratch-name prefix (the folder, "/", the user
# name and four digits) 80 characters long is used; one character more and
# /tmp is used instead, with a message. The session starts either way.
user="$(id -un 2>/dev/null)"
user="${user:-TMP}"
for length in 80 81; do
  scratch="$work/$(printf 's%.0s' $(seq 1 $((length - 6 - ${#user} - ${#work}))))"
  mkdir -p "$scratch"
  TMPDIR="$scratch" "$liskavor" -L /PREFIX=./ /NAME=G1 /STATUS=OLD <"$work/exit.cmd" >tmpdir.txt 2>&1
  expect_code $? 0 "a scratch-name prefix of $length characters"
  if [ "$length" -le 80 ]; then
    expect_no_text tmpdir.txt "TMPDIR is too long"
  else
    expect_text tmpdir.txt "TMPDIR is too long for scratch file names: /tmp is used instead."
  fi
  rm -f G1.JNL
done
"$liskavor" -L /PREFIX=./ /NAME= /STATUS=NEW <"$work/exit.cmd" >name.txt 2>&1
expect_text name.txt "Missing value after /NAME="
[ ! -e "'/STATUS=NEW'.MOD" ] && [ ! -e "/STATUS=NEW.MOD" ] || fail "/STATUS=NEW taken as the name"

e2e_end "robust"
