#!/usr/bin/env bash
# The README from its set-up on, run as the README gives it, on a machine
# whose PATH holds no python3 until run.sh installs it.
#
# Everything runs in a copy of the source folder's top level (its entries
# linked) whose run.sh is the real one, building nothing: cmake is a
# stand-in on PATH and build-release/liskavor starts the program under test.
# Its package installer is a stand-in too: it notes the packages asked for
# and installs python3 when asked, which until then is hidden on PATH by a
# command that is not found. The set-up's ./run.sh runs first (no display,
# no arguments: a line-mode session on DEMO); the first session's python3
# then runs only if run.sh asked for it.
#
# Two parts of README.md are taken, each from its fenced blocks between
# marker lines: the first session (<!-- first-session --> to
# <!-- first-session end -->) and the next steps (<!-- next-steps --> to
# <!-- next-steps end -->). A block marked sh holds shell lines, a block
# without a language holds the lines typed at the prompt of the program
# that the last line of the shell block before it starts, and a block
# marked text shows lines of a file or of the screen named in the line
# just above it ("`NAME` holds:" or "the screen shows:", in either case),
# which must stand there in the same order. The shell lines of each part
# run in one shell, with each program's input as the README gives it; the
# next steps go on in the folder and with the shell variables the first
# session left.
# Every line must succeed (every session ends with exit 0). After the first
# session, the files the README names are where it says (model, journal,
# message log and its .bak, list file, a one-page plot file; no lock,
# rollback or plot note file left), and the journal replayed into a new
# model makes the same list file and plot file again (the first ones kept
# as .bak) and a model that prints the same. After the next steps, the
# comma-separated file is there. A text shown that the program did not
# write fails, with the lines the program wrote in its place, so that the
# README's figures can be brought up to date from them.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin
source_root="$(cd "$here/../.." && pwd)"

# The copy of the top level, with the stand-ins.
mkdir src src/tools src/build-release hide bin || exit 2
for entry in "$source_root"/* "$source_root"/.[!.]*; do
  [ -e "$entry" ] || continue
  name="$(basename "$entry")"
  case "$name" in
    tools | build-release) ;;
    *) ln -s "$entry" "src/$name" ;;
  esac
done
for entry in "$source_root"/tools/*; do
  [ "$(basename "$entry")" = install-packages.sh ] || ln -s "$entry" "src/tools/$(basename "$entry")"
done
printf '#!/usr/bin/env bash\nprintf "%%s\\n" "$@" >>%q\nfor p in "$@"; do [ "$p" != python3 ] || rm -f %q; done\n' \
  "$work/installed.txt" "$work/hide/python3" >src/tools/install-packages.sh
printf '#!/bin/sh\nexec %q "$@"\n' "$liskavor" >src/build-release/liskavor
: >src/build-release/build.ninja
printf '#!/bin/sh\nexit 0\n' >bin/cmake
printf '#!/bin/sh\necho "python3: command not found" >&2\nexit 127\n' >hide/python3
chmod +x src/tools/install-packages.sh src/build-release/liskavor bin/cmake hide/python3
session_path="$work/hide:$work/bin:$PATH"

# A part of the README as a script, with a line before each program given
# typed lines ("### step N"), and the texts the README shows, one file
# each (what shows them, the step before them, their lines). The first
# part ends by writing the folder and the variables its shell lines set
# into state.sh, which the second part begins with.
part() {
  python3 - "$source_root/README.md" "$@" <<'PY'
import os, re, shlex, sys

readme, marker, script, shown_dir, role, state = sys.argv[1:]
lines = open(readme, encoding="utf-8").read().split("\n")
try:
    begin = lines.index(f"<!-- {marker} -->")
    end = lines.index(f"<!-- {marker} end -->", begin)
except ValueError:
    sys.exit(f"README.md has no <!-- {marker} --> ... <!-- {marker} end --> section")

blocks = []  # (language, lines, the paragraph before the block)
i = begin + 1
paragraph = []  # the last paragraph of prose read
blank = True
while i < end:
    m = re.match(r"^```(\w*)$", lines[i])
    if not m:
        if lines[i].strip():
            paragraph = ([] if blank else paragraph) + [lines[i].strip()]
        blank = not lines[i].strip()
        i += 1
        continue
    j = i + 1
    while j < end and lines[j] != "```":
        j += 1
    if j >= end:
        sys.exit(f"README.md line {i + 1}: a fenced block without its end")
    blocks.append((m.group(1), lines[i + 1:j], " ".join(paragraph)))
    paragraph = []
    i = j + 1

out = ["set -u", 'fail_line() { echo "README line failed with exit code $1: $2"; exit 1; }']
if role == "next":
    out.append(f"source {shlex.quote(state)} || exit 1")
os.makedirs(shown_dir, exist_ok=True)
steps = shown = 0
variables = []
for k, (language, body, prose) in enumerate(blocks):
    if language == "sh":
        follows = blocks[k + 1] if k + 1 < len(blocks) else None
        typed = follows is not None and follows[0] == ""
        for n, line in enumerate(body):
            if not line.strip():
                continue
            m = re.match(r"^([A-Za-z_][A-Za-z_0-9]*)=", line)
            if m and m.group(1) not in variables:
                variables.append(m.group(1))
            if n == len(body) - 1 and typed:
                steps += 1
                out.append(f"echo '### step {steps}'")
                out.append(f"{line} <<'README_TYPED' || fail_line $? {shlex.quote(line)}")
                out.extend(follows[1])
                out.append("README_TYPED")
            else:
                out.append(f"{line} || fail_line $? {shlex.quote(line)}")
    elif language == "text":
        # What the README says a file or the screen shows.
        m = re.search(r"`([^`]+)` holds:$", prose)
        where = m.group(1) if m else ("screen" if prose.lower().endswith("the screen shows:") else None)
        if where is None:
            sys.exit(f"README.md: a text block after '{prose}' names no file and not the screen")
        # The screen is the output of the program started last.
        shown += 1
        open(os.path.join(shown_dir, f"{shown:02d}"), "w").write(f"{where}\n{steps}\n" + "\n".join(body) + "\n")
    elif language != "":
        sys.exit(f"README.md: a fenced block of language '{language}' in the part {marker}")
if steps == 0:
    sys.exit(f"README.md: the part {marker} starts no program with typed commands")
if role == "first":
    saved = " ".join(variables)
    out.append(f"{{ printf 'cd %q\\n' \"$PWD\"; {'declare -p ' + saved + ';' if saved else ''} }} >{shlex.quote(state)}")
open(script, "w").write("\n".join(out) + "\n")
PY
}

# check_shown DIR OUTPUT: each text of DIR is a run of lines of its file,
# or of the screen output of the program started last before it (in
# OUTPUT); when it is not, the program's own lines are shown where most of
# the README's stand as given.
check_shown() {
  local dir="$1" output="$2" text where step file
  for text in "$dir"/[0-9]*; do
    [ -f "$text" ] || continue
    case "$text" in *.*) continue ;; esac
    where="$(sed -n 1p "$text")"
    step="$(sed -n 2p "$text")"
    tail -n +3 "$text" >"$text.lines"
    file="$folder/$where"
    if [ "$where" = screen ]; then
      file="$text.screen"
      awk -v begin="### step $step" -v end="### step $((step + 1))" \
        '$0 == end { on = 0 } on { print } $0 == begin { on = 1 }' "$output" >"$file"
    fi
    python3 - "$file" "$text.lines" "$text.held" <<'PY' ||
import sys
try:
    held = open(sys.argv[1], errors="replace").read().split("\n")
except OSError:
    held = []
want = open(sys.argv[2]).read().rstrip("\n").split("\n")
if any(held[k:k + len(want)] == want for k in range(len(held))):
    sys.exit(0)
# The program's lines where most of the README's lines stand as given.
best, at = 0, None
for k in range(len(held)):
    same = sum(1 for i, w in enumerate(want) if w.strip() and k + i < len(held) and held[k + i] == w)
    if same > best:
        best, at = same, k
if at is not None:
    open(sys.argv[3], "w").write("\n".join(held[at:at + len(want)]) + "\n")
sys.exit(1)
PY
    {
      fail "the README shows lines that $where does not hold:"
      show "$text.lines"
      if [ -s "$text.held" ]; then
        echo "  $where holds there:"
        show "$text.held"
      fi
    }
  done
  ls "$dir"/[0-9]* >/dev/null 2>&1 || fail "the README shows no print in $dir"
}

part first-session session.sh shown first "$work/state.sh" ||
  { fail "the README's first session cannot be read"; e2e_end "readme"; }
part next-steps next.sh shown-next next "$work/state.sh" ||
  { fail "the README's next steps cannot be read"; e2e_end "readme"; }

# The set-up's ./run.sh, then the first session.
cd src || exit 2
(
  export PATH="$session_path"
  echo "### set-up"
  env -u DISPLAY ./run.sh </dev/null
  echo "### set-up ended with exit code $?"
  bash "$work/session.sh"
) </dev/null >"$work/session.out" 2>&1
code=$?
cd "$work" || exit 2
grep -qx "### set-up ended with exit code 0" session.out || { fail "the set-up's ./run.sh failed"; show session.out; }
grep -qx python3 installed.txt 2>/dev/null || fail "./run.sh does not install python3 (it installs: $(tr '\n' ' ' <installed.txt 2>/dev/null))"
expect_code "$code" 0 "the README's first session"
[ "$code" -eq 0 ] || show session.out

# The session's folder: where the README's lines put the model.
folder="$(dirname "$(find "$work" -name SHIP.MOD -not -path '*/src/*' | head -1)")"
[ -f "$folder/SHIP.MOD" ] || { fail "no model SHIP.MOD made"; e2e_end "readme"; }

check_shown shown session.out

# The files where the README says they go.
for file in SHIP.MOD SHIP.JNL LISKAVOR.MLG LISKAVOR.MLG.bak first.LIS first.PS COPY.MOD COPY.JNL \
  first.LIS.bak first.PS.bak; do
  [ -f "$folder/$file" ] || fail "no $file in the session's folder"
done
for file in SHIP.MOD.lock SHIP.MOD-rollback SHIP.MOD-plot COPY.MOD.lock COPY.MOD-rollback COPY.MOD-plot; do
  [ ! -e "$folder/$file" ] || fail "$file left after the sessions ended"
done
pages() { gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$1" 2>&1 | grep -c '^%%BoundingBox:'; }
for plot in first.PS first.PS.bak; do
  [ "$(pages "$folder/$plot")" -eq 1 ] || fail "$plot has not one page"
done
expect_text "$folder/SHIP.JNL" "FILE READ WAMIT-RESULTS"
[ "$(grep -c '^%% Opened' "$folder/SHIP.JNL")" -eq 2 ] || { fail "SHIP.JNL does not hold two sessions"; show "$folder/SHIP.JNL"; }

# The journal's replay made the list file and the plot file again, alike
# but for their dates, and a model that prints as the first one does.
mask_dates() { sed -E -e 's/^%%CreationDate:.*$/%%CreationDate: <DATE>/' "$1" | mask; }
for file in first.LIS first.PS; do
  mask_dates "$folder/$file.bak" >"$file.first"
  mask_dates "$folder/$file" >"$file.replayed"
  diff -u "$file.first" "$file.replayed" >"$file.diff" ||
    { fail "the replay wrote $file differently (- first session, + replay):"; show "$file.diff"; }
done
# The models are printed from copies, so that the next steps find the
# folder as the first session left it.
mkdir check && cp "$folder"/SHIP.MOD "$folder"/SHIP.JNL "$folder"/COPY.MOD "$folder"/COPY.JNL check/ || exit 2
cd check || exit 2
model_prints ./ SHIP ship "${replay_prints[@]}" "SHORT-TERM-RESPONSE *"
model_prints ./ COPY copy "${replay_prints[@]}" "SHORT-TERM-RESPONSE *"
[ -s ship.masked ] || fail "SHIP prints nothing"
diff -u ship.masked copy.masked >"$work/replay.diff" ||
  { fail "the replayed model COPY prints differently (- SHIP, + COPY):"; show "$work/replay.diff"; }
cd "$work" || exit 2

# The next steps, from where the first session ended.
[ "$code" -eq 0 ] || e2e_end "readme"
PATH="$session_path" bash next.sh </dev/null >next.out 2>&1
code=$?
expect_code "$code" 0 "the README's next steps"
[ "$code" -eq 0 ] || show next.out
check_shown shown-next next.out
[ -s "$folder/next.csv" ] || fail "no comma-separated file next.csv in the session's folder"
for file in SHIP.MOD.lock SHIP.MOD-rollback SHIP.MOD-plot; do
  [ ! -e "$folder/$file" ] || fail "$file left after the next steps"
done
e2e_end "readme"
