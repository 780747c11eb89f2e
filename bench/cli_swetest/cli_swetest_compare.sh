#!/bin/sh
# End to end against the Swiss Ephemeris' own command-line program, as a user runs both on
# the same machine in the same run: 36,000 hourly apparent Moon positions written as CSV,
# and ten years of daily Moon rise, transit and set for Paris. Each command runs three
# times, in turns with the others; the best wall-clock time of each is kept (a machine shared
# with other work slows some runs, never speeds one up). Not a test: nothing here fails on a
# time.
#
#   bench/cli_swetest/cli_swetest_compare.sh build/bin [THREADS]
#
# THREADS (optional) limits orbitane-cli to that many processors through taskset (1: one
# core). swetest is single-threaded. Needs swetest (Debian package swetest) and the
# Swiss Ephemeris files of swe-basic-data.
set -eu

bin=${1:?usage: $0 BUILD_BIN_FOLDER [THREADS]}
threads=${2:-}
cli="$bin/orbitane-cli"
[ -x "$cli" ] || { echo "no $cli" >&2; exit 2; }
command -v swetest >/dev/null || { echo "swetest missing (apt-get install swetest)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

pin=""
if [ -n "$threads" ]; then
  last=$((threads - 1))
  pin="taskset -c 0-$last"
fi

# Wall-clock seconds of one run of a command (its output to a file of the private folder).
seconds() {
  start=$(date +%s.%N)
  "$@" > "$work/out" 2>/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
}

# The smaller of a kept best (empty at first) and a new time.
better() {
  if [ -z "$1" ] || awk -v t="$2" -v b="$1" 'BEGIN { exit !(t < b) }'; then printf '%s' "$2"; else printf '%s' "$1"; fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# 1. 36,000 hourly apparent geocentric Moon positions (right ascension, declination,
#    distance), 2026 onwards.
ours_positions() {
  $pin "$cli" --body moon --from 2026-01-01T00:00:00Z --count 36000 --step 1h \
    --coords spherical --plane equatorial --reduction apparent --format csv -q
}
ours_positions_82b() {
  $pin "$cli" --body moon --moon-theory elp82b --from 2026-01-01T00:00:00Z \
    --count 36000 --step 1h --coords spherical --plane equatorial --reduction apparent --format csv -q
}
swe_positions() { swetest -p1 -b1.1.2026 -ut00:00 -n36000 -s0.0416666667 -fTPRD -head; }

# 2. Ten years of daily Moon rise, transit and set for Paris.
ours_rise() {
  $pin "$cli" --body moon --from 2026-01-01T00:00:00Z --count 3650 --step 1d \
    --site 48.8566,2.3522,35 --values rise-set --tz Europe/Paris --format csv -q
}
ours_rise_82b() {
  $pin "$cli" --body moon --moon-theory elp82b --from 2026-01-01T00:00:00Z --count 3650 \
    --step 1d --site 48.8566,2.3522,35 --values rise-set --tz Europe/Paris --format csv -q
}
swe_rise() { swetest -p1 -rise -b1.1.2026 -n3650 -geopos2.3522,48.8566,35; }

echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Three rounds, each running every command once, ours and swetest one after the other, so
# that a busy moment of the machine falls on both alike; the best time of each is kept.
b_op="" b_op82="" b_sp="" b_or="" b_or82="" b_sr=""
for _ in 1 2 3; do
  b_op=$(better "$b_op" "$(seconds ours_positions)")
  b_sp=$(better "$b_sp" "$(seconds swe_positions)")
  b_op82=$(better "$b_op82" "$(seconds ours_positions_82b)")
  b_or=$(better "$b_or" "$(seconds ours_rise)")
  b_sr=$(better "$b_sr" "$(seconds swe_rise)")
  b_or82=$(better "$b_or82" "$(seconds ours_rise_82b)")
done
for v in b_op b_op82 b_sp b_or b_or82 b_sr; do eval "$v=\$(printf '%.3f' \"\$$v\")"; done

echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-52s %10s %10s %16s\n' "run (best of 3, wall seconds)" "ours" "swetest" "swetest / ours"
printf '%-52s %10s %10s %16s\n' "36,000 hourly Moon positions, CSV (ELP/MPP02)" "$b_op" "$b_sp" "$(ratio "$b_sp" "$b_op")"
printf '%-52s %10s %10s %16s\n' "36,000 hourly Moon positions, CSV (ELP2000-82B)" "$b_op82" "$b_sp" \
  "$(ratio "$b_sp" "$b_op82")"
printf '%-52s %10s %10s %16s\n' "10 years of Moon rise/transit/set (ELP/MPP02)" "$b_or" "$b_sr" "$(ratio "$b_sr" "$b_or")"
printf '%-52s %10s %10s %16s\n' "10 years of Moon rise/transit/set (ELP2000-82B)" "$b_or82" "$b_sr" \
  "$(ratio "$b_sr" "$b_or82")"
