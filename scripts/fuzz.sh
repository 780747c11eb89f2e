#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs each for the given number of seconds (default 600), two at a time.
#
#   scripts/fuzz.sh [seconds] [target...]      e.g. scripts/fuzz.sh 60 fuzz_ini_file
#
# Environment: BUILD_DIR (default build-fuzz), FUZZ_JOBS (targets at once, default 2),
# FUZZ_NO_BUILD (set: run the targets as built, without configuring or building),
# FUZZ_RSS_MB (memory limit of one target, default 2048), FUZZ_NICE (default 10).
# Each target starts from its seed corpus (fuzz/corpus/<name>/) and grows a working copy
# in BUILD_DIR/corpus/<name>/; a crash, a sanitizer report or an input slower than a second
# stops that target and leaves the input in BUILD_DIR/findings/<name>/. The log of each run
# is BUILD_DIR/logs/<name>.log. Exit status: 0 when every target ran clean.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${1:-600}
shift || true
jobs=${FUZZ_JOBS:-2}
rss=${FUZZ_RSS_MB:-2048}
nice_level=${FUZZ_NICE:-10}
all=(fuzz_document fuzz_ini_file fuzz_html_mask fuzz_install_record fuzz_setup_script
     fuzz_http_headers fuzz_theory_files fuzz_param_fields)
[ $# -gt 0 ] && targets=("$@") || targets=("${all[@]}")

if [ -z "${FUZZ_NO_BUILD:-}" ]; then  # FUZZ_NO_BUILD=1: run the targets already built
  "$root/scripts/install-deps.sh"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DORBITANE_FUZZ=ON -DORBITANE_TESTS=OFF \
    -DORBITANE_GUI=OFF -DORBITANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  nice -n "$nice_level" cmake --build "$build" -j "$jobs" --target "${targets[@]}"
fi

mkdir -p "$build/logs"
# Scratch files of the targets in memory when possible: a busy disk must not pass for a
# slow input.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# The fastest of three lone re-runs of an input, in milliseconds.
rerun_ms() {
  local name=$1 input=$2 best=999999 ms
  for _ in 1 2 3; do
    ms=$(nice -n "$nice_level" "$build/fuzz/$name" "$input" 2>&1 | sed -n 's/^Executed .* in \([0-9]*\) ms$/\1/p' | head -1)
    [ -n "$ms" ] && [ "$ms" -lt "$best" ] && best=$ms
  done
  echo "$best"
}

run_one() {
  local name=$1 short=${1#fuzz_}
  local corpus="$build/corpus/$short" findings="$build/findings/$short" log="$build/logs/$1.log"
  mkdir -p "$corpus" "$findings"
  : >"$log"
  # Larger inputs for the readers of text and of theory files, the default elsewhere.
  local max_len=4096
  case $short in ini_file|html_mask|http_headers|setup_script) max_len=65536 ;; theory_files) max_len=8192 ;; esac
  local rc=0 left=$seconds started
  while [ "$left" -gt 0 ]; do
    started=$(date +%s)
    rc=0
    nice -n "$nice_level" "$build/fuzz/$name" "$corpus" "$root/fuzz/corpus/$short" \
      -max_total_time="$left" -timeout=1 -rss_limit_mb="$rss" -max_len="$max_len" \
      -artifact_prefix="$findings/" -print_final_stats=1 >>"$log" 2>&1 || rc=$?
    left=$((left - ($(date +%s) - started)))
    [ $rc -eq 0 ] && break
    # The timeout is wall-clock time: on a busy machine a fast input can be held up. An
    # input that alone runs well under a second was a stall, not a slow input: go on.
    local timeout_input
    timeout_input=$(ls -t "$findings"/timeout-* 2>/dev/null | head -1 || true)
    if [ -z "$timeout_input" ] || ls "$findings"/crash-* "$findings"/leak-* "$findings"/oom-* >/dev/null 2>&1; then
      break
    fi
    local ms
    ms=$(rerun_ms "$name" "$timeout_input")
    [ "$ms" -lt 1000 ] || break
    echo "stall: $(basename "$timeout_input") runs alone in ${ms} ms; going on" >>"$log"
    mkdir -p "$build/stalls/$short"
    mv "$timeout_input" "$build/stalls/$short/"
    rc=0
  done
  echo "$rc" >"$build/logs/$name.status"
  local runs stalls
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{n += $NF} END {print n + 0}')
  stalls=$(grep -c '^stall:' "$log" || true)
  if [ $rc -eq 0 ]; then
    echo "$name: clean, $runs inputs in ${seconds}s, $stalls stalls (inputs that alone ran under a second)"
  else
    echo "$name: FAILED (exit $rc), see $log and $findings/"
  fi
  return $rc
}

for name in "${targets[@]}"; do
  rm -f "$build/logs/$name.status"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
done
wait
status=0
for name in "${targets[@]}"; do
  [ "$(cat "$build/logs/$name.status" 2>/dev/null)" = 0 ] || status=1
done
exit $status
