#!/usr/bin/env bash
# The start-up dialog on Xvfb, driven by xdotool, with what the user typed
# into it: Prefix f/, Name MINE and Status New.
#  1. "..." beside the name, then the chooser's Cancel button, and again
#     with Escape: the dialog keeps the Prefix, the Name and the Status.
#  2. OK with the Name emptied, and with blanks only: refused with a box
#     that says the model name is missing; the dialog stays and no file is
#     made (no ".MOD", ".JNL" or lock), in the folder or in f/.
#  3. The name typed again and OK: the session starts on the new model
#     f/MINE and File > Exit ends it.
#  4. A new user in an empty folder, no arguments: OK on the dialog's
#     defaults (LISKAVOR, Old) is refused with a warning box that says the
#     model file does not exist, in plain words; the dialog stays and
#     nothing is made; New and OK then start the session on LISKAVOR.
# Screenshots of the dialog after the cancelled chooser and of the box
# after OK with the empty name are left in this test's build folder
# (shots/).
# Usage: startup.sh LISKAVOR
set -u
liskavor="$1"
if [ -z "${STARTUP_INNER:-}" ]; then
  export STARTUP_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
windowed_begin
mkdir f

rm -f dump.txt
"$liskavor" /PREFIX=./ /NAME=M >run.txt 2>&1 &
pid=$!
wait_for grep -q 'Cancel' dump.txt 2>/dev/null || { fail "no start-up dialog"; show run.txt; }
fields_in="$(awk -F'\t' '$3 == "window" { w = $4 } { t = $4; gsub(/^ +| +$/, "", t) } t == "Cancel" { print w; exit }' dump.txt)"
wait_for window_placed "$fields_in"

fill "Prefix" "f/"
fill "Name" "MINE"
read -r nx ny _ <<<"$(widget 'New')"
xdotool mousemove "$nx" "$ny" click 1
wait_until 10 is_on New || fail "New not chosen"

# 1. The chooser cancelled, by its button and by Escape: a moment after it
# has gone the dialog still holds what was typed.
for how in cancel_chooser close_chooser; do
  read -r bx by _ <<<"$(widget '...')"
  [ -n "${by:-}" ] || { fail "no '...' beside the model name"; show dump.txt; break; }
  xdotool mousemove "$bx" "$by" click 1
  wait_for chooser_any || { fail "no chooser from '...'"; show run.txt; break; }
  $how
  sleep 1
  shows input Prefix "f/" || fail "$how: the Prefix shows '$(value_after input Prefix)'"
  shows input Name "MINE" || fail "$how: the Name shows '$(value_after input Name)'"
  is_on New || fail "$how: the status is no longer New"
  [ "$how" = cancel_chooser ] && photograph startup_after_cancelled_chooser.png
done

# 2. OK without a model name: a box says so and nothing is made.
ls -A . f >tmp/before.txt
# refused_ok WHAT: OK is refused with the box, which Return answers; the
# dialog stays and the folders hold what they held.
refused_ok() {
  local x y
  read -r x y _ <<<"$(widget 'OK')"
  xdotool mousemove "$x" "$y" click 1
  if ! wait_for box_open; then
    fail "$1: no message box"
    show run.txt
    return
  fi
  box_holds "The model name is missing" || { fail "$1: the box says"; box_lines | show /dev/stdin; }
  [ -n "${photo:-}" ] && photograph "$photo"
  answer_box || fail "$1: the box stays"
  ended && fail "$1: the program ended"
  label_shown Cancel || fail "$1: the start-up dialog is gone"
  ls -A . f >tmp/after.txt
  cmp -s tmp/before.txt tmp/after.txt || { fail "$1: files were made"; diff tmp/before.txt tmp/after.txt | show /dev/stdin; }
}
fill "Name" ""
photo=startup_empty_name_refused.png refused_ok "an empty name"
fill "Name" "   "
refused_ok "a blank name"

# 3. With a name the same dialog starts the session.
fill "Name" "MINE"
read -r ox oy _ <<<"$(widget 'OK')"
xdotool mousemove "$ox" "$oy" click 1
cancel_gone() { ! label_shown Cancel; }
wait_for cancel_gone || { fail "OK did not start the session"; show run.txt; }
main_window_ready || fail "no main window"
file_exit
[ -f f/MINE.MOD ] || fail "no model f/MINE.MOD"
for name in .MOD .JNL .MOD.lock f/.MOD f/.JNL f/.MOD.lock; do
  [ -e "$name" ] && fail "$name was made"
done

# 4. A new user's first start: the defaults name a model that is not there.
mkdir newuser
rm -f dump.txt
(cd newuser && exec "$liskavor") >run.txt 2>&1 &
pid=$!
wait_for grep -q 'Cancel' dump.txt 2>/dev/null || { fail "no start-up dialog for a new user"; show run.txt; }
fields_in="$(awk -F'\t' '$3 == "window" { w = $4 } { t = $4; gsub(/^ +| +$/, "", t) } t == "Cancel" { print w; exit }' dump.txt)"
wait_for window_placed "$fields_in"
shows input Name "LISKAVOR" || fail "the new user's dialog offers the name '$(value_after input Name)'"
is_on Old || fail "the new user's dialog does not offer Old"
read -r ox oy _ <<<"$(widget 'OK')"
xdotool mousemove "$ox" "$oy" click 1
if wait_for box_open; then
  box_holds "Model file LISKAVOR.MOD does not exist." || { fail "the new user's box says"; box_lines | show /dev/stdin; }
  box_holds "Give the name of an existing model, or status New to create it." || fail "the box gives no way on"
  for said in "S/R PCINIT" "RKDBFO" "representative" "terminated"; do box_holds "$said" && fail "the box says '$said'"; done
  photograph startup_missing_model_refused.png
  answer_box || fail "the new user's box stays"
else
  fail "the new user's OK: no message box"
  show run.txt
fi
ended && fail "the new user's first OK ended the program"
label_shown Cancel || fail "the start-up dialog is gone after the new user's OK"
for name in LISKAVOR.MOD LISKAVOR.JNL LISKAVOR.MOD.lock LISKAVOR.MOD-rollback; do
  [ -e "newuser/$name" ] && fail "the refused start made $name"
done
read -r nx ny _ <<<"$(widget 'New')"
xdotool mousemove "$nx" "$ny" click 1
wait_until 10 is_on New || fail "New not chosen"
read -r ox oy _ <<<"$(widget 'OK')"
xdotool mousemove "$ox" "$oy" click 1
wait_for cancel_gone || { fail "New and OK did not start the new user's session"; show run.txt; }
main_window_ready || fail "no main window for the new user"
file_exit
[ -f newuser/LISKAVOR.MOD ] || fail "no model LISKAVOR.MOD"
e2e_end "start-up dialog"
