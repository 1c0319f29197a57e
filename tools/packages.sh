# Debian packages of the build and of the tests, sourced by run.sh and test.sh.
BUILD_PACKAGES=(g++ cmake ninja-build ccache libblas-dev liblapack-dev)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev libsqlite3-dev gfortran python3 clang libclang-rt-14-dev tmux xxd ghostscript poppler-utils)
