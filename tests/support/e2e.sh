# Shell library of the end-to-end scripts (tests/e2e/*.sh, tests/lineprobe/*.sh).
# Source it, then call e2e_begin; every check counts its failures and
# e2e_end reports them and sets the exit code.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
#   e2e_begin            # a scratch folder of its own, $work, made current
#   ...
#   e2e_end "start-up"   # "start-up: all checks passed", or the failures

failures=0

# A scratch folder that is removed at exit, with its own TMPDIR for the
# program's scratch files.
e2e_begin() {
  work="$(mktemp -d "${TMPDIR:-/tmp}/liskavor-e2e.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  cd "$work" || exit 2
  mkdir -p tmp
  export TMPDIR="$work/tmp"
}

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Shows FILE indented, after a failure.
show() { sed 's/^/    | /' "$1"; }

# expect_line FILE TEXT: TEXT is one whole line of FILE.
expect_line() { grep -qxF -- "$2" "$1" || { fail "missing line '$2' in $1"; show "$1"; }; }
# expect_text FILE TEXT: TEXT is part of a line of FILE.
expect_text() { grep -qF -- "$2" "$1" || { fail "missing '$2' in $1"; show "$1"; }; }
# expect_no_text FILE TEXT: TEXT is nowhere in FILE.
expect_no_text() { ! grep -qF -- "$2" "$1" || { fail "unexpected '$2' in $1"; show "$1"; }; }
# expect_code ACTUAL EXPECTED WHAT
expect_code() { [ "$1" -eq "$2" ] || fail "$3: exit code $1, expected $2"; }

# late_write TEXT >&FD: writes TEXT to a pipe whose reader may already have
# ended (a session that stopped at an interrupt). A closed pipe ends only
# this write, in a subshell of its own, never the script.
late_write() { (printf '%s' "$1") 2>/dev/null || true; }

# The command lines of a journal: everything but its "%%" lines.
journal_body() { grep -v '^%%' "$1"; }

# mask: standard input with the facts of the run and of the host replaced by
# fixed words, so that a whole output can be compared with a golden file:
# the scratch folder, the host facts of the start-up banner (computer,
# operating system, processor, installation, user) and the host's name,
# dates and times.
mask() {
  local host
  host="$(uname -n)"
  sed -E \
    -e "s#${work:-/nonexistent}#<WORK>#g" \
    -e 's/(Computer +: ).*$/\1<HOST>/' \
    -e 's/(Operating system : ).*$/\1<SYSTEM>/' \
    -e 's/(CPU id +: ).*$/\1<HOST>/' \
    -e 's/(Installation +: ).*$/\1<HOST>/' \
    -e 's/(User id +: )[^ ]*( +|$)/\1<USER>  /' \
    -e "s/\\b$(literal "$host")\\b/<HOST>/g" \
    -e 's/[0-9]{1,2}-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-[0-9]{2,4}/<DATE>/g' \
    -e 's#[0-9]{4}-[0-9]{2}-[0-9]{2}#<DATE>#g' \
    -e 's#[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}#<DATE>#g' \
    -e 's/[0-9]{1,2}:[0-9]{2}(:[0-9]{2}(\.[0-9]+)?)?/<TIME>/g'
}

# A text as a sed pattern that matches it literally.
literal() { printf '%s' "$1" | sed 's/[][\\.*^$/+?(){}|]/\\&/g'; }

# expect_golden FILE GOLDEN: FILE, masked, is GOLDEN line for line; any
# other line fails. With LISKAVOR_UPDATE_GOLDEN=1 the golden file is
# rewritten instead (read the difference before committing it).
expect_golden() {
  mask <"$1" >"$1.masked"
  if [ "${LISKAVOR_UPDATE_GOLDEN:-0}" = 1 ]; then
    cp "$1.masked" "$2"
    return
  fi
  if ! diff -u "$2" "$1.masked" >"$1.diff"; then
    fail "$1 differs from $(basename "$2") (- golden, + this run):"
    show "$1.diff"
  fi
}

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; 1 when it never did.
wait_for() {
  local limit=$(($1 * 10))
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# prompts FILE: how many times the line-mode session whose output goes to
# FILE has asked for a command. Its prompt "# " stands at the start of a
# line, or after the one before it when a command printed nothing.
prompts() { grep -oE '^(# )+' "$1" 2>/dev/null | tr -cd '#' | wc -c; }
prompted() { [ "$(prompts "$1")" -ge "$2" ]; }
# wait_prompt SECONDS FILE N: waits until that session asks for its Nth
# command. It has then done everything before it and waits for input: the
# start-up's last write (after its "Current Graphics Device" line) for
# N = 1, every command's commit, journal line and rollback file's removal
# after that. 1 when it did not come in time.
wait_prompt() { wait_for "$1" prompted "$2" "$3"; }

# other_user DIR...: root writes any folder, so a check of a folder that
# may not be written runs its program as another user. As root: the array
# as_other runs a command as user nobody, who is given DIR... and may reach
# $work; otherwise as_other is empty and the program runs as this user.
other_user() {
  as_other=()
  [ "$(id -u)" -eq 0 ] || return 0
  as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown -R 65534:65534 "$@"
  chmod o+x "$work"
}

# The prints that tell two models apart: every object of the model by the
# overview, and the data set with its body and wave directions.
replay_prints=("DATA-SET" "OVERVIEW ALL")

# model_prints PREFIX NAME FILE [PRINT ...]: the prints of model NAME in
# folder PREFIX to the list file FILE.LIS (dates masked in FILE.masked).
model_prints() {
  local prefix="$1" name="$2" file="$3"
  shift 3
  {
    echo "SET PRINT FILE '' $file"
    echo "SET PRINT DESTINATION FILE"
    for p in "$@"; do echo "PRINT $p"; done
    echo "EXIT"
  } >"$file.cmd"
  "$liskavor" -L /PREFIX="$prefix" /NAME="$name" /STATUS=OLD <"$file.cmd" >"$file.txt" 2>&1 ||
    fail "prints of $prefix$name: exit code $?"
  mask <"$file.LIS" | grep -v '^ *Model file' >"$file.masked" 2>/dev/null
}

# expect_replay NAME [PRINT ...]: the journal NAME.JNL, replayed in line
# mode into a new model of the same name under replay/, is taken whole, and
# the new model prints as NAME does (by default the prints of
# replay_prints). Call it last: the prints add to the journal and to the
# models' print settings.
expect_replay() {
  local name="$1"
  shift
  local prints=("$@")
  [ ${#prints[@]} -gt 0 ] || prints=("${replay_prints[@]}")
  [ -n "$(journal_body "$name.JNL")" ] || { fail "$name.JNL: nothing to replay"; return; }
  mkdir -p replay
  cp "$name.JNL" "replay/$name.replayed"
  "$liskavor" -L /PREFIX=./replay/ /NAME="$name" /STATUS=NEW <"replay/$name.replayed" >"replay/$name.out" 2>&1
  local rc=$?
  if [ "$rc" -ne 0 ]; then
    fail "replay of $name.JNL: exit code $rc"
    show "replay/$name.out"
    return
  fi
  model_prints ./ "$name" "${name}_original" "${prints[@]}"
  model_prints ./replay/ "$name" "${name}_replayed" "${prints[@]}"
  [ -s "${name}_original.masked" ] || fail "$name: no prints"
  if ! diff -u "${name}_original.masked" "${name}_replayed.masked" >"$name.replay.diff"; then
    fail "the replay of $name.JNL prints differently (- original, + replay):"
    show "$name.replay.diff"
  fi
}

# e2e_end NAME: the verdict and the exit code.
e2e_end() {
  if [ "$failures" -ne 0 ]; then
    echo "$1: $failures failure(s)"
    exit 1
  fi
  echo "$1: all checks passed"
  exit 0
}
