# Debian packages of the build and of the tests, sourced by run.sh and test.sh.
BUILD_PACKAGES=(g++ cmake ninja-build ccache libblas-dev liblapack-dev)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev libsqlite3-dev gfortran python3 tmux xxd)
# Fuzzing with libFuzzer (tests/fuzz/run.sh): clang and its runtime, in the
# distribution's current version. The test suite replays the fuzz seeds
# without them.
FUZZ_PACKAGES=(clang libclang-rt-dev)
