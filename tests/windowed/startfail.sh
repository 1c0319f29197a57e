#!/usr/bin/env bash
# A windowed start that fails says why, on Xvfb, driven by xdotool: one
# message box with the stop icon holds the lines the start issued, stays
# until it is answered, the same lines go to standard error, and the
# program ends with exit 1 once the box is closed. The starts:
#  1. /NAME=NOPE /STATUS=OLD, a model that does not exist: said plainly,
#     without routine names or advice to call for help;
#  2. the same typed into the start-up dialog and taken by its OK: a
#     warning box says so, the dialog stays, nothing is made, and its
#     Cancel ends the program with exit 0;
#  3. a model whose journal cannot be opened (a folder in its place),
#     which is left as it was;
#  4. a blank model name (/NAME= ), which makes no file.
# A screenshot of the first box is left in this test's build folder
# (shots/).
# Usage: startfail.sh LISKAVOR
set -u
liskavor="$1"
if [ -z "${STARTFAIL_INNER:-}" ]; then
  export STARTFAIL_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
windowed_begin

# expect_failure_box WHAT LINE...: the box of the running start (process
# $pid, standard error in err.txt) shows the stop icon and each LINE, still
# after a moment, and its lines are in err.txt; Return over it ends the
# program with exit 1.
expect_failure_box() {
  local what="$1" line x y w h
  shift
  if ! wait_for box_open; then
    fail "$what: no message box"
    show err.txt
    ended || kill "$pid"
    wait "$pid" 2>/dev/null
    return
  fi
  [ "$(box_icon)" = stop ] || fail "$what: the box shows the icon '$(box_icon)', not the stop icon"
  for line in "$@"; do
    box_holds "$line" || { fail "$what: the box lacks '$line'"; box_lines | show /dev/stdin; }
    expect_text err.txt "$line"
  done
  # The box waits for its answer.
  sleep 1
  box_open && ! ended || fail "$what: the box did not stay"
  [ -n "${photo:-}" ] && photograph "$photo"
  read -r x y w h <<<"$(awk -F'\t' '$3 == "messagebox" { print $5, $6, $7, $8; exit }' dump.txt)"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  wait_until 10 keyboard_here
  xdotool key Return
  wait_for ended || { fail "$what: the program goes on after the box"; kill "$pid"; }
  wait "$pid"
  expect_code $? 1 "$what"
}

# 1. A model that does not exist, named on the command line.
rm -f dump.txt
"$liskavor" /PREFIX=./ /NAME=NOPE /STATUS=OLD >out.txt 2>err.txt &
pid=$!
photo=failed_start_box.png expect_failure_box "a missing model" \
  "Model file ./NOPE.MOD does not exist." "Give the name of an existing model, or status New to create it." \
  "Program aborted"
for said in "FILE NOT FOUND" "S/R PCINIT" "RKDBFO" "representative"; do expect_no_text err.txt "$said"; done
[ -e NOPE.MOD ] || [ -e NOPE.JNL ] && fail "a missing model made files"

# 2. The same through the start-up dialog: refused with a warning, the
# dialog stays; its Cancel ends the program as the user asked.
rm -f dump.txt
# listed: the folder's files but the program's message log and this
# script's own.
listed() { ls -A | grep -v -e '^LISKAVOR\.MLG' -e '^dump\.txt' -e '^out\.txt' -e '^err\.txt' -e '^before\.txt' -e '^after\.txt'; }
listed >before.txt
"$liskavor" /PREFIX=./ /NAME=NOPE >out.txt 2>err.txt &
pid=$!
wait_for grep -q 'Cancel' dump.txt 2>/dev/null || { fail "no start-up dialog"; show out.txt; }
fields_in="$(awk -F'\t' '$3 == "window" { w = $4 } { t = $4; gsub(/^ +| +$/, "", t) } t == "Cancel" { print w; exit }' dump.txt)"
wait_for window_placed "$fields_in"
is_on Old || fail "the start-up dialog does not offer Old"
read -r ox oy _ <<<"$(widget 'OK')"
xdotool mousemove "$ox" "$oy" click 1
if wait_for box_open; then
  [ "$(box_icon)" = exclamation ] || fail "the refusal shows the icon '$(box_icon)', not the warning icon"
  box_holds "Model file ./NOPE.MOD does not exist." || { fail "the box says"; box_lines | show /dev/stdin; }
  for said in "FILE NOT FOUND" "S/R PCINIT" "representative" "terminated"; do
    box_holds "$said" && fail "the box says '$said'"
  done
  answer_box || fail "the box stays"
else
  fail "a missing model from the start-up dialog: no message box"
  show err.txt
fi
ended && fail "a missing model from the start-up dialog ended the program"
label_shown Cancel || fail "the start-up dialog is gone after a missing model"
listed >after.txt
diff before.txt after.txt >/dev/null || fail "the refused start made files: $(diff before.txt after.txt | tr '\n' ' ')"
read -r cx cy _ <<<"$(widget 'Cancel')"
xdotool mousemove "$cx" "$cy" click 1
wait_for ended || { fail "Cancel did not end the program"; kill "$pid"; }
wait "$pid"
expect_code $? 0 "Cancel after a missing model"

# 3. A journal that cannot be opened: the model is left as it was.
printf 'EXIT\n' | "$liskavor" -L /PREFIX=./ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "the model"
rm M.JNL
mkdir M.JNL
cp M.MOD M.before
rm -f dump.txt
"$liskavor" /PREFIX=./ /NAME=M /STATUS=OLD >out.txt 2>err.txt &
pid=$!
expect_failure_box "a journal that is a folder" "Cannot open journal file: ./M.JNL with status: Old" \
  "Not a regular file"
cmp -s M.MOD M.before || fail "the model changed"
[ -e M.MOD-rollback ] && fail "a rollback file is left"

# 4. A blank model name on the command line: no hidden model is made.
mkdir blank
rm -f dump.txt
(cd blank && exec "$liskavor" /PREFIX=./ "/NAME= " /STATUS=NEW) >out.txt 2>err.txt &
pid=$!
expect_failure_box "a blank model name" "The model name is missing: type the name of the model file." \
  "Program aborted"
made="$(ls -A blank | grep -vx LISKAVOR.MLG | tr '\n' ' ')"
[ -z "$made" ] || fail "a blank model name made: $made"
e2e_end "failed windowed start"
