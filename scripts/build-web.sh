#!/usr/bin/env bash
# Builds the browser version with emscripten into build/web/site: index.html, the program
# (crosstown.HASH.js + crosstown.HASH.wasm) and its data (crosstown.HASH.data: the scenes and the
# typefaces), the service worker sw.js, the manifest and its icons, each with a .br and a .gz copy.
# Serve that folder over http to play it (scripts/serve-web.sh, or any static host); see the README.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v emcmake >/dev/null || { echo "emscripten is missing: run scripts/install-deps.sh" >&2; exit 1; }
# Debian's emscripten runs its optimiser on the system's node, which needs its modules from here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
build="${CROSSTOWN_WEB_BUILD:-build/web}"
mkdir -p "$build"
emcmake cmake -S web -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CROSSTOWN_WEB_CONFIG:-Release}" > "$build/configure.log" 2>&1 \
  || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$(nproc)"
echo "browser build ready: $build/site"
