#!/usr/bin/env bash
# The fresh-Debian check takes its root apart on every way out without deleting what is bound into
# it. Each case makes a root with the check's own functions, binds a scratch folder (a tmpfs with a
# marker file, standing where the machine's /dev would) into it, leaves the shell that owns the
# root in one way, and then looks: the root is gone, nothing is mounted under it, and the scratch
# folder still holds its marker. Needs root and mount; exits 77 (skipped) without them.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-fresh-debian.sh"

[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root for mount"; exit 77; }
base=$(mktemp -d)
scratch="$base/scratch"
mkdir -p "$scratch"
if ! mount -t tmpfs scratch "$scratch" 2>/dev/null; then
  rmdir "$scratch" "$base"; echo "skipped: mount is not allowed here"; exit 77
fi
finish() { umount -l "$scratch" 2>/dev/null; rm -rf --one-file-system "$base"; }
trap finish EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs one owner shell: it makes a root under $base, records its path, binds the scratch folder at
# /dev inside it, then does what $1 says. Prints the root's path.
owner() {
  local how=$1
  exec bash -c '
    . "$1"
    FRESH_TMPDIR=$2
    fresh_trap_cleanup
    fresh_make_root
    echo "$fresh_root" > "$2/root-path"
    fresh_bind "$3" /dev
    mkdir -p "$fresh_root/src" && echo data > "$fresh_root/src/file"
    case "$4" in
      end) exit 0 ;;
      fail) set -e; false; echo "not reached" ;;
      busy) (cd "$fresh_root/dev" && exec sleep 30) & echo $! > "$2/busy-pid"; sleep 0.3; exit 0 ;;
      wait)  # a process runs inside the root too (a copy of sleep with its libraries), as a build would
        for f in /usr/bin/sleep $(ldd /usr/bin/sleep | grep -o "/[^ ]*"); do
          mkdir -p "$fresh_root$(dirname "$f")" && cp -L "$f" "$fresh_root$f"
        done
        chroot "$fresh_root" /usr/bin/sleep 60 & echo $! > "$2/inside-pid"
        sleep 60 & echo $! > "$2/owner-sleep-pid"; echo ready > "$2/ready"; wait $! ;;
    esac
  ' owner "$script" "$base" "$scratch" "$how"
}

check_gone() {  # check_gone CASE
  local name=$1 root
  root=$(cat "$base/root-path" 2>/dev/null) || { fail "$name: the owner made no root"; return; }
  [ ! -e "$root" ] || fail "$name: the root $root is still there"
  ! grep -q " $root" /proc/mounts || fail "$name: something is still mounted under $root"
  [ "$(cat "$scratch/marker" 2>/dev/null)" = "keep me" ] || fail "$name: the bound folder lost its marker"
  [ -z "$(ls -A "$base" | grep -v -E '^(scratch|root-path|ready|busy-pid|inside-pid)$')" ] \
    || fail "$name: left behind in $base: $(ls -A "$base")"
  rm -f "$base/root-path" "$base/ready" "$base/busy-pid"
}

echo "keep me" > "$scratch/marker"

# The normal end, and a failure inside (set -e ends the owner with an error).
for how in end fail; do
  (owner $how); rc=$?
  if [ $how = end ]; then [ $rc = 0 ] || fail "end: exit $rc"; else [ $rc != 0 ] || fail "fail: exit 0"; fi
  check_gone $how
done

# An interruption: the owner waits inside, and is sent SIGINT, SIGTERM or SIGHUP. Job control on,
# so that the owner is started as from a terminal (a background job of a script ignores SIGINT).
set -m
for sig in INT TERM HUP; do
  (owner wait) & pid=$!
  for _ in $(seq 50); do [ -e "$base/ready" ] && break; sleep 0.1; done
  [ -e "$base/ready" ] || fail "$sig: the owner never got ready"
  kill -s $sig $pid
  wait $pid; rc=$?
  [ $rc -ge 128 ] || fail "$sig: exit $rc, not the signal's status"
  inside=$(cat "$base/inside-pid" 2>/dev/null)
  [ -n "$inside" ] && ! kill -0 "$inside" 2>/dev/null || fail "$sig: the process inside the root still runs"
  kill "$(cat "$base/owner-sleep-pid")" 2>/dev/null; rm -f "$base/inside-pid" "$base/owner-sleep-pid"
  check_gone "$sig"
done
set +m

# A busy mount (a process works inside the bound folder): unmounted lazily, then the root removed.
(owner busy); rc=$?
[ $rc = 0 ] || fail "busy: exit $rc"
busy=$(cat "$base/busy-pid" 2>/dev/null)
check_gone busy
[ -n "$busy" ] && kill "$busy" 2>/dev/null

if [ $failures = 0 ]; then echo "fresh root clean-up: every way out left nothing mounted and nothing lost"; exit 0; fi
echo "fresh root clean-up: $failures failures"; exit 1
