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

# Numbers out of range: one plain line naming what is wanted (no bounds printed with 300 digits).
while read -r name pattern args; do
  # shellcheck disable=SC2086 # the arguments are words of the table
  check "$name" 2 "$pattern" -- "$bin" --headless $args
  out=$("$bin" --headless $args 2>&1)
  if grep -q "[0-9]\{20\}" <<<"$out"; then echo "FAIL $name: a runaway number in: $out" | head -3; fail=1; fi
done <<'TABLE'
runs-zero --runs:.0.is.not.a.number.of.runs.from.1 --bot --runs 0 --store memory
runs-negative --runs:.-3.is.not.a.number.of.runs --bot --runs -3 --store memory
runs-word --runs:.many.is.not.a.number.of.runs --bot --runs many --store memory
seconds-negative --seconds:.-1.is.not.a.number.of.seconds.of.0.or.more --seconds -1 --store memory
frames-negative --frames:.-5.is.not.a.number.of.frames --frames -5 --store memory
seed-negative --seed:.-1.is.not.a.seed.from.0.to.4294967295 --seed -1 --frames 1 --store memory
seed-too-big --seed:.4294967296.is.not.a.seed --seed 4294967296 --frames 1 --store memory
TABLE

# A bot session without a data folder leaves the player's own progress alone: it says it plays on
# a memory store, and the default folder gets no progress file. With --data-dir it plays there.
out=$(XDG_DATA_HOME="$tmp/xdg" "$bin" --headless --bot --runs 1 --seed 1 --quiet 2>&1)
if grep -q "bot: plays on a memory store" <<<"$out" && [ ! -e "$tmp/xdg/crosstown/progress.db" ]; then
  echo "ok bot-default-store-is-memory"
else
  echo "FAIL bot-default-store-is-memory: $(ls "$tmp/xdg/crosstown" 2>&1) $out" | head -5
  fail=1
fi
out=$(XDG_DATA_HOME="$tmp/xdg" "$bin" --headless --bot --runs 1 --seed 1 --quiet --data-dir "$tmp/botdata" 2>&1)
if ! grep -q "memory store" <<<"$out" && [ -s "$tmp/botdata/progress.db" ]; then
  echo "ok bot-with-data-dir-plays-there"
else
  echo "FAIL bot-with-data-dir-plays-there: $out" | head -5
  fail=1
fi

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

# Replay files: an empty, cut, foreign or other-version file is one line and exit code 2, and no
# window is opened for it (DISPLAY is unset, so a window could not open anyway).
: > "$tmp/empty.replay"
check replay-empty 2 "empty.replay: the file is empty, not a replay" -- env -u DISPLAY "$bin" replay "$tmp/empty.replay"
printf 'PNG and some bytes of a picture' > "$tmp/picture.replay"
check replay-foreign 2 "not a replay" -- env -u DISPLAY "$bin" replay "$tmp/picture.replay"
printf 'XTREPLAY\002\000\000\000\001\000\000\000' > "$tmp/future.replay"
check replay-version 2 "version 2; this game reads version 1" -- env -u DISPLAY "$bin" replay "$tmp/future.replay"
printf 'XTREPLAY\001\000\000\000\005\000\000\000' > "$tmp/cut.replay"
check replay-truncated 2 "cut short" -- "$bin" replay "$tmp/cut.replay" --headless
check replay-missing 2 "cannot be opened" -- "$bin" replay "$tmp/absent.replay" --headless
for f in empty picture future cut; do
  [ "$(env -u DISPLAY "$bin" replay "$tmp/$f.replay" 2>&1 | wc -l)" = 1 ] || { echo "FAIL replay-$f: more than one line"; fail=1; }
done

# The bot's crash map: a folder that cannot take it is named before the bot starts.
check crash-map-no-folder 2 "the folder $tmp/nowhere does not exist" -- "$bin" --headless --bot --runs 1 --store memory --crash-map "$tmp/nowhere/map.png"
check crash-map-not-png 2 "must be a .png file" -- "$bin" --headless --bot --runs 1 --store memory --crash-map "$tmp/map.jpg"
check crash-map-proc 2 "is not writable" -- "$bin" --headless --bot --runs 1 --store memory --crash-map /proc/map.png
check crash-map-needs-bot 2 "goes with --headless --bot" -- "$bin" --headless --frames 1 --store memory --crash-map "$tmp/map.png"
out=$("$bin" --headless --bot --runs 2 --seed 1 --store memory --quiet --crash-map "$tmp/map.png" 2>&1)
if grep -q "crash map of [0-9]* crashes written" <<<"$out" && head -c 8 "$tmp/map.png" | grep -q PNG; then
  echo "ok crash-map-written"
else
  echo "FAIL crash-map-written: $out" | head -5
  fail=1
fi

exit $fail
