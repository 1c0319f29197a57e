#!/usr/bin/env bash
# Builds the Release configuration and starts liskavor with the arguments given.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/tools/packages.sh"
"$here/tools/install-packages.sh" "${BUILD_PACKAGES[@]}" googletest libgtest-dev
build="$here/build-release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLISKAVOR_TESTS=OFF >/dev/null
cmake --build "$build" --target liskavor >/dev/null
if [ $# -eq 0 ]; then
  # A line-mode session on model DEMO in the current directory, created on
  # first use.
  if [ -e DEMO.MOD ]; then status=OLD; else status=NEW; fi
  set -- -L /NAME=DEMO /STATUS=$status
fi
exec "$build/liskavor" "$@"
