#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBITANE_WERROR=ON
cmake --build "$build" -j "$(nproc)"
cd "$build"
# This run's own named-mutex namespace and temporary folder: two runs of the suite on one
# machine never meet, and nothing a test leaves behind outlives the run.
export ORBITANE_MUTEX_NAMESPACE="suite-$$"
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/orbitane-suite-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
# GUI tests need a display: the whole suite runs under one virtual X server. -noreset: by
# default the server resets whenever its last client leaves, and a program connecting during
# that reset is refused ("Unable to initialize GTK+"), which made tests fail now and then.
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" ctest --output-on-failure -j "$(nproc)" --timeout 600
