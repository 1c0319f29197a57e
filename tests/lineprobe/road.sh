#!/usr/bin/env bash
# The road of line-mode commands with the test menu: a command file runs and
# its journal holds the completed commands; replaying the journal gives the
# same journal and the same callbacks; a refused value in a command file ends
# the run with exit code 1 and is not journalled; abbreviations and
# wildcards reach the same callbacks as full words; EXIT answers only in
# full; at a terminal a refused value may be typed again.
set -u
probe="$1"
menu="$2/test.mnu"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_begin

body() { journal_body "$1"; }
run() {  # run PREFIX COMMAND-FILE: the probe with the test menu, a new journal
  rm -f trace.txt
  "$probe" -L /MENUFILE="$menu" /PREFIX="$1" /NAME=j /STATUS=new /COMMAND-FILE="$2" /FORCED-EXIT=ON \
    </dev/null >"$1out.txt" 2>&1
}

# 1. A command file, then its journal replayed.
cat >cmds.txt <<'CMDS'
define wave-spectrum HS1 2.5 4 jonswap 'a comment'
DEF W-SP hs2 1.5 : PIERSON-MOSKOWITZ 'it''s fine'
D W-ST S1 on
print print-file
% a comment line
D W-SP h3 0.5 ;
CMDS
run r1_ cmds.txt
rc=$?
[ "$rc" -eq 0 ] || fail "command file: exit code $rc, expected 0"
mv trace.txt trace1.txt
cat >expected.jnl <<'JNL'
define wave-spectrum HS1 2.5 4 jonswap 'a comment'
DEF W-SP hs2 1.5 3 PIERSON-MOSKOWITZ 'it''s fine'
D W-ST S1 ON
print print-file
% a comment line
D W-SP h3 0.5 3 JONSWAP none
JNL
diff <(body r1_j.jnl) expected.jnl >/dev/null || { fail "journal of the command file"; diff <(body r1_j.jnl) expected.jnl; }
head -2 r1_j.jnl | tail -1 | grep -q '^%% Opened   : ' || fail "journal header"
tail -2 r1_j.jnl | head -1 | grep -q '^%% Closed   : ' || fail "journal trailer"
expect_line trace1.txt "TSTACC(Def+WSP+Acc) name=[hs2] hs=[1.5] count=[3] kind=[Pierson Moskowitz] comment=[it's fine]"
expect_line trace1.txt "TSTNEXT(Next+Step)"
expect_line trace1.txt "TSTEXIT(Exit+Acc)"

run r2_ r1_j.jnl
rc=$?
[ "$rc" -eq 0 ] || fail "replay: exit code $rc, expected 0"
diff <(body r1_j.jnl) <(body r2_j.jnl) >/dev/null || fail "the replayed journal differs"
diff trace1.txt trace.txt >/dev/null || { fail "the replay called other callbacks"; diff trace1.txt trace.txt; }

# 2. A refused value ends the command file run with code 1; nothing of the
# refused command is journalled, and nothing after it runs.
printf 'D W-SP ok1 1 ;\nD W-SP bad1 99 ;\nD W-SP never 2 ;\n' >bad.txt
run r3_ bad.txt
rc=$?
[ "$rc" -eq 1 ] || fail "refused value: exit code $rc, expected 1"
expect_line r3_out.txt "Height: 99 is too large. It must be >= 0.0 and <= 20.0."
expect_line r3_out.txt " *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *"
[ "$(body r3_j.jnl)" = "D W-SP ok1 1 3 JONSWAP none" ] || fail "journal after a refusal: $(body r3_j.jnl)"
grep -q never trace.txt && fail "a line after the refusal ran"

# A callback that refuses stops the file and is not journalled.
printf 'D W-SP BAD 1 ;\nD W-SP after 2 ;\n' >cb.txt
run r4_ cb.txt
rc=$?
[ "$rc" -eq 1 ] || fail "refused callback: exit code $rc, expected 1"
[ -z "$(body r4_j.jnl)" ] || fail "journal after a refused callback: $(body r4_j.jnl)"
grep -q after trace.txt && fail "a line after the refused callback ran"

# 3. Abbreviations and wildcards reach the same callbacks as full words.
printf 'DEFINE WAVE-SPECTRUM a 1 ;\nd w-sp a 1 ;\nD &AVE-SP* a 1 ;\nDe W*-SPECT* a 1 ;\n' >ab.txt
run r5_ ab.txt
rc=$?
[ "$rc" -eq 0 ] || fail "abbreviations: exit code $rc, expected 0"
[ "$(grep -c '^TSTACC(Def+WSP+Acc) name=\[a\] hs=\[1.0\]' trace.txt)" -eq 4 ] || fail "abbreviated commands: $(cat trace.txt)"
printf 'D W-S a 1 ;\n' >amb.txt
run r6_ amb.txt
expect_line r6_out.txt "Ambiguous input: W-S"
printf 'EXI\n' >exi.txt
run r7_ exi.txt
rc=$?
expect_line r7_out.txt "Input: EXI does not match alternative list"
[ "$rc" -eq 1 ] || fail "EXI: exit code $rc, expected 1"

# 4. At a terminal a refused value is reported and typed again; EXIT ends
# the session with code 0. Each line is typed once the program waits at the
# prompt that line answers.
if ! command -v tmux >/dev/null; then
  fail "tmux is missing (a test package): the terminal session cannot run"
else
  sock="$work/tmux.sock"
  tmux -S "$sock" new-session -d -s probe -x 150 -y 40 \
    "cd '$work' && '$probe' -L /MENUFILE='$menu' /PREFIX=t_ /NAME=j /STATUS=new; echo \$? >rc.txt"
  # The last line shown, without trailing blanks: the prompt when the
  # program waits for input.
  last_line() { tmux -S "$sock" capture-pane -p -t probe 2>/dev/null | grep -v '^$' | tail -1; }
  at_prompt() { [ "$(last_line)" = "$1" ]; }
  # line typed | the prompt it is typed at
  steps=(
    'D W-SP t1 99|#'
    '5 \;|Height?'
    'D W-SP t2 1|#'
    '..|Count? /3/'
    'EXIT|#'
  )
  for step in "${steps[@]}"; do
    line="${step%|*}"
    prompt="${step##*|}"
    if ! wait_for 20 at_prompt "$prompt"; then
      fail "terminal session: no prompt '$prompt' before '$line'; the screen ends with '$(last_line)'"
      break
    fi
    tmux -S "$sock" send-keys -t probe -l "$line"
    tmux -S "$sock" send-keys -t probe Enter
  done
  wait_for 20 test -s rc.txt || fail "terminal session: the program did not end"
  tmux -S "$sock" kill-server 2>/dev/null
  [ "$(cat rc.txt 2>/dev/null)" = "0" ] || fail "terminal session: exit code '$(cat rc.txt 2>/dev/null)', expected 0"
  [ "$(body t_j.jnl)" = "D W-SP t1 5 3 JONSWAP none" ] || fail "terminal journal: $(body t_j.jnl)"
fi

e2e_end "line-mode road"
