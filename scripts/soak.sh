#!/usr/bin/env bash
# Soak: the headless bot plays for a long time (1,000,000 frames by default, 4.6 hours of game
# time) on a file store of its own, and the game's resident memory (VmRSS of /proc/PID/status,
# sampled every second) may grow by less than 5 % after the first minute; the game must also end
# cleanly (exit code 0: no error logged, and under the sanitizers no leak or memory error).
#
# It uses the sanitizer build (build/asan) when there is one, else the release build (built when
# missing). Under AddressSanitizer freed memory is held back for a while to catch late uses; the
# script keeps that hold small (quarantine_size_mb=16) so that the hold itself does not look like
# growth.
#
#   scripts/soak.sh                                   the full soak
#   scripts/soak.sh --frames 300000                   the short run the tests make (ctest: reliability.soak)
#   scripts/soak.sh --binary build/dev/crosstown      another build
# Options: --frames N (default 1000000), --warmup SECONDS (default 60: growth counts from there, or
# from the end of the first third of a run shorter than three warm-ups: the game's memory climbs for
# its first seconds, and longer on a loaded machine),
# --max-growth PERCENT (default 5), --binary PATH, --seed N (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."

frames=1000000 warmup=60 maxGrowth=5 binary="" seed=1
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --max-growth) maxGrowth=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
done
for number in "$frames" "$warmup" "$maxGrowth" "$seed"; do
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "soak: '$number' is not a whole number" >&2; exit 2; }
done

if [ -z "$binary" ]; then
  if [ -x build/asan/crosstown ]; then
    binary=build/asan/crosstown
  else
    if [ ! -x build/release/crosstown ]; then
      echo "soak: building the release build first"
      cmake --preset release > /dev/null
      cmake --build --preset release --target crosstown
    fi
    binary=build/release/crosstown
  fi
fi
[ -x "$binary" ] || { echo "soak: no game at $binary" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/crosstown-soak-XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
echo "soak: $binary, the bot for $frames frames (seed $seed)"
start=$(date +%s%N)
"$binary" --headless --bot --runs 1000000 --frames "$frames" --seed "$seed" --data-dir "$work/data" \
  > "$work/out" 2> "$work/err" &
pid=$!
# One sample a second: seconds since the start, resident kilobytes.
while [ -r "/proc/$pid/status" ]; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)
  [ -n "$rss" ] && echo "$(( ($(date +%s%N) - start) / 1000000 )) $rss" >> "$work/rss"
  sleep 1
done
code=0
wait "$pid" || code=$?
pid=""
seconds=$(( ($(date +%s%N) - start) / 1000000000 ))

grep -E '^\| (runs|frames simulated) ' "$work/out" | sed 's/^/soak: bot: /' || true
if [ -s "$work/err" ]; then
  echo "soak: the game's error output:"
  head -40 "$work/err" | sed 's/^/  /'
fi
verdict=0
if [ "$code" -ne 0 ]; then
  echo "soak: FAILED: the game ended with exit code $code after $seconds s"
  verdict=1
fi

# Baseline: the first sample at or after the warm-up (the first third of a run shorter than three
# warm-ups); growth: the largest sample after it.
warmMs=$((warmup * 1000))
[ $((seconds * 1000 / 3)) -lt "$warmMs" ] && warmMs=$((seconds * 1000 / 3))
status=0
summary=$(awk -v warm="$warmMs" -v limit="$maxGrowth" '
    $1 >= warm { if (base == "") { base = $2; at = $1 } if ($2 > peak) peak = $2; last = $2; n++ }
    END {
      if (base == "") exit 3
      growth = (peak - base) * 100.0 / base
      printf "resident memory %.1f MB at %d s, at most %.1f MB after (%+.2f %%), %.1f MB in the last sample; %d samples after the warm-up; limit +%s %%\n",
        base / 1024, at / 1000, peak / 1024, growth, last / 1024, n, limit
      exit growth < limit ? 0 : 4
    }' "$work/rss" 2> /dev/null) || status=$?
if [ "$status" -ne 0 ]; then
  if [ "$status" -eq 3 ] || [ ! -s "$work/rss" ]; then
    echo "soak: FAILED: the game ran $seconds s, too short to sample its memory (more --frames)"
  else
    echo "soak: $summary"
    echo "soak: FAILED: resident memory grew by $maxGrowth % or more after the warm-up"
    # The curve, about twenty points of it, to tell steady growth (a leak) from a step or a spike.
    awk -v n="$(wc -l < "$work/rss")" 'NR == 1 || NR % int(n / 20 + 1) == 0 { printf "%s %d s %.1f MB", sep, $1 / 1000, $2 / 1024; sep = ","
      } END { print "" }' "$work/rss" | sed 's/^/soak: resident memory over time:/'
  fi
  verdict=1
else
  echo "soak: $summary"
fi
[ "$verdict" -eq 0 ] && echo "soak: passed ($seconds s)"
exit "$verdict"
