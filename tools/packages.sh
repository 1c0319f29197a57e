# Debian packages of the build and of the tests, sourced by run.sh and test.sh.
BUILD_PACKAGES=(g++ cmake ninja-build ccache libopenblas-dev libfltk1.3-dev libcairo2-dev pkgconf fonts-liberation2 cups-client)
# What the README's sessions need besides the program, installed by run.sh:
# python3 writes the WAMIT run that the first session reads.
SESSION_PACKAGES=(python3)
# clang is a test package too: test.sh checks that every source compiles
# with it (tools/check-clang.sh).
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev libsqlite3-dev gfortran python3 tmux xxd python3-mpmath python3-numpy python3-pandas xvfb xauth xdotool imagemagick x11-apps ghostscript poppler-utils strace hershey-fonts-data hp2xx openbox libxfixes-dev clang)
# Fuzzing with libFuzzer (tests/fuzz/run.sh): clang and its runtime, in the
# distribution's current version. The test suite replays the fuzz seeds
# without them.
FUZZ_PACKAGES=(clang libclang-rt-dev)
