#!/usr/bin/env bash
# Installs what the build and the README's sessions need, builds the Release
# configuration and starts liskavor with the arguments given.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/tools/packages.sh"
"$here/tools/install-packages.sh" "${BUILD_PACKAGES[@]}" "${SESSION_PACKAGES[@]}" googletest libgtest-dev
build="$here/build-release"
# Quiet when all goes well; on a failure the configure or compiler output
# is shown, since that is what says what went wrong.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# A first build takes minutes: say what is going on, and how far it is,
# rather than leave the screen empty.
fail() {
  cat "$log" >&2
  echo "run.sh: the build failed (output above)" >&2
  exit 1
}
if [ ! -f "$build/build.ninja" ]; then
  echo "run.sh: configuring the Release build in $build" >&2
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLISKAVOR_TESTS=OFF >"$log" 2>&1 || fail
# Ninja numbers its steps "[done/total]": the count once the build begins
# (CMake's own re-checks, numbered apart, aside), then a line at every
# tenth of them. Nothing is said when there is nothing to build.
cmake --build "$build" --target liskavor 2>&1 | tee "$log" |
  awk '/^\[[0-9]+\/[0-9]+\]/ && !/Re-checking globbed directories|Re-running CMake/ {
    split(substr($1, 2), f, "/")
    if (!begun) {
      begun = 1
      printf "run.sh: building liskavor (%d steps)\n", f[2] > "/dev/stderr"
    }
    tenth = int(10 * f[1] / f[2])
    if (tenth > shown) { shown = tenth; printf "run.sh: %d%% built\n", 10 * tenth > "/dev/stderr" }
    fflush("/dev/stderr") }' ||
  fail
rm -f "$log"
trap - EXIT
if [ $# -eq 0 ]; then
  # A session on model DEMO in the current directory, created on first
  # use: in the main window where a display is reachable, else in line mode.
  if [ -e DEMO.MOD ]; then status=OLD; else status=NEW; fi
  set -- /NAME=DEMO /STATUS=$status
fi
exec "$build/liskavor" "$@"
