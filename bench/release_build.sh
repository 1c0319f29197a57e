# Sourced by the benchmark run scripts: releaseBenchmark TARGET prints the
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
