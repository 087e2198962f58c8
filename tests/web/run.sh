#!/usr/bin/env bash
# The browser test: builds the browser version, fetches the browser driver from npm (once) and
# plays the page in headless chromium (tests/web/web_test.mjs). Screenshots go to
# build/web/screenshots; with --docs to docs/ (web-menu.png, web-run.png).
set -euo pipefail
cd "$(dirname "$0")/../.."
# The browser driver states the Node.js it runs on (its "engines" field, read from the lock so it is
# known before anything is fetched or built); a Node.js that is too old fails here, in one line,
# rather than deep inside the run with the driver's own message.
need=$(python3 - <<'PY'
import json
lock = json.load(open("tests/web/package-lock.json"))
print(lock["packages"]["node_modules/playwright-core"]["engines"]["node"])
PY
)
found=$(node --version 2>/dev/null || true)
python3 - "$found" "$need" <<'PY'
import re, sys
found, need = sys.argv[1], sys.argv[2]
m = re.fullmatch(r">=\s*(\d+(?:\.\d+){0,2})", need.strip())
if not m:
    sys.exit(f"browser test: the browser driver asks for Node.js {need!r}, a form this check cannot read")
def parts(v): return [int(x) for x in (v.split(".") + ["0", "0"])[:3]]
f = re.fullmatch(r"v?(\d+\.\d+\.\d+)", found)
if not f or parts(f.group(1)) < parts(m.group(1)):
    sys.exit(f"browser test: found Node.js {found or 'none'}, the browser driver needs Node.js {need}: "
             "install Debian's nodejs and npm (scripts/install-deps.sh) or a newer Node.js")
PY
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
