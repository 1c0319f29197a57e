#!/usr/bin/env bash
# The program's two file choosers on Xvfb, driven by xdotool, in a folder
# that holds M.MOD, M.JNL, m.jnl, c.cmd, a file without a dot and a
# folder sub:
#  1. the start-up dialog's "..." beside the model name offers "Database
#     files (*.MOD)" once, chosen, listing M.MOD and the folder and no other
#     file; the toolkit's "All Files (*)" lists every file; Escape leaves
#     the dialog's Prefix, Name and Status as they were;
#  2. the tool bar's "@" offers "Journal file (*.JNL)" (chosen) and "All
#     files (*.*)", each once: the first lists M.JNL and m.jnl, the second
#     every file, the one without a dot too; that one, chosen (the arrow
#     keys walk the list to it, the chooser's OK takes it), is read as the
#     command input file it is, and its EXIT ends the session.
# What each chooser lists is read from the widget dump (its "filter" and
# "file" rows). Screenshots of each chooser with its files are left in this
# test's build folder (shots/).
# Usage: choosers.sh LISKAVOR
set -u
liskavor="$1"
if [ -z "${CHOOSERS_INNER:-}" ]; then
  export CHOOSERS_INNER=1
  exec bash "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh" bash "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
source "$here/drive.sh"
windowed_begin

# The files in a folder of their own: the program writes its message log
# and this script its files in the current one.
mkdir f f/sub
printf 'EXIT\n' | "$liskavor" -L /PREFIX=f/ /NAME=M /STATUS=NEW >new.txt 2>&1
expect_code $? 0 "the model"
printf 'EXIT\n' >f/c.cmd
printf 'EXIT\n' >f/m.jnl
printf 'EXIT\n' >f/noext

# The open chooser's entries of its list of filters, "|" after each, the
# chosen one marked "*"; and the names its file list shows, one a line.
chooser_filters() { awk -F'\t' '$3 == "filter" { printf "%s%s|", ($11 == "1" ? "*" : ""), $4 }' dump.txt; }
chooser_files() { awk -F'\t' '$3 == "file" { print $4 }' dump.txt | sort; }
chooser_open() { awk -F'\t' -v t="$1" '$3 == "chooser" && $4 == t { f = 1 } END { exit !f }' dump.txt; }
# Whether the chooser shows FILTERS (as chooser_filters gives them) and
# lists the names NAMES...: only these (besides the parent folder) with
# "only", among others with "also".
chooser_shows() {
  local filters="$1" mode="$2" name
  shift 2
  [ "$(chooser_filters)" = "$filters" ] || return 1
  if [ "$mode" = only ]; then
    [ "$(chooser_files | grep -vx '\.\./')" = "$(printf '%s\n' "$@" | sort)" ]
    return
  fi
  for name in "$@"; do chooser_files | grep -qxF -- "$name" || return 1; done
}
# check_chooser WHAT FILTERS MODE NAMES...: waits for chooser_shows, else
# says what the chooser showed.
check_chooser() {
  local what="$1"
  shift
  wait_until 20 chooser_shows "$@" && return 0
  fail "$what: the chooser shows filters '$(chooser_filters)' and files: $(chooser_files | tr '\n' ' ')"
  return 1
}
# pick_filter DOWN: opens the list of filters and moves DOWN entries on.
pick_filter() {
  local fx fy
  read -r fx fy <<<"$(awk -F'\t' '$3 == "filter" { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' dump.txt)"
  xdotool mousemove "$fx" "$fy" click 1
  wait_until 10 popup_shown || { fail "the list of filters does not open"; return 1; }
  local keys=()
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  xdotool key --delay 300 "${keys[@]}" Return
}

rm -f dump.txt
"$liskavor" /PREFIX=f/ /NAME=M >run.txt 2>&1 &
pid=$!
wait_for grep -q 'Cancel' dump.txt 2>/dev/null || { fail "no start-up dialog"; show run.txt; }
startup="$(awk -F'\t' '$3 == "window" { w = $4 } { t = $4; gsub(/^ +| +$/, "", t) } t == "Cancel" { print w; exit }' dump.txt)"
wait_for window_placed "$startup"
fields_in="$startup"

# 1. The start-up dialog's chooser of the model file.
read -r bx by _ <<<"$(widget '...')"
[ -n "${by:-}" ] || { fail "no '...' beside the model name"; show dump.txt; }
xdotool mousemove "$bx" "$by" click 1
wait_for chooser_any || { fail "no chooser from '...'"; show run.txt; }
check_chooser "the model's chooser" "*Database files (*.MOD)|All Files (*)|Custom Filter|" only M.MOD sub/
photograph startup_chooser_database_files.png
pick_filter 1
check_chooser "the model's chooser, all files" "Database files (*.MOD)|*All Files (*)|Custom Filter|" also \
  M.JNL M.MOD c.cmd m.jnl noext sub/
photograph startup_chooser_all_files.png
close_chooser

# Escape in the chooser leaves the start-up dialog as it was: the model
# f/M, status Old, a moment after the chooser has gone too; it opens.
sleep 1
shows input Prefix "f/" || fail "after Escape in the chooser the Prefix shows '$(value_after input Prefix)'"
shows input Name "M" || fail "after Escape in the chooser the Name shows '$(value_after input Name)'"
is_on Old || fail "after Escape in the chooser the status is not Old"
read -r ox oy _ <<<"$(widget 'OK')"
xdotool mousemove "$ox" "$oy" click 1
# The start-up dialog bears the main window's title: it is gone with its
# Cancel.
cancel_gone() { ! label_shown Cancel; }
wait_for cancel_gone || { fail "OK did not open the model"; show run.txt; }

# 2. The tool bar's chooser of a command input file.
read -r ax ay _ <<<"$(widget 'Read command input file')"
xdotool mousemove "$ax" "$ay" click 1
wait_for chooser_open "Command Input File" || { fail "no chooser from '@'"; show run.txt; }
check_chooser "the command file's chooser" "*Journal file (*.JNL)|All files (*.*)|Custom Filter|" only \
  M.JNL m.jnl sub/
photograph command_file_chooser_journal_files.png
pick_filter 1
check_chooser "the command file's chooser, all files" "Journal file (*.JNL)|*All files (*.*)|Custom Filter|" also \
  M.JNL M.MOD c.cmd m.jnl noext sub/
photograph command_file_chooser_all_files.png
# The file without a dot is the list's last: a click on the first row gives
# the list the keyboard, the arrow keys walk down to it.
read -r lx ly <<<"$(awk -F'\t' '$3 == "file" { print $5 + 20, $6 + 10; exit }' dump.txt)"
xdotool mousemove "$lx" "$ly" click 1
rows="$(chooser_files | wc -l)"
keys=()
for ((i = 1; i < rows; i++)); do keys+=(Down); done
xdotool key --delay 100 "${keys[@]}"
# The chooser's OK (a row of the toolkit's own windows: handle 0).
chooser_ok() {
  awk -F'\t' '$2 == "0" && $3 == "button" { t = $4; gsub(/^ +| +$/, "", t) }
    $2 == "0" && $3 == "button" && t == "OK" { print $5 + int($7 / 2), $6 + int($8 / 2); exit }' dump.txt
}
read -r okx oky <<<"$(chooser_ok)"
sleep 0.5
photograph command_file_chooser_no_dot_chosen.png
xdotool mousemove "$okx" "$oky" click 1
# The file's boxes ("Reading from file: ...") are answered as they come.
answer_boxes "$pid" &
answering=$!
wait_for ended || { fail "the file without a dot, chosen, was not read"; show LISKAVOR.MLG; kill "$pid"; }
wait "$answering"
wait "$pid"
expect_code $? 0 "EXIT read from the file without a dot"
expect_text LISKAVOR.MLG "Reading from file: $work/f/noext"
e2e_end "file choosers"
