#!/usr/bin/env bash
# scripts/install-missing.sh while another program holds the dpkg lock: it
# says it is waiting and goes on once the lock is free, or gives up with a
# clear message after its limit. apt-get is a stand-in that records its
# calls (no network, nothing installed). Holding the real lock needs root.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
if [[ $(id -u) -ne 0 ]]; then
  echo "install-missing lock test: skipped (needs root to hold /var/lib/dpkg/lock-frontend)"
  exit 0
fi

work=$(mktemp -d)
holder=""
cleanup() {
  [[ -n $holder ]] && kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
cat >"$work/bin/apt-get" <<FAKE
#!/bin/sh
echo "\$*" >>"$work/apt-calls"
FAKE
chmod +x "$work/bin/apt-get"

# hold SECONDS: takes apt's own kind of lock (fcntl, as apt does) on the dpkg
# front-end lock for that long, in the background.
hold() {
  perl -MFcntl -e '
    open(my $f, ">>", "/var/lib/dpkg/lock-frontend") or die "open: $!\n";
    fcntl($f, F_SETLK, pack("s s x4 q q i x4", F_WRLCK, SEEK_SET, 0, 0, 0)) or die "lock: $!\n";
    $| = 1; print "held\n"; sleep $ARGV[0];' "$1" >"$work/held" &
  holder=$!
  for ((k = 0; k < 50; ++k)); do [[ -s $work/held ]] && return; sleep 0.1; done
  fail "could not take the lock"
}
install() {  # limit in seconds; output in $work/out, status in $status
  status=0
  PATH="$work/bin:$PATH" GREETCARD_APT_LOCK_TIMEOUT=$1 \
    "$root/scripts/install-missing.sh" greetcard-no-such-package >"$work/out" 2>&1 || status=$?
}

# Held for longer than the limit: waits, then gives up without calling apt.
hold 30
start=$SECONDS
install 2
[[ $status -eq 1 ]] || fail "status $status after the limit, not 1"
((SECONDS - start >= 2)) || fail "gave up before the limit"
grep -q "Waiting for perl (process $holder)" "$work/out" || fail "did not say it was waiting: $(cat "$work/out")"
grep -q "Gave up after 2 s: perl (process $holder) still holds /var/lib/dpkg/lock-frontend" "$work/out" ||
  fail "no clear message: $(cat "$work/out")"
[[ ! -e $work/apt-calls ]] || fail "apt-get ran while the lock was held"
kill "$holder"; wait "$holder" 2>/dev/null || true; holder=""

# Freed within the limit: waits, then installs.
rm -f "$work/held"
hold 2
install 60
[[ $status -eq 0 ]] || fail "status $status: $(cat "$work/out")"
grep -q "Waiting for perl" "$work/out" || fail "did not say it was waiting"
grep -q "^-o DPkg::Lock::Timeout=[0-9]* install -y -qq greetcard-no-such-package$" "$work/apt-calls" ||
  fail "apt-get install not called as expected: $(cat "$work/apt-calls")"
holder=""
echo "install-missing lock test: ok"
