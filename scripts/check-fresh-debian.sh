#!/usr/bin/env bash
# Proves the README's test command on a bare Debian 12, where nothing of this machine can help:
# makes a minimal bookworm root with debootstrap from the machine's own apt sources, gives it the
# machine's resolver and the CA and npm client settings apt and npm use here, binds /proc, /sys and
# /dev into it, clones the committed main branch into it and runs ./scripts/test.sh inside.
# A developer's tool, not part of CI. Root only (debootstrap, chroot and mounts need it).
#
#   scripts/check-fresh-debian.sh [--ref REF] [--log FILE] [--keep]
#     --ref REF   what to clone and test (default: main), a branch or commit of this repository
#     --log FILE  where the run's output goes, each line stamped with the seconds since the start
#                 (default: a file beside the root, named at the start)
#     --keep      leave the root in place after the run (its mounts are removed all the same)
#
# The root holds the machine's own /dev while it is bound, so a careless removal of the root would
# delete the machine's device nodes (rm -rf follows into a bind mount). Hence: a fresh mktemp root
# for every run; one run at a time (a lock); on every way out (the end, a failure, Ctrl+C, a kill
# signal) every process still running in the root is stopped, every mount under the root removed
# (lazily where busy) and checked gone in /proc/mounts before anything is deleted, and deletions
# use rm -rf --one-file-system. A root whose mounts cannot be removed is left in place, with a
# message, rather than deleted. tests/scripts/fresh_root_cleanup_test.sh tests these paths on a
# scratch root with a bind mount of a scratch folder.
#
# Sourced (". scripts/check-fresh-debian.sh"), it only defines the fresh_* functions below.
set -euo pipefail

fresh_root=""         # the root of this run, made by fresh_make_root
fresh_keep=0          # 1: leave the root's files after the run (its mounts still go)

# Mount points at or under $1, as /proc/mounts lists them (octal escapes decoded), deepest first.
fresh_mounts_under() {
  local root=$1
  awk -v r="$root" '{
      p = $2
      while (match(p, /\\[0-7][0-7][0-7]/)) {
        c = substr(p, RSTART + 1, 3)
        v = (substr(c, 1, 1) * 64) + (substr(c, 2, 1) * 8) + substr(c, 3, 1)
        p = substr(p, 1, RSTART - 1) sprintf("%c", v) substr(p, RSTART + 4)
      }
      if (p == r || index(p, r "/") == 1) print length(p) "\t" p
    }' /proc/mounts | sort -rn | cut -f2-
}

# A fresh, empty root folder for this run, never one a run had before.
fresh_make_root() {
  fresh_root=$(mktemp -d "${FRESH_TMPDIR:-/var/tmp}/crosstown-fresh-debian.XXXXXX")
}

# Binds the machine's folder $1 at $2 inside the root (non-recursively: each mount is one entry).
fresh_bind() {
  local src=$1 dst=$fresh_root$2
  mkdir -p -- "$dst"
  mount --bind -- "$src" "$dst"
}

# Stops every process whose root directory is the run's root (a build or a browser left behind by
# an interruption), so that nothing keeps writing into it while it is taken apart.
fresh_stop_processes() {
  local root=$1 round pids
  for round in TERM TERM KILL; do
    pids=$(find /proc/[0-9]*/root -maxdepth 0 -lname "$root" 2>/dev/null | cut -d/ -f3 | grep -v -x "$$" || true)
    [ -n "$pids" ] || return 0
    kill -"$round" $pids 2>/dev/null || true
    sleep 1
  done
}

# Takes the root apart: processes, then mounts (deepest first, lazily where busy), checked gone in
# /proc/mounts, and only then its files. Safe to call more than once and on any way out.
fresh_cleanup() {
  local root=$fresh_root pass mp left
  [ -n "$root" ] && [ -d "$root" ] || return 0
  fresh_stop_processes "$root"
  for pass in 1 2 3; do
    left=$(fresh_mounts_under "$root")
    [ -n "$left" ] || break
    while IFS= read -r mp; do
      umount -- "$mp" 2>/dev/null || umount -l -- "$mp" 2>/dev/null || true
    done <<<"$left"
  done
  left=$(fresh_mounts_under "$root")
  if [ -n "$left" ]; then
    echo "check-fresh-debian: still mounted under $root, so it is left in place (remove the mounts, then the folder):" >&2
    printf '  %s\n' $left >&2
    return 1
  fi
  if [ "$fresh_keep" = 1 ]; then
    echo "check-fresh-debian: root kept at $root (no mounts left in it)" >&2
  else
    rm -rf --one-file-system -- "$root"
  fi
  fresh_root=""
}

# Runs the cleanup on every way out of the calling shell: its end, a failure under set -e, and the
# signals of an interruption (which end the shell with the usual 128 + signal status).
fresh_trap_cleanup() {
  trap 'fresh_cleanup' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
}

[[ "${BASH_SOURCE[0]}" != "$0" ]] && return 0

# ---- the check ------------------------------------------------------------------------------------
ref=main
log=""
while [ $# -gt 0 ]; do
  case "$1" in
    --ref) ref=${2:?--ref needs a branch or commit}; shift 2 ;;
    --log) log=${2:?--log needs a file}; shift 2 ;;
    --keep) fresh_keep=1; shift ;;
    -h|--help) sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "check-fresh-debian: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "check-fresh-debian: run it as root (debootstrap, chroot and mounts need it)" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse --verify --quiet "$ref^{commit}") \
  || { echo "check-fresh-debian: '$ref' is no branch or commit of $repo" >&2; exit 2; }

# One run at a time: two runs never share a root, and never take each other's apart.
exec 9>/run/lock/crosstown-check-fresh-debian.lock
flock -n 9 || { echo "check-fresh-debian: another run is in progress (lock /run/lock/crosstown-check-fresh-debian.lock)" >&2; exit 1; }

fresh_trap_cleanup
fresh_make_root
[ -n "$log" ] || log="$fresh_root.log"
: >"$log"
echo "check-fresh-debian: root $fresh_root, testing $ref ($commit), log $log"

stage_names=(); stage_secs=()
stage() {  # stage NAME COMMAND...: runs it with its output in the log, timed
  local name=$1; shift
  local start=$SECONDS rc=0
  echo "== $name" | tee -a "$log"
  # In the background and waited for, so that an interruption reaches the trap at once rather than
  # after the command (bash runs traps only between foreground commands).
  "$@" > >(while IFS= read -r line; do printf '[%5ds] %s\n' "$SECONDS" "$line"; done >>"$log") 2>&1 &
  wait $! || rc=$?
  wait  # the stamping reader has written everything
  stage_names+=("$name"); stage_secs+=($((SECONDS - start)))
  printf '   %s: %d s%s\n' "$name" $((SECONDS - start)) "$([ $rc = 0 ] || echo ", FAILED (exit $rc)")"
  if [ $rc != 0 ]; then
    echo "check-fresh-debian: '$name' failed; the last lines of $log:" >&2
    tail -n 30 "$log" >&2
    exit $rc
  fi
}

# The machine's Debian mirror and its bookworm suites, from its own apt sources (deb822 or one-line).
debian_sources() {
  python3 - <<'PY'
import glob, re
blocks = []
def add(uri, suites, comps):
    suites = [s for s in suites if re.fullmatch(r"bookworm(-updates|-security|-backports)?", s)]
    if suites:
        blocks.append((uri, suites, comps or ["main"]))
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for block in open(path).read().split("\n\n"):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line: continue
            k, v = line.split(":", 1); fields[k.strip().lower()] = v.split()
        if "deb" in fields.get("types", []) and fields.get("enabled", ["yes"])[0] != "no":
            for uri in fields.get("uris", []):
                add(uri, fields.get("suites", []), fields.get("components", []))
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try: lines = open(path).read().splitlines()
    except OSError: continue
    for line in lines:
        w = re.sub(r"\[[^]]*\]", "", line.split("#")[0]).split()
        if len(w) >= 3 and w[0] == "deb":
            add(w[1], [w[2]], w[3:])
for uri, suites, comps in blocks:
    print(uri, " ".join(suites), " ".join(comps), sep="|")
PY
}

make_root() {
  command -v debootstrap >/dev/null || { apt-get update -q && apt-get install -y -q debootstrap; }
  local mirror
  mirror=$(debian_sources | awk -F'|' '$2 ~ /(^| )bookworm( |$)/ { print $1; exit }')
  [ -n "$mirror" ] || { echo "no bookworm mirror in the machine's apt sources" >&2; return 1; }
  echo "mirror: $mirror"
  debootstrap --variant=minbase bookworm "$fresh_root" "$mirror"
}

configure_root() {
  # apt: the machine's Debian suites (security and updates as a fresh install has them), nothing
  # else of its sources; the machine's Acquire settings (a proxy, date checks).
  : >"$fresh_root/etc/apt/sources.list"
  debian_sources | while IFS='|' read -r uri suites comps; do
    printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: %s\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n' \
      "$uri" "$suites" "$comps"
  done >"$fresh_root/etc/apt/sources.list.d/debian.sources"
  local f
  for f in /etc/apt/apt.conf.d/*; do
    [ -f "$f" ] && grep -q 'Acquire::' "$f" && cp -- "$f" "$fresh_root/etc/apt/apt.conf.d/"
  done
  # The resolver, the CA files (those named by the environment, the system bundle and the local
  # additions, which update-ca-certificates folds in again when the root installs ca-certificates)
  # and npm's settings, at the same paths.
  cp -L /etc/resolv.conf "$fresh_root/etc/resolv.conf"
  local files=(/etc/ssl/certs/ca-certificates.crt /etc/npmrc /usr/etc/npmrc /root/.npmrc)
  local v
  for v in SSL_CERT_FILE NODE_EXTRA_CA_CERTS CURL_CA_BUNDLE REQUESTS_CA_BUNDLE PIP_CERT GIT_SSL_CAINFO \
           npm_config_cafile NPM_CONFIG_CAFILE; do
    [ -n "${!v:-}" ] && files+=("${!v}")
  done
  for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    mkdir -p "$fresh_root$(dirname "$f")"
    cp -L -- "$f" "$fresh_root$f"
    echo "copied $f"
  done
  if [ -d /usr/local/share/ca-certificates ]; then
    mkdir -p "$fresh_root/usr/local/share/ca-certificates"
    cp -rL /usr/local/share/ca-certificates/. "$fresh_root/usr/local/share/ca-certificates/"
  fi
  fresh_bind /proc /proc
  fresh_bind /sys /sys
  fresh_bind /dev /dev
  fresh_bind /dev/pts /dev/pts
  [ -d /dev/shm ] && fresh_bind /dev/shm /dev/shm
  return 0
}

clone_main() {
  git clone --quiet --no-hardlinks "file://$repo" "$fresh_root/src"
  git -C "$fresh_root/src" checkout --quiet --detach "$commit"
  git -C "$fresh_root/src" log -1 --format='%h %s'
}

run_test_command() {
  # Only the variables a CI run has that tell clients where the CA files are; PATH as Debian sets it.
  local envs=(HOME=/root LANG=C.UTF-8 TERM=dumb CI=true
              PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  local v
  for v in SSL_CERT_FILE SSL_CERT_DIR NODE_EXTRA_CA_CERTS CURL_CA_BUNDLE REQUESTS_CA_BUNDLE PIP_CERT \
           GIT_SSL_CAINFO; do
    [ -n "${!v:-}" ] && envs+=("$v=${!v}")
  done
  chroot "$fresh_root" /usr/bin/env -i "${envs[@]}" bash -c 'cd /src && ./scripts/test.sh' </dev/null
}

stage "debootstrap (minimal bookworm)" make_root
stage "resolver, CA and npm settings, mounts" configure_root
stage "clone $ref" clone_main
stage "./scripts/test.sh inside the root" run_test_command

echo "check-fresh-debian: passed. Stage times:"
for i in "${!stage_names[@]}"; do printf '  %-40s %5d s\n' "${stage_names[$i]}" "${stage_secs[$i]}"; done
echo "  (the log's stamps give the times inside the test command: $log)"
