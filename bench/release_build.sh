# Sourced by the benchmark run scripts. releaseBenchmark TARGET prints the
# path of benchmark TARGET of the Release build (build-release, or
# LISKAVOR_RELEASE_BUILD), configuring and building it there first when it
# is missing.
releaseBenchmark() {
  local root build
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build="${LISKAVOR_RELEASE_BUILD:-$root/build-release}"
  if [ ! -x "$build/bench/$1" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLISKAVOR_BENCH=ON >/dev/null
    cmake --build "$build" --target "$1" >/dev/null
  fi
  echo "$build/bench/$1"
}

# releasePrograms: with no arguments prints the path of the Release build's
# program (configured and built there first when it is missing), else the
# full path of each program given, one a line; a missing program ends the
# script.
releasePrograms() {
  local root build p
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build="${LISKAVOR_RELEASE_BUILD:-$root/build-release}"
  if [ $# -eq 0 ]; then
    if [ ! -x "$build/liskavor" ]; then
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLISKAVOR_BENCH=ON >/dev/null
      cmake --build "$build" --target liskavor >/dev/null
    fi
    set -- "$build/liskavor"
  fi
  for p in "$@"; do
    p=$(realpath "$p")
    [ -x "$p" ] || { echo "no program at $p" >&2; exit 2; }
    echo "$p"
  done
}
