#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target orbitane-cli
cli="$build/bin/orbitane-cli"
if [ $# -gt 0 ]; then
  exec "$cli" "$@"
fi
# A new document's defaults: the parameters, the results table, then the results page.
"$cli" --summary
"$cli" --format html
