#!/usr/bin/env bash
# Builds every tests/fuzz/*_fuzz.cpp with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs each for the given number of
# seconds (default 60); an optional second argument names the only target to
# run (e.g. "mdopen"). The project's libraries are built once with CMake and
# clang, instrumented for coverage, and each target is linked against all of
# them. Seeds come from tests/fuzz/seeds/<target>/; the growing corpus and
# any crash files stay in the build folder ($LISKAVOR_FUZZ_BUILD, default
# build-fuzz).
# Exits non-zero when a target fails to build or a run finds a fault.
set -euo pipefail
seconds="${1:-60}"
only="${2:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${LISKAVOR_FUZZ_BUILD:-$root/build-fuzz}"
mkdir -p "$out"
source "$root/tools/packages.sh"
"$root/tools/install-packages.sh" "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
echo "== building the project libraries"
cmake -S "$root" -B "$out/libs" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLISKAVOR_TESTS=OFF -DLISKAVOR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build "$out/libs" --target liskavor >/dev/null
mapfile -t libraries < <(find "$out/libs" -name 'libliskavor_*.a' | sort)

status=0
shopt -s nullglob
for target in "$here"/*_fuzz.cpp; do
  name="$(basename "$target" .cpp)"
  short="${name%_fuzz}"
  if [ -n "$only" ] && [ "$short" != "$only" ]; then continue; fi
  echo "== building $name"
  # shellcheck disable=SC2086
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer $sanitizers -I"$root" "$target" \
    -Wl,--start-group "${libraries[@]}" -Wl,--end-group $(pkg-config --libs openblas) -o "$out/$name"

  corpus="$out/corpus/$short"
  mkdir -p "$corpus"
  if [ -d "$here/seeds/$short" ]; then
    cp -n "$here/seeds/$short"/* "$corpus"/ 2>/dev/null || true
  fi
  echo "== running $name for $seconds s"
  # An input that runs for 30 s is a hang (the slowest take well under a
  # second); libFuzzer's own limit of 20 minutes would let a hang use up
  # the whole run unreported.
  if ! (cd "$out" && "./$name" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$out/$name-" "$corpus"); then
    echo "== $name FOUND A FAULT (see $out/$name-*)"
    status=1
  else
    echo "== $name: no fault found"
  fi
done
exit "$status"
