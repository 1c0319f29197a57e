#!/usr/bin/env bash
# Commands from a command file with FORCED-EXIT: one that is refused (PLOT
# before anything was displayed) is not journalled and ends the session
# with code 1; one whose routine and worker are installed is journalled and
# the forced exit ends with code 0; piped input behaves the same. The whole menu is walked in-process
# by the application's menu-walk test; this checks the program's own exit.
set -u
liskavor="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

# command | expected exit code | journalled (1) or not (0) | text expected in the output
cases=(
  "PLOT|1|0|No display has been performed"
  "CREATE SPEED-REDUCTION-CURVE SPD1 'curve' ( 1 0.1 2 0.2 )|0|1|Program exit requested from command line"
  "DEFINE FREQUENCY-RANGE 0.2 1.5|0|1|Program exit requested from command line"
)
n=0
for entry in "${cases[@]}"; do
  IFS='|' read -r command code journalled text <<<"$entry"
  n=$((n + 1))
  printf '%s\n' "$command" >walk$n.cmd
  "$liskavor" -L /PREFIX=./ /NAME=W$n /STATUS=NEW /COMMAND-FILE=walk$n.cmd /FORCED-EXIT=ON </dev/null >out$n.txt 2>&1
  expect_code $? "$code" "$command"
  expect_text out$n.txt "$text"
  lines=$(grep -v '^%%' W$n.JNL 2>/dev/null | grep -c "^${command%% *} ")
  if [ "$journalled" -eq 1 ]; then
    [ "$lines" -eq 1 ] || fail "$command: not journalled"
  else
    [ "$lines" -eq 0 ] || fail "$command: refused but journalled"
  fi
  grep -q "Your LISKAVOR session is terminated" LISKAVOR.MLG || fail "$command: session not terminated"
done
# Piped input is read like a command file: a refused command ends the
# session with code 1 and the rest of the input is not run.
printf 'PLOT\nDEFINE FREQUENCY-RANGE 0.2 1.5\nEXIT\n' |
  "$liskavor" -L /PREFIX=./ /NAME=P1 /STATUS=NEW >pipe.txt 2>&1
expect_code $? 1 "piped refusal"
expect_text pipe.txt "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM"
if grep -q '^DEFINE' P1.JNL 2>/dev/null; then fail "piped refusal: input after the refusal was run"; fi

[ -z "$(ls -A tmp)" ] || fail "scratch files left: $(ls -A tmp)"

e2e_end "menuwalk"
