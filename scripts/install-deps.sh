#!/usr/bin/env bash
# Installs every Debian package the game needs to build, play and test. Idempotent: packages that
# are already present are left alone, so running it again costs a second.
set -euo pipefail

packages=(
  # build (python3 runs the scene generator and reads PNGs in the window test)
  build-essential cmake ninja-build pkg-config python3
  # engine and game libraries
  libsqlite3-dev nlohmann-json3-dev rapidjson-dev libglm-dev libcli11-dev libstb-dev
  # window, drawing, sound
  libsdl2-dev libepoxy-dev fonts-dejavu-core
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the app test draws under a virtual X server with Mesa's software renderer
  xvfb xauth mesa-utils libgl1-mesa-dri
  # reliability checks (scripts/test-hardening.sh): clang with libFuzzer and the sanitizer
  # runtimes, and llvm-symbolizer for readable sanitizer reports
  clang libclang-rt-14-dev llvm
  # the browser build and its test (the test's browser driver comes from npm: tests/web/run.sh);
  # the site's fonts are cut down with fonttools' pyftsubset, its icons drawn with rsvg-convert
  # and its files precompressed with brotli (scripts/serve-web.sh's server comes from npm)
  emscripten chromium fonttools librsvg2-bin brotli
)

# The browser test's driver comes from npm; a machine without Node.js gets Debian's.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
