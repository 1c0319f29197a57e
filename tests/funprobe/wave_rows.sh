#!/usr/bin/env bash
# CREATE, CHANGE and DELETE WAVE-SPECTRUM in line mode: a series, JONSWAP
# spectra, a user spectrum and a directional one are created, one JONSWAP
# and the directional spectrum changed, one of the series and one JONSWAP
# deleted; the session's journal, replayed on a new model file, leaves the
# same wave-spectrum rows, value for value.
set -u
liskavor="$1"
funprobe="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/liskavor-e2e.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
mkdir tmp
export TMPDIR="$work/tmp"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The wave-spectrum rows of model $1 as the probe lists them.
rows() { "$funprobe" "$1" 2>/dev/null | grep -E '^(FUN|DWC) |^  '; }

printf 'EXIT\n' >exit.cmd
for model in M1 M2; do
  "$liskavor" -L /PREFIX=./ /NAME=$model /STATUS=NEW <exit.cmd >/dev/null 2>&1 || fail "new model $model"
  rm -f $model.JNL
done

cat >session.cmd <<'CMD'
DEFINE FREQUENCY-RANGE 0.05 5.0
CREATE WAVE-SPECTRUM PM ' ' PIERSON-MOSKOWITZ FULL-RANGE 4 15 2
CREATE WAVE-SPECTRUM J1 'jonswap' JONSWAP SINGLE HS-TZ 3 8 3.3 0.07 0.09
CREATE WAVE-SPECTRUM US1 'user' USER-SPECIFIED ( 1.5 1 0.5 1 )
CREATE WAVE-SPECTRUM D1 'directional' 2D-USER-SPECIFIED ( 30 1 2 0 1 2 -90 0.5 1 )
CREATE WAVE-SPECTRUM J2 'second' JONSWAP SINGLE HS-TZ 2 7 3.3 0.07 0.09
CHANGE WAVE-SPECTRUM J1 'changed' JONSWAP HS-TZ 4 9 2.0 0.07 0.09
CHANGE WAVE-SPECTRUM D1 ' ' 2D-USER-SPECIFIED 30
DELETE WAVE-SPECTRUM PM3
DELETE WAVE-SPECTRUM J2
EXIT
CMD
"$liskavor" -L /PREFIX=./ /NAME=M1 /STATUS=OLD <session.cmd >out1.txt 2>&1
rc=$?
[ "$rc" -eq 0 ] || { fail "session: exit code $rc"; sed 's/^/    | /' out1.txt; }
grep -qF 'from PM1 (Tz = 4.0) to PM7 (Tz = 15.0)' out1.txt || fail "no full-range report"
cp M1.JNL recorded.jnl
"$liskavor" -L /PREFIX=./ /NAME=M2 /STATUS=OLD <recorded.jnl >out2.txt 2>&1
rc=$?
[ "$rc" -eq 0 ] || { fail "replay: exit code $rc"; sed 's/^/    | /' out2.txt; }

rows M1 >rows1.txt
rows M2 >rows2.txt
for name in PM1 PM7 J1 US1; do
  grep -q "^FUN $name " rows1.txt || fail "no FUN row $name"
done
grep -q '^DWC D1 ' rows1.txt || fail "no DWC row D1"
grep -q '^  par 2 4 6.0366' rows1.txt || fail "US1 parameters: $(grep -A2 '^FUN US1' rows1.txt)"
# CHANGE recomputed J1 with Hs 4, Tz 9 and gamma 2, and turned D1 by 30
# degrees (30, 0, 270 became 0, 330, 240); DELETE left PM3 and J2 out.
grep -A2 '^FUN J1 ' rows1.txt | grep -q '^  par 201 4 9 [0-9.]* [0-9.]* 2 ' || fail "J1 not changed: $(grep -A2 '^FUN J1' rows1.txt)"
grep -A3 '^DWC D1 ' rows1.txt | grep -q '^  headings 5.759586' || fail "D1 not rotated: $(grep -A3 '^DWC D1' rows1.txt)"
for name in PM3 J2; do
  grep -q "^FUN $name " rows1.txt && fail "$name not deleted"
done
cmp -s rows1.txt rows2.txt || fail "the replay left other rows: $(diff rows1.txt rows2.txt | head -20)"

[ "$failures" -eq 0 ] || exit 1
echo "spectra: all checks passed"
