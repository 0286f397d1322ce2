#!/usr/bin/env bash
# Builds Quillion and its tests with AddressSanitizer and UndefinedBehaviorSanitizer (gcc,
# -O1, debug information) in ./build-asan and runs the test suite on it: the unit tests and
# the whole-program tests, whose quillion carries the sanitizers as well.
#   tools/sanitize.sh [ctest arguments...]   e.g. tools/sanitize.sh -L unit
# Any sanitizer report stops the program at once with a stack trace, so the test fails.
set -eu
cd "$(dirname "$0")/.."
build=$PWD/build-asan
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DQUILLION_SANITIZE=address,undefined -DQUILLION_BUILD_BENCH=OFF ${QUILLION_CMAKE_ARGS:-}
cmake --build "$build" -j"$jobs"

# The programs carry their sanitizer settings (cmake/Sanitize.cmake): the first report
# ends the program with a stack trace (exit 1, 23 for leaks), which every test notices, and
# the leaks of tools/lsan.supp are not reported. ASAN_OPTIONS and the like add to them.

# Left out: the packaging tests. They build and install a .deb of this build (which would put
# a sanitized quillion on the system and depend on libasan) and check files that no
# sanitizer looks at; the ordinary test run covers them.
ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE packaging "$@"
