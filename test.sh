#!/usr/bin/env bash
# Builds the sanitizer test configuration and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/tools/packages.sh"
"$here/tools/install-packages.sh" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# The folders' layering first: a wrong include fails at once, before the
# long build.
"$here/tools/check-layering.sh" "$here"
# Every source compiles with clang as well (the fuzz build's compiler, see
# tests/fuzz/run.sh), checked in a few minutes without building: a
# construct one compiler refuses fails here too.
"$here/tools/check-clang.sh" "$(nproc)"
build="${LISKAVOR_TEST_BUILD:-$here/build-test}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLISKAVOR_SANITIZE=ON -DLISKAVOR_TESTS=ON -DLISKAVOR_BENCH=ON -DLISKAVOR_SHARED_LIBS=ON
cmake --build "$build"
cd "$build"
# One BLAS thread: the summation order of a threaded product depends on the
# machine's core count, and the golden prints must not; nor should every
# test start a pool of spinning threads on a machine busy with the others.
export OPENBLAS_NUM_THREADS=1
# The same kernels on every machine that has them, for the same reason:
# the library picks its kernels by processor otherwise.
if grep -qw avx2 /proc/cpuinfo; then export OPENBLAS_CORETYPE=Haswell; fi
ctest --output-on-failure -j "$(nproc)"
