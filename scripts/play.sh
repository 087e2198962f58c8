#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it in a window. Extra arguments
# go to the game (e.g. --size 540x960, --fullscreen, --headless --seconds 30).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release -DCROSSTOWN_TESTS=OFF -DCROSSTOWN_BENCH=OFF
cmake --build --preset release -j "$(nproc)" --target crosstown
exec build/release/crosstown "$@"
