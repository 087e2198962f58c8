#!/usr/bin/env bash
# The browser test: builds the browser version, fetches the browser driver from npm (once) and
# plays the page in headless chromium (tests/web/web_test.mjs). Screenshots go to
# build/web/screenshots; with --docs to docs/ (web-menu.png, web-run.png).
set -euo pipefail
cd "$(dirname "$0")/../.."
shots="$PWD/build/web/screenshots"
[ "${1:-}" = "--docs" ] && shots="$PWD/docs"
./scripts/build-web.sh
command -v chromium >/dev/null || { echo "chromium is missing: run scripts/install-deps.sh" >&2; exit 1; }
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
cd tests/web
CROSSTOWN_SITE="$OLDPWD/build/web/site" CROSSTOWN_SHOTS="$shots" CHROMIUM="$(command -v chromium)" \
  node --test --test-reporter=spec web_test.mjs
