#!/usr/bin/env bash
# Serves the browser build (build/web/site, made by scripts/build-web.sh) on the local network, as
# a web server would: the build's brotli and gzip copies with their Content-Encoding, wasm as
# application/wasm, the program's content-hashed files cacheable for good and the page and its
# service worker checked at each visit. The server is npm's http-server, fetched once into
# scripts/web-server (its version is fixed in the lock there).
#   scripts/serve-web.sh [PORT]        default 8000; CROSSTOWN_SERVE_ADDRESS=127.0.0.1 keeps it to this machine
# Stop it with Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8000}"
address="${CROSSTOWN_SERVE_ADDRESS:-0.0.0.0}"
site="${CROSSTOWN_SITE:-build/web/site}"
[[ "$port" =~ ^[0-9]+$ ]] || { echo "serve-web.sh: the port must be a number, got '$port'" >&2; exit 2; }
[ -f "$site/index.html" ] || { echo "serve-web.sh: no site in $site: run scripts/build-web.sh first" >&2; exit 1; }
command -v node >/dev/null && command -v npm >/dev/null || { echo "serve-web.sh: Node.js and npm are missing: run scripts/install-deps.sh" >&2; exit 1; }
if [ ! -f scripts/web-server/node_modules/http-server/package.json ]; then
  (cd scripts/web-server && npm ci --no-audit --no-fund --loglevel=error)
fi
if [ "$address" = "0.0.0.0" ] && [ -z "${CROSSTOWN_QUIET:-}" ]; then
  echo "on a phone on the same network: http://<this computer's address>:$port/  (addresses: $(hostname -I 2>/dev/null || echo 'see ip addr'))"
  echo "anyone on the network can fetch the game while this runs; stop it with Ctrl+C"
fi
exec node scripts/web-server/serve.mjs "$site" "$port" "$address"
