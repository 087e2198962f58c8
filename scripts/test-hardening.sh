#!/usr/bin/env bash
# Reliability checks, run by scripts/test.sh after the ordinary tests (about 4 minutes on 15 cores):
#  1. the unit tests and scenario scripts again, built with AddressSanitizer and
#     UndefinedBehaviorSanitizer (preset asan, g++, no window): a memory error, a leak or any
#     undefined behaviour fails the test it happens in. The power-loss test runs here too: its
#     kills are timed from the game's first write, so they land while the slower game plays;
#  2. the libFuzzer targets of fuzz/ (clang, with both sanitizers): each replays its saved corpus
#     (fuzz/corpus/<target>/), then all of them fuzz side by side for FUZZ_SECONDS (default 60)
#     each. A crash, an escaped exception or a sanitizer report fails the step; the input that
#     caused it is kept in build/fuzz/findings/ — add it to the target's saved corpus once fixed.
#
# Longer runs (before a release, or after a change to the scene loader, the scenario language or
# the store's readers), e.g. an hour with three processes per target (each takes about 0.5 GB):
#   FUZZ_SECONDS=3600 FUZZ_WORKERS=3 FUZZ_ONLY=1 scripts/test-hardening.sh
# or one target by hand, after this script has built it (-fork suits the fast targets; the
# stored-progress target, at one to three seconds an input, runs best as separate processes):
#   build/fuzz/fuzz_scene_file -dict=fuzz/dict/scene_file.dict -fork=15 -max_total_time=3600 \
#     build/fuzz/corpus/scene_file fuzz/corpus/scene_file
# then fold the inputs that reach new code into the saved corpus (keep it small: CI replays it):
#   build/fuzz/fuzz_scene_file -merge=1 fuzz/corpus/scene_file build/fuzz/corpus/scene_file
# For scale: ten minutes on a busy 15-core machine gave 2.5 to 12 million inputs each for the
# scene-file and scenario-parser targets, 450,000 scenario runs and 2,000 stored-progress runs.
# Options: FUZZ_SECONDS; FUZZ_WORKERS, fuzzing processes per target (default 1, and the cores the
# others leave for the stored-progress target, whose inputs are slow); FUZZ_ONLY=1 skips step 1.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
seconds="${FUZZ_SECONDS:-60}"
workers="${FUZZ_WORKERS:-1}"

if [ "${FUZZ_ONLY:-0}" != 1 ]; then
  echo "== sanitizer build: unit tests and scenario scripts under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake --preset asan > /dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs"
fi

echo "== fuzz targets (libFuzzer, clang)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DCROSSTOWN_FUZZ=ON -DCROSSTOWN_WINDOW=OFF -DCROSSTOWN_TESTS=OFF \
  -DCROSSTOWN_BENCH=OFF > /dev/null
targets=()
for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build/fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

findings=build/fuzz/findings
mkdir -p "$findings"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_string_checks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
common=(-timeout=60 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/")

run_target() {  # run_target NAME: replay the saved corpus and fuzz; output in build/fuzz/NAME.log.*
  local name=$1 bin=build/fuzz/fuzz_$1 log=build/fuzz/$1.log work=build/fuzz/corpus/$1
  local options=("${common[@]}") processes=$workers
  [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
  # One input of this target loads the whole game scene and plays 300 frames (one to three
  # seconds here): it gets the cores the others leave, and long inputs from the start.
  if [ "$name" = stored_progress ]; then
    options+=(-max_len=256 -len_control=0)
    local others=$((${#targets[@]} - 1))
    [ -n "${FUZZ_WORKERS:-}" ] || processes=$((jobs > others + 1 ? jobs - others : 1))
  fi
  rm -f "$log".*
  mkdir -p "$work"
  # Independent processes over one shared corpus folder (each picks up what the others find);
  # the first starts by replaying the saved corpus, and fails on any input of it that fails.
  local pids=() i failed=0
  for ((i = 0; i < processes; i++)); do
    local dirs=("$work")
    [ "$i" -eq 0 ] && dirs+=("fuzz/corpus/$name")
    "$bin" "${options[@]}" -max_total_time="$seconds" "${dirs[@]}" > "$log.$i" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do wait "${pids[$i]}" || failed=1; done
  return "$failed"
}

executions() {  # executions NAME: the executions of all the target's fuzzing processes
  cat "build/fuzz/$1.log".[0-9]* | grep -oE 'stat::number_of_executed_units: [0-9]+' | grep -oE '[0-9]+$' |
    awk '{ n += $1 } END { print n + 0 }'
}

pids=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
done
passed=0 failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; passed=$((passed + 1)); else status=FAILED; failed=$((failed + 1)); fi
  replayed=$(find "fuzz/corpus/$t" -type f | wc -l)
  runs=$(executions "$t")
  echo "fuzz_$t: $status — saved corpus of $replayed inputs replayed, $runs executions in ${seconds} s"
  if [ "$status" = FAILED ]; then
    cat "build/fuzz/$t.log".[0-9]* | grep -E 'ERROR:|runtime error|SUMMARY|what\(\)|Test unit written' | head -20
    echo "(full output: build/fuzz/$t.log.*)"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
