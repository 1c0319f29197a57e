#!/usr/bin/env bash
# Start-up of the program: the whole output of a new model's start, the
# command line and its messages, the argument file, the banner in the
# message log and the old log kept as ".bak", the start-up item answered
# from the command line and the journal it names, a blank model name
# refused. With no input the read
# loop ends at once: END OF INPUT, exit code 0.
set -u
liskavor="$1"
golden="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/golden"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

# 0. A new model's start, line for line: the banner, the model's creation,
# the two lists whose routines are not built yet (the registry's warning,
# no error), the end of input.
# (In a folder of its own: the later checks count message logs.)
mkdir first && cd first || exit 2
"$liskavor" -L /PREFIX=./ /NAME=M0 /STATUS=NEW </dev/null >new.txt 2>&1
expect_code $? 0 "start of a new model"
expect_golden new.txt "$golden/startup_new_model.txt"
if grep -Ein 'illegal|error' new.txt; then fail "a new model's start shows an error line (above)"; fi
cd "$work" || exit 2

# 1. Echo, an ambiguous name and the error count, line for line. The
# session needs a model file: a new one is made.
"$liskavor" -L /ARGINFO=ALL /PREFIX=abc /STATUS=NEW /P </dev/null >out1.txt 2>&1
expect_code $? 0 "command line with an ambiguous name"
expect_golden out1.txt "$golden/startup_command_line.txt"
# PREFIX given without NAME: the name is the program's.
[ -f abcLISKAVOR.JNL ] || fail "no journal abcLISKAVOR.JNL"
grep -q "^%% Opened   : " abcLISKAVOR.JNL || fail "no journal header"
grep -q "^%% Closed   : " abcLISKAVOR.JNL || fail "no journal trailer"

# 2. The banner is in the message log; a second start keeps the first log.
[ -f LISKAVOR.MLG ] || fail "no LISKAVOR.MLG"
grep -q "L I S K A V O R" LISKAVOR.MLG || fail "no banner in LISKAVOR.MLG"
grep -q "Statistical Post-processor of Wave Responses" LISKAVOR.MLG || fail "no subtitle in the log"
# The interface-file toolkit announces itself once per run.
[ "$(grep -c '^ *Uiftool    version 8.3-07   15-FEB-2011$' LISKAVOR.MLG)" -eq 1 ] ||
  fail "the toolkit's banner is not in LISKAVOR.MLG exactly once"
[ ! -e LISKAVOR.MLG.bak ] || fail "LISKAVOR.MLG.bak after the first start"
echo "marker of the first log" >>LISKAVOR.MLG

# 3. -LINE must stand alone.
"$liskavor" -LINEAR </dev/null >out2.txt 2>&1
expect_line out2.txt "Cmd.Line: -LINE must stand by itself."
expect_line out2.txt "Cmd.Line: 1 error in parsing of command line arguments."
grep -q "marker of the first log" LISKAVOR.MLG.bak || fail "the first log was not kept as LISKAVOR.MLG.bak"
grep -q "marker of the first log" LISKAVOR.MLG && fail "the new log holds the old text"

# 4. The argument file: the program's and the suite's sections apply, other
# sections do not, and the command line wins.
cat >start.arg <<'ARGS'
[OTHER]
/COMPANY-NAME=other
[LISKAVOR]
/PREFIX=fromfile
NAME=MODEL1
[Ulvar]
/STATUS=new
ARGS
"$liskavor" -L /ARGFILE=start.arg /ARGINFO=ALL /PREFIX=cmdline </dev/null >out3.txt 2>&1
expect_line out3.txt "     /PREFIX = cmdline"
expect_line out3.txt "     /NAME = MODEL1"
expect_line out3.txt "     /STATUS = NEW"
expect_no_text out3.txt "     /PREFIX = fromfile"
expect_no_text out3.txt "     /COMPANY-NAME = other"
[ -f cmdlineMODEL1.JNL ] || fail "no journal cmdlineMODEL1.JNL named by the argument file and command line"

# 4b. Status New overwrites the journal and keeps the old one as ".bak".
echo "old journal" >cmdlineMODEL1.JNL
"$liskavor" -L /ARGFILE=start.arg /PREFIX=cmdline </dev/null >out3b.txt 2>&1
grep -q "old journal" cmdlineMODEL1.JNL && fail "status New did not overwrite the journal"
grep -q "old journal" cmdlineMODEL1.JNL.bak || fail "the overwritten journal was not kept as .bak"

# 4c. A command file of one comment line and FORCED-EXIT: the comment is
# journalled, the program says why it stops, exit code 0. The file name
# gets the journal extension, ".JNL" with this program's start-up item.
printf '%% from a command file\n' >cmds.JNL
"$liskavor" -L /PREFIX=cf /NAME=run /STATUS=new /COMMAND-FILE=cmds /FORCED-EXIT=ON </dev/null >out5.txt 2>&1
expect_code $? 0 "command file and forced exit"
expect_line out5.txt "Program exit requested from command line"
expect_line cfrun.JNL "% from a command file"

# 4d. FORCED-EXIT without a command file ends the program at once, exit 0,
# and says that the lines piped in or redirected from a file are not run;
# none of them is journalled, also when the start-up questions were
# answered from the same pipe (the lines after the answers are then held
# in the program's input buffer). Nothing is said when standard input holds
# nothing, or when a command file is what the program was to run.
said="Lines left on standard input are not run: FORCED-EXIT without COMMAND-FILE ends the program at once."
printf '%% typed\nEXIT\n' >stdin.cmd
for how in pipe answered file empty commandfile; do
  case "$how" in
    pipe) cat stdin.cmd | "$liskavor" -L /PREFIX=fx /NAME=$how /STATUS=new /FORCED-EXIT=ON >fx_$how.txt 2>&1 ;;
    answered) { printf 'fx\n%s\nnew\n' $how; cat stdin.cmd; } | "$liskavor" -L /FORCED-EXIT=ON >fx_$how.txt 2>&1 ;;
    file) "$liskavor" -L /PREFIX=fx /NAME=$how /STATUS=new /FORCED-EXIT=ON <stdin.cmd >fx_$how.txt 2>&1 ;;
    empty) "$liskavor" -L /PREFIX=fx /NAME=$how /STATUS=new /FORCED-EXIT=ON </dev/null >fx_$how.txt 2>&1 ;;
    commandfile)
      "$liskavor" -L /PREFIX=fx /NAME=$how /STATUS=new /COMMAND-FILE=cmds /FORCED-EXIT=ON <stdin.cmd >fx_$how.txt 2>&1 ;;
  esac
  expect_code $? 0 "forced exit, standard input $how"
  expect_line fx_$how.txt "Program exit requested from command line"
  if [ "$how" = pipe ] || [ "$how" = answered ] || [ "$how" = file ]; then expect_line fx_$how.txt "$said"; else expect_no_text fx_$how.txt "$said"; fi
  expect_no_text fx$how.JNL "% typed"
done

# 5. A path value reaches the parser whole.
"$liskavor" -L /ARGINFO=ALL "/PREFIX=/home/u/run1/" "/NAME=two words" </dev/null >out4.txt 2>&1
expect_line out4.txt "     /PREFIX = /home/u/run1/"
expect_line out4.txt "     /NAME = two words"
expect_no_text out4.txt "Cmd.Line: 1 error in parsing of command line arguments."

# 6. No model name, answered through a pipe (a name typed as '') or given
# blank on the command line: the start is refused with the reason, exit 1,
# and nothing is made beside the message log (no ".MOD", ".JNL" or lock).
for how in pipe arguments; do
  mkdir "blank_$how" && cd "blank_$how" || exit 2
  if [ "$how" = pipe ]; then
    printf " \n''\nNEW\nEXIT\n" | "$liskavor" -L >out.txt 2>&1
  else
    printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ "/NAME= " /STATUS=NEW >out.txt 2>&1
  fi
  expect_code $? 1 "a blank model name by $how"
  expect_text out.txt "The model name is missing: type the name of the model file."
  made="$(ls -A | grep -vx -e out.txt -e LISKAVOR.MLG | tr '\n' ' ')"
  [ -z "$made" ] || fail "a blank model name by $how made: $made"
  cd "$work" || exit 2
done

# 7. A model in a folder that is not there, or that the user may not
# write (the session's lock, rollback and journal files go beside the
# model): the start is refused naming the folder, exit 1, nothing made.
printf 'EXIT\n' >exit.cmd
for status in NEW OLD; do
  "$liskavor" -L /PREFIX=./nodir/ /NAME=X /STATUS=$status <exit.cmd >nodir.txt 2>&1
  expect_code $? 1 "a $status model in a folder that does not exist"
  expect_text nodir.txt "The folder ./nodir does not exist."
  expect_no_text nodir.txt "cannot be locked"
  [ ! -e nodir ] || fail "a $status start made the folder nodir"
done
expect_text nodir.txt "Model file ./nodir/X.MOD cannot be opened:"
mkdir ro rw
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ro/ /NAME=X /STATUS=NEW >/dev/null 2>&1 || fail "a model in ro"
rm -f ro/X.JNL
other_user ro rw
chmod 555 ro
if ! "${as_other[@]}" true 2>/dev/null || ! "${as_other[@]}" test -x "$liskavor" || "${as_other[@]}" test -w ro; then
  echo "note: skipped the read-only folder: no user here that may run the program but not write the folder"
else
  before="$(ls -A ro; cksum <ro/X.MOD)"
  for status in NEW OLD; do
    (cd rw && TMPDIR="$work/rw" "${as_other[@]}" timeout -k 5 60 "$liskavor" -L /PREFIX=../ro/ /NAME=X /STATUS=$status \
      <../exit.cmd) >ro.txt 2>&1
    expect_code $? 1 "a $status model in a folder that may not be written"
    expect_text ro.txt "The folder ../ro cannot be written."
    expect_no_text ro.txt "cannot be locked"
    [ "$(ls -A ro; cksum <ro/X.MOD)" = "$before" ] || fail "a $status start changed the read-only folder"
  done
  expect_text ro.txt "Model file ../ro/X.MOD cannot be opened:"
  expect_text ro.txt "A session writes its lock, rollback and journal files beside the model."
fi
chmod 755 ro

e2e_end "start-up"
