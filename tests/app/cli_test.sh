#!/usr/bin/env bash
# The executable's command line and its answers to bad input: usage and exit code 2 for unknown
# options, a clear one-line error and exit code 2 for bad scene and scenario files and for a
# store that is not a database or is in use — never a silent reset of the player's progress.
set -u
bin="$1"
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

check() {  # check NAME WANTED_CODE PATTERN -- command...
  local name=$1 want=$2 pattern=$3
  shift 4
  local out code
  out=$("$@" 2>&1)
  code=$?
  if [ "$code" != "$want" ] || ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL $name: exit $code (wanted $want), output:"
    echo "$out" | head -20
    fail=1
  else
    echo "ok $name"
  fi
}

check help 0 "Usage" -- "$bin" --help
check version 0 "crosstown 0" -- "$bin" --version
check unknown-option 2 "Usage\|not expected\|extra" -- "$bin" --fly
check bad-ads 2 "ads" -- "$bin" --ads sometimes --headless
for scale in 0.4 1.5 fast "" 0.5x; do
  check "bad-render-scale '$scale'" 2 "render-scale expects auto or a number from 0.5 to 1" -- "$bin" --render-scale "$scale" --headless --frames 1
done

printf 'frame\nfly away\n' > "$tmp/bad.scn"
check scenario-syntax 2 "bad.scn:2: unknown command 'fly'" -- "$bin" scenario "$tmp/bad.scn"

printf '{"objects": [}' > "$tmp/broken.json"
printf 'scene %s\n' "$tmp/broken.json" > "$tmp/broken.scn"
check scenario-bad-scene 1 "broken.json: parse error at line 1" -- "$bin" scenario "$tmp/broken.scn"

mkdir -p "$tmp/data"
echo "this is not a database, it is the player's precious file" > "$tmp/data/progress.db"
check store-not-a-database 2 "not a progress database" -- "$bin" --headless --frames 1 --data-dir "$tmp/data"
grep -q "precious" "$tmp/data/progress.db" || { echo "FAIL the refused store file was changed"; fail=1; }

mkdir -p "$tmp/busy"
"$bin" --headless --frames 100000000 --quiet --data-dir "$tmp/busy" >/dev/null 2>&1 &
holder=$!
for _ in $(seq 50); do [ -e "$tmp/busy/progress.db" ] && break; sleep 0.1; done
sleep 0.3
check store-in-use 2 "in use by another running game" -- "$bin" --headless --frames 1 --data-dir "$tmp/busy"
kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null

exit $fail
