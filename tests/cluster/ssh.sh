#!/usr/bin/env bash
# The GNU parallel recipe of docs/batch.md over ssh, run as printed there
# (only its --workdir is replaced by a folder of this test), with two hosts
# on this machine: 127.0.0.1 and localhost, each its own sshd on 127.0.0.1
# at a free port with throwaway keys, and each with its own disk at the
# workdir (a private mount namespace), as two machines would have. Checks:
#  - the joblog shows both hosts used, and the cards that came back have the
#    digests of one unsharded run;
#  - a job that fails is retried on the other host (--retries): the first
#    call of greetcard-render fails once on purpose, and the calls' own log
#    shows that shard failing on one host and then made on the other;
#  - the recipe's last line leaves both hosts' disks empty.
#
#   tests/cluster/ssh.sh [path/to/greetcard-render]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(realpath "${1:-$root/build/bin/greetcard-render}")
. "$root/tests/cluster/common.sh"

if [[ $(id -u) -ne 0 ]] && sudo -n true 2>/dev/null; then
  exec sudo -n "$0" "$bin"
fi
if [[ $(id -u) -ne 0 ]]; then
  skip "sshd and the private mounts of the two hosts need root, and this is user $(id -un) without sudo"
fi
"$root/scripts/install-missing.sh" openssh-server openssh-client rsync parallel ||
  skip "openssh-server, rsync or parallel could not be installed"
if ! unshare --mount --propagation private true 2>/dev/null; then
  skip "cannot make a private mount namespace here (unshare), so the two hosts cannot have disks of their own"
fi

# The recipe: the indented block after the line that names this test.
recipe=$(awk '/tests\/cluster\/ssh.sh runs/ { on = 1; next } on && /^    / { sub(/^    /, ""); print; seen = 1; next }
  on && seen && /^$/ { exit }' "$root/docs/batch.md")
[[ $recipe == *"--workdir /tmp/greetcards "* ]] || { echo "no parallel recipe with --workdir /tmp/greetcards in docs/batch.md" >&2; exit 1; }

work=$(mktemp -d /tmp/greetcard-ssh.XXXXXX)
made_run_sshd=0
daemons=()
cleanup() {
  local status=$?
  set +e
  stop_pids "${daemons[@]}"
  # shellcheck disable=SC2046 # one pid a word
  stop_pids $(pids_inside "$work")
  ((made_run_sshd)) && rmdir /run/sshd
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# --- Two hosts -----------------------------------------------------------------
if [[ ! -d /run/sshd ]]; then  # sshd's privilege separation folder
  mkdir -p /run/sshd
  made_run_sshd=1
fi
ssh-keygen -q -t ed25519 -N '' -C greetcard-test-host -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -C greetcard-test-user -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
# Every job finds greetcard-render on its PATH: a wrapper that logs each call
# ("shard host status") and fails the first call once, on purpose.
mkdir "$work/bin" "$work/fail-once" "$work/hosts-disk"
: >"$work/calls.txt"
cat >"$work/bin/greetcard-render" <<EOF
#!/bin/sh
shard=\$(printf '%s\n' "\$@" | grep -m1 -E '^[0-9]+/[0-9]+\$')
if rmdir "$work/fail-once" 2>/dev/null; then
  echo "\$shard \$PARALLEL_SSHHOST failed-on-purpose" >>"$work/calls.txt"
  exit 1
fi
status=0
"$bin" "\$@" || status=\$?
echo "\$shard \$PARALLEL_SSHHOST \$status" >>"$work/calls.txt"
exit \$status
EOF
chmod +x "$work/bin/greetcard-render"

# start_host NAME: an sshd for host NAME, in a mount namespace of its own
# where $work/disk-NAME/work is at $work/hosts-disk (the workdir's parent)
# and $work/disk-NAME/home is the user's home: like another machine, with
# nothing of this machine's home (and no login scripts).
ports=()
home=$(getent passwd "$(id -un)" | cut -d: -f6)
start_host() {
  local port
  port=$(free_port)
  mkdir -p "$work/disk-$1/work" "$work/disk-$1/home"
  # shellcheck disable=SC2016 # expanded by that sh
  unshare --mount --propagation private sh -c \
    'mount --bind "$1/work" "$2" && mount --bind "$1/home" "$3" && shift 3 && exec "$@"' sh \
    "$work/disk-$1" "$work/hosts-disk" "$home" \
    /usr/sbin/sshd -f /dev/null -D -e -p "$port" -h "$work/host_key" -o ListenAddress=127.0.0.1 \
    -o AuthorizedKeysFile="$work/authorized_keys" -o UsePAM=no -o StrictModes=no -o PidFile=none \
    -o SetEnv="PATH=$work/bin:/usr/local/bin:/usr/bin:/bin" 2>>"$work/sshd-$1.log" &
  daemons+=($!)
  echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/host_key.pub")" >>"$work/known_hosts"
  cat >>"$work/ssh_config" <<EOF
Host $1
  HostName 127.0.0.1
  Port $port
  IdentityFile $work/user_key
  IdentitiesOnly yes
  UserKnownHostsFile $work/known_hosts
  GlobalKnownHostsFile /dev/null
  BatchMode yes
  ConnectTimeout 10
  LogLevel ERROR
EOF
  wait_for "sshd of $1" 10 grep -q "Server listening" "$work/sshd-$1.log"
  ports+=("$port")
}
start_host 127.0.0.1
start_host localhost
ssh_client="ssh -F $work/ssh_config"
for host in 127.0.0.1 localhost; do
  if ! $ssh_client "$host" true; then
    echo "cannot log in to $host over ssh" >&2
    cat "$work/sshd-$host.log" >&2
    exit 1
  fi
done
echo "two hosts: 127.0.0.1 (sshd on port ${ports[0]}) and localhost (port ${ports[1]}), each with its own workdir"

# --- The list and the reference --------------------------------------------------
mkdir "$work/local"
printf '%s\n' "ana novak" "bob" "carla maria" "" "dan" "eve" "bob" "fred jones" "gina" "hal" "ida" >"$work/local/names.txt"
"$bin" --names "$work/local/names.txt" -d "$work/whole" -q
cards=$(ls "$work/whole" | wc -l)

# --- The recipe ----------------------------------------------------------------
printf '%s\n' 127.0.0.1 localhost >"$work/local/hosts"
command=${recipe//\/tmp\/greetcards/$work/hosts-disk/greetcards}
echo "running in a folder holding names.txt and hosts:"
echo "$command" | sed 's/^/  /'
status=0
# In the background, so that Ctrl+C or a TERM ends the test at once (the
# cleanup stops what is still working in $work).
(cd "$work/local" && HOME=$work/home PARALLEL_SSH=$ssh_client exec timeout 150 bash -e -c "$command") &
wait $! || status=$?
if ((status != 0)); then
  echo "the recipe exited $status$( ((status == 124)) && echo ": it took more than 150 s")" >&2
  exit 1
fi

echo "joblog:"
sed 's/^/  /' "$work/local/cards.joblog"
hosts=$(awk -F'\t' 'NR > 1 { print $2 }' "$work/local/cards.joblog" | sort -u | tr '\n' ' ')
if [[ $hosts != "127.0.0.1 localhost " ]]; then
  echo "the joblog should show both hosts; it shows: $hosts" >&2
  exit 1
fi
echo "both hosts in the joblog"
if ! diff <(digests "$work/whole") <(digests "$work/local/cards") >&2; then
  echo "the cards that came back differ from the unsharded run's" >&2
  exit 1
fi
echo "digests agree: the $cards cards that came back = the unsharded run's"

echo "greetcard-render's calls (shard host status):"
sed 's/^/  /' "$work/calls.txt"
read -r failed_shard failed_host _ < <(grep failed-on-purpose "$work/calls.txt")
retry_host=$(awk -v s="$failed_shard" -v h="$failed_host" '$1 == s && $2 != h && $3 == 0 { print $2 }' "$work/calls.txt")
if [[ -z $retry_host ]]; then
  echo "shard $failed_shard failed on $failed_host and was not made on the other host" >&2
  exit 1
fi
echo "shard $failed_shard failed on $failed_host and was retried on $retry_host"

left=$(cd "$work" && find disk-*/* -mindepth 1)
if [[ -n $left ]]; then
  echo "files left on the hosts:" >&2
  echo "$left" >&2
  exit 1
fi
echo "nothing left on the hosts"
echo "PASS ${0#"$root"/}"
