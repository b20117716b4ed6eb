#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing.
#   scripts/install-missing.sh PACKAGE...
# When another package manager is at work (a new desktop's automatic updates
# run for minutes after boot), waits for it to finish, saying so, for up to
# GREETCARD_APT_LOCK_TIMEOUT seconds (default 600), then gives up with a
# message that says why.
set -euo pipefail
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

limit=${GREETCARD_APT_LOCK_TIMEOUT:-600}
[[ $limit =~ ^[0-9]+$ ]] || { echo "GREETCARD_APT_LOCK_TIMEOUT must be a number of seconds" >&2; exit 2; }
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
started=$SECONDS

# The first of apt's locks that another process holds, as "FILE PID NAME";
# nothing when all are free. /proc/locks lists every lock by device and
# inode, readable without root.
lock_holder() {
  local file dev inode pid
  for file in "${locks[@]}"; do
    [[ -e $file ]] || continue
    read -r dev inode < <(stat -c '%D %i' "$file")
    # /proc/locks writes the device as major:minor in hex, %D as one hex number.
    dev=$(printf '%02x:%02x' $((16#$dev >> 8)) $((16#$dev & 0xff)))
    pid=$(awk -v id="$dev:$inode" '$6 == id || $7 == id { print ($6 == id ? $5 : $6); exit }' /proc/locks)
    if [[ -n $pid ]]; then
      echo "$file $pid $(cat "/proc/$pid/comm" 2>/dev/null || echo '?')"
      return
    fi
  done
}

# Returns once no other process holds apt's locks; exits after the limit.
wait_for_locks() {
  local holder said=""
  while holder=$(lock_holder) && [[ -n $holder ]]; do
    read -r file pid name <<<"$holder"
    if ((SECONDS - started >= limit)); then
      echo "Gave up after ${limit} s: $name (process $pid) still holds $file." >&2
      echo "Another program is installing or updating packages. Let it finish, then run this again" \
           "(or set GREETCARD_APT_LOCK_TIMEOUT to wait longer)." >&2
      exit 1
    fi
    if [[ -z $said ]]; then
      echo "Waiting for $name (process $pid) to finish with the package database: it holds $file." \
           "Waiting up to ${limit} s..."
      said=1
    fi
    sleep 1
  done
}

# apt itself waits for the dpkg lock too, in case another program takes it
# between the check and apt's start (its own wait covers the install only).
apt_get() {
  local left=$((limit - (SECONDS - started)))
  ((left > 0)) || left=1
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$left" "$@"
}

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
wait_for_locks
apt_get update -qq
wait_for_locks
apt_get install -y -qq "${missing[@]}"
