#!/usr/bin/env bash
# The README's first session, run as the README gives it. Its fenced blocks
# between the lines <!-- first-session --> and <!-- first-session end -->
# are taken from README.md: a block marked sh holds shell lines, a block
# without a language holds the lines typed at the prompt of the program
# that the last line of the shell block before it starts, and a block
# marked text shows lines of a file or of the screen named in the line
# just above it ("`NAME` holds:" or "the screen shows:"), which must stand
# there in the same order. The shell lines run in one shell, in a copy of
# the source folder's top level (its entries linked) whose run.sh starts
# the program under test instead of building one, with each program's
# input as the README gives it.
# Every line must succeed (every session ends with exit 0); the files
# the README names are where it says (model, journal, message log and its
# .bak, list file, a one-page plot file; no lock, rollback or plot note file left);
# the journal replayed into a new model makes the same list file and plot
# file again (the first ones kept as .bak) and a model that prints the same.
# A README whose session no longer runs fails here.
set -u
liskavor="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/e2e.sh"
e2e_begin
source_root="$(cd "$here/../.." && pwd)"

# The copy of the top level: every entry linked, run.sh a stand-in.
mkdir src || exit 2
for entry in "$source_root"/* "$source_root"/.[!.]*; do
  [ -e "$entry" ] || continue
  name="$(basename "$entry")"
  [ "$name" = run.sh ] || ln -s "$entry" "src/$name"
done
printf '#!/usr/bin/env bash\nexec %q "$@"\n' "$liskavor" >src/run.sh
chmod +x src/run.sh

# The session as a script, with a line before each program given typed
# lines ("### step N"), and the texts the README shows, one file each
# (what shows them, the step before them, their lines).
python3 - "$source_root/README.md" session.sh shown <<'PY' || { fail "the README's first session cannot be read"; e2e_end "readme"; }
import os, re, shlex, sys

readme, script, shown_dir = sys.argv[1:]
lines = open(readme, encoding="utf-8").read().split("\n")
try:
    begin = lines.index("<!-- first-session -->")
    end = lines.index("<!-- first-session end -->", begin)
except ValueError:
    sys.exit("README.md has no <!-- first-session --> ... <!-- first-session end --> section")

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
os.makedirs(shown_dir, exist_ok=True)
steps = shown = 0
for k, (language, body, prose) in enumerate(blocks):
    if language == "sh":
        follows = blocks[k + 1] if k + 1 < len(blocks) else None
        typed = follows is not None and follows[0] == ""
        for n, line in enumerate(body):
            if not line.strip():
                continue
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
        where = m.group(1) if m else ("screen" if prose.endswith("the screen shows:") else None)
        if where is None:
            sys.exit(f"README.md: a text block after '{prose}' names no file and not the screen")
        # The screen is the output of the program started last.
        shown += 1
        open(os.path.join(shown_dir, f"{shown:02d}"), "w").write(f"{where}\n{steps}\n" + "\n".join(body) + "\n")
    elif language != "":
        sys.exit(f"README.md: a fenced block of language '{language}' in the first session")
if steps == 0:
    sys.exit("README.md: the first session starts no program with typed commands")
open(script, "w").write("\n".join(out) + "\n")
PY

cd src || exit 2
bash "$work/session.sh" </dev/null >"$work/session.out" 2>&1
code=$?
cd "$work" || exit 2
expect_code "$code" 0 "the README's first session"
[ "$code" -eq 0 ] || show session.out

# The session's folder: where the README's lines put the model.
folder="$(dirname "$(find "$work" -name SHIP.MOD -not -path '*/src/*' | head -1)")"
[ -f "$folder/SHIP.MOD" ] || { fail "no model SHIP.MOD made"; e2e_end "readme"; }

# The texts shown: each a run of lines of its file, or of the screen
# output of the program started last before it.
for text in shown/*; do
  [ -f "$text" ] || continue
  where="$(sed -n 1p "$text")"
  step="$(sed -n 2p "$text")"
  tail -n +3 "$text" >"$text.lines"
  file="$folder/$where"
  if [ "$where" = screen ]; then
    file="$text.screen"
    awk -v begin="### step $step" -v end="### step $((step + 1))" \
      '$0 == end { on = 0 } on { print } $0 == begin { on = 1 }' session.out >"$file"
  fi
  python3 - "$file" "$text.lines" <<'PY' || { fail "the README shows lines that $where does not hold:"; show "$text.lines"; }
import sys
held = open(sys.argv[1], errors="replace").read().split("\n")
want = open(sys.argv[2]).read().rstrip("\n").split("\n")
sys.exit(0 if any(held[k:k + len(want)] == want for k in range(len(held))) else 1)
PY
done
ls shown/[0-9]* >/dev/null 2>&1 || fail "the README shows no print of the session"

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
cd "$folder" || exit 2
model_prints ./ SHIP ship "${replay_prints[@]}" "SHORT-TERM-RESPONSE *"
model_prints ./ COPY copy "${replay_prints[@]}" "SHORT-TERM-RESPONSE *"
[ -s ship.masked ] || fail "SHIP prints nothing"
diff -u ship.masked copy.masked >"$work/replay.diff" ||
  { fail "the replayed model COPY prints differently (- SHIP, + COPY):"; show "$work/replay.diff"; }
cd "$work" || exit 2
e2e_end "readme"
