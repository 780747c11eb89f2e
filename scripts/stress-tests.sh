#!/usr/bin/env bash
# Runs the test suite N times under load and reports every test that failed, with its count.
#   bash scripts/stress-tests.sh [N] [ctest arguments...]
#   bash scripts/stress-tests.sh 10                      # the whole suite ten times
#   bash scripts/stress-tests.sh 50 -L 'desktop|dialogs|install|uncoil|update|cli|results_extras|manual|phenomena'
# JOBS (default 8) tests run at once; HOG (default: the number of cores) processor hogs run
# beside them (stress-ng, or a busy loop where it is missing; HOG=0 for none). Each run has a
# mutex namespace and a temporary folder of its own. Uses the build in BUILD_DIR (default
# build/), which must be built already. Exits 1 when any run failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${1:-10}
[ $# -gt 0 ] && shift
jobs=${JOBS:-8}
hog=${HOG:-$(nproc)}
logs=$(mktemp -d "${TMPDIR:-/tmp}/orbitane-stress-XXXXXX")

hog_pids=()
stop_hogs() { [ ${#hog_pids[@]} -gt 0 ] && kill "${hog_pids[@]}" 2>/dev/null; wait 2>/dev/null; }
trap stop_hogs EXIT
if [ "$hog" -gt 0 ]; then
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$hog" --quiet & hog_pids+=($!)
  else
    for _ in $(seq "$hog"); do (while :; do :; done) & hog_pids+=($!); done
  fi
fi

failed_runs=0
for i in $(seq "$runs"); do
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/orbitane-run-XXXXXX")
  start=$(date +%s)
  ORBITANE_MUTEX_NAMESPACE="stress-$$-$i" TMPDIR="$tmp" \
    xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" \
    ctest --test-dir "$build" -j "$jobs" --timeout 600 --output-on-failure "$@" >"$logs/run-$i.log" 2>&1
  status=$?
  rm -rf "$tmp"
  summary=$(grep -E 'tests passed|tests failed' "$logs/run-$i.log" | tail -n 1)
  echo "run $i/$runs: exit $status, $(( $(date +%s) - start )) s: ${summary:-no summary}"
  if [ $status -ne 0 ]; then
    failed_runs=$((failed_runs + 1))
    # ctest lists them as "  123 - Suite.Name (Failed)" after "The following tests FAILED:".
    sed -n '/The following tests FAILED:/,$p' "$logs/run-$i.log" |
      sed -n -E 's/^[[:space:]]*[0-9]+ - (.*) \((.*)\)[[:space:]]*$/\1 (\2)/p' >>"$logs/failures"
  fi
done

echo
echo "$runs runs, $failed_runs with failures; logs in $logs"
if [ -s "$logs/failures" ]; then
  echo "failing tests (count, name):"
  sort "$logs/failures" | uniq -c | sort -rn
  exit 1
fi
