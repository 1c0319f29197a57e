#!/usr/bin/env bash
# A FIFO, a directory or a device at the name of a file that a start or a
# recovery reads and that must be a regular file: the rollback file and the
# journal. The open must not wait for a FIFO's other end: the session ends
# at once with exit 1 and a message naming the file, and the odd file is
# left as it was. A refused rollback file or journal stops the start before
# the model file changes by a byte. The message log, made anew, keeps a FIFO
# in its place as its predecessor. (Command files and the argument file,
# which may be a FIFO or a device: tests/e2e/pipeinput.sh.)
set -u
liskavor="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

printf 'EXIT\n' >exit.cmd
"$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW <exit.cmd >new.txt 2>&1 || { fail "new model"; show new.txt; }
rm -f M.JNL M.JNL.bak

# make_odd KIND NAME: a FIFO, a directory or a link to a device at NAME.
make_odd() {
  case "$1" in
    fifo) mkfifo "$2" ;;
    dir) mkdir "$2" ;;
    device) ln -s /dev/full "$2" ;;
  esac
}
# still_odd KIND NAME: NAME is still what make_odd made.
still_odd() {
  case "$1" in
    fifo) [ -p "$2" ] ;;
    dir) [ -d "$2" ] ;;
    device) [ -L "$2" ] && [ -c "$2" ] ;;
  esac
}

# A hang is cut off by the timeout (exit 124) and fails the case.
while IFS='|' read -r name kind argument model message; do
  make_odd "$kind" "$name"
  before="$(cksum <M.MOD)"
  # shellcheck disable=SC2086
  timeout -k 5 60 "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD $argument <exit.cmd >odd.txt 2>&1
  expect_code $? 1 "a start with a $kind at $name"
  expect_text odd.txt "$message"
  if [ "$model" = unchanged ]; then
    [ "$(cksum <M.MOD)" = "$before" ] || fail "a start with a $kind at $name changed the model file"
  fi
  [ ! -f M.JNL ] || [ -z "$(journal_body M.JNL)" ] || fail "a start with a $kind at $name journalled commands"
  still_odd "$kind" "$name" || fail "the $kind at $name was moved or replaced"
  rm -rf "$name" M.JNL
done <<'CASES'
M.MOD-rollback|fifo||unchanged|The file ./M.MOD-rollback is not a rollback file of this program:
M.MOD-rollback|dir||unchanged|The file ./M.MOD-rollback is not a rollback file of this program:
M.JNL|fifo||unchanged|Cannot open journal file: ./M.JNL with status: Old
M.JNL|dir||unchanged|Cannot open journal file: ./M.JNL with status: Old
M.JNL|device||unchanged|Cannot open journal file: ./M.JNL with status: Old
CASES
# The refused rollback file says that nothing was changed.
mkfifo M.MOD-rollback
timeout -k 5 60 "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <exit.cmd >odd.txt 2>&1
expect_text odd.txt "Neither file has been changed, and the model file is not opened."
rm -f M.MOD-rollback M.JNL

# The message log is made anew, never read: a FIFO in its place is kept as
# its predecessor, as any old log is, and the session runs.
rm -f LISKAVOR.MLG LISKAVOR.MLG.bak
mkfifo LISKAVOR.MLG
timeout -k 5 60 "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=OLD <exit.cmd >odd.txt 2>&1
expect_code $? 0 "a start with a FIFO at the message log's name"
[ -p LISKAVOR.MLG.bak ] && [ -f LISKAVOR.MLG ] || fail "the FIFO at LISKAVOR.MLG was not kept as LISKAVOR.MLG.bak"
rm -f LISKAVOR.MLG.bak M.JNL

e2e_end "odd files"
