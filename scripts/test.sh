#!/usr/bin/env bash
# Installs what is missing, builds the debug configuration and runs every test: unit tests,
# scenario scripts and the app tests (the window test draws under a virtual X server).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev
./tests/web/run.sh
./scripts/test-hardening.sh  # the tests again under the sanitizers, then the fuzz targets
# The benchmarks must run (not meet goals) on every change.
if [ -x build/dev/crosstown_bench ]; then
  build/dev/crosstown_bench --benchmark_min_time=0.01 > build/dev/bench.txt 2>&1 || { cat build/dev/bench.txt; exit 1; }
  echo "benchmarks ran: see build/dev/bench.txt"
fi
