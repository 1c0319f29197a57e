# Debian packages of the build and of the tests, sourced by run.sh and test.sh.
BUILD_PACKAGES=(g++ cmake ninja-build ccache libblas-dev liblapack-dev libfltk1.3-dev fonts-liberation2 cups-client)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev libsqlite3-dev gfortran python3 clang libclang-rt-14-dev tmux xxd python3-mpmath xvfb xauth xdotool imagemagick x11-apps ghostscript)
