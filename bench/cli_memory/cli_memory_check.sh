#!/bin/sh
# Peak memory of a long orbitane-cli run streamed to /dev/null: a series of COUNT epochs
# (10 million by default) in the spreadsheet CSV, measured with /usr/bin/time -v. The rows
# are written as they are computed, so the peak must not grow with the count; it must stay
# under LIMIT_KB (64 MB). Then the same run is stopped with Ctrl-C (SIGINT) after a few
# seconds: it must exit with 130 and leave well-formed CSV lines.
#
# Usage: bench/cli_memory/cli_memory_check.sh BUILD_BIN_DIR [COUNT]
set -eu
bin=${1:?usage: $0 BUILD_BIN_DIR [COUNT]}
count=${2:-10000000}
limit_kb=65536
cli="$bin/orbitane-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

args="--body moon --from 2000-01-01T00:00:00Z --step 1s --count $count --format csv --quiet"
/usr/bin/time -v "$cli" $args --output /dev/null 2>"$work/time.txt"
peak_kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt")
seconds=$(sed -n 's/^[[:space:]]*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
echo "epochs: $count  peak resident memory: $peak_kb kB  wall clock: $seconds"
if [ "$peak_kb" -ge "$limit_kb" ]; then
  echo "FAILED: peak memory $peak_kb kB is not under $limit_kb kB" >&2
  exit 1
fi

# Ctrl-C in the middle: exit 130, the rows so far written whole.
"$cli" $args --plain --output "$work/partial.csv" &
pid=$!
sleep 3
kill -INT "$pid"
status=0
wait "$pid" || status=$?
lines=$(wc -l <"$work/partial.csv")
bad=$(awk -F, 'NR > 1 && NF != 6' "$work/partial.csv" | wc -l)
echo "interrupted: exit $status, $lines lines, $bad malformed"
if [ "$status" -ne 130 ] || [ "$lines" -lt 2 ] || [ "$bad" -ne 0 ]; then
  echo "FAILED: an interrupted run must exit with 130 and keep whole rows" >&2
  exit 1
fi
echo "OK"
