#!/usr/bin/env bash
# Builds the Release configuration and starts liskavor with the arguments given.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/tools/packages.sh"
"$here/tools/install-packages.sh" "${BUILD_PACKAGES[@]}" googletest libgtest-dev
build="$here/build-release"
# Quiet when all goes well; on a failure the configure or compiler output
# is shown, since that is what says what went wrong.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLISKAVOR_TESTS=OFF >"$log" 2>&1 ||
   ! cmake --build "$build" --target liskavor >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed (output above)" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
if [ $# -eq 0 ]; then
  # A session on model DEMO in the current directory, created on first
  # use: in the main window where a display is reachable, else in line mode.
  if [ -e DEMO.MOD ]; then status=OLD; else status=NEW; fi
  set -- /NAME=DEMO /STATUS=$status
fi
exec "$build/liskavor" "$@"
