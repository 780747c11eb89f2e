#!/usr/bin/env bash
# The whole test suite built with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (-DORBITANE_SANITIZE=ON). A sanitizer report ends the program that made it, so the test
# that ran it fails. The runtime options and the leak suppressions are compiled into the
# programs (cmake/Sanitizers.cmake, cmake/sanitizers/lsan.supp).
#
#   scripts/sanitize.sh [ctest arguments...]     e.g. scripts/sanitize.sh -L calculation
#
# Environment: BUILD_DIR (default build-asan), JOBS (default: the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-asan}
jobs=${JOBS:-$(nproc)}
"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DORBITANE_SANITIZE=ON -DORBITANE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
cd "$build"
# GUI tests need a display: the whole suite runs under one virtual X server.
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" ctest --output-on-failure -j "$jobs" --timeout 1200 "$@"
