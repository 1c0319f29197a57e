#!/usr/bin/env bash
# Builds every tests/fuzz/*_fuzz.cpp with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs each for the given number of
# seconds (default 60); an optional second argument names the only target to
# run (e.g. "mdopen"). Each target names the project sources it needs in a
# "// fuzz-sources:" line (globs relative to the project root). Seeds come from
# tests/fuzz/seeds/<target>/; the growing corpus and any crash files stay in
# the build folder ($LISKAVOR_FUZZ_BUILD, default build-fuzz).
# Exits non-zero when a target fails to build or a run finds a fault.
set -euo pipefail
seconds="${1:-60}"
only="${2:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${LISKAVOR_FUZZ_BUILD:-$root/build-fuzz}"
mkdir -p "$out"

status=0
shopt -s nullglob
for target in "$here"/*_fuzz.cpp; do
  name="$(basename "$target" .cpp)"
  short="${name%_fuzz}"
  if [ -n "$only" ] && [ "$short" != "$only" ]; then continue; fi
  sources=()
  for pattern in $(sed -n 's|^// fuzz-sources: *||p' "$target"); do
    for f in "$root"/$pattern; do
      sources+=("$f")
    done
  done
  echo "== building $name (${#sources[@]} project sources)"
  clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "$target" "${sources[@]}" -o "$out/$name"

  corpus="$out/corpus/$short"
  mkdir -p "$corpus"
  if [ -d "$here/seeds/$short" ]; then
    cp -n "$here/seeds/$short"/* "$corpus"/ 2>/dev/null || true
  fi
  echo "== running $name for $seconds s"
  if ! (cd "$out" && "./$name" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$out/$name-" "$corpus"); then
    echo "== $name FOUND A FAULT (see $out/$name-*)"
    status=1
  else
    echo "== $name: no fault found"
  fi
done
exit "$status"
