# shellcheck shell=bash
# Shared by the cluster tests (sourced): skipping, ports, waiting, stopping
# what a test started, and comparing folders of cards.

# Ends the test as skipped, saying why, where the machine cannot run it.
skip() {
  echo "SKIPPED ${0#"$root"/}: $*"
  exit 0
}

# A TCP port free on 127.0.0.1 right now.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# wait_for WHAT SECONDS COMMAND...: runs COMMAND every 0.1 s until it
# succeeds; says what it waited for if time runs out.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" 2>/dev/null; do
    if ((SECONDS >= deadline)); then
      echo "gave up waiting ${seconds}s for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}

# Stops the given processes: SIGTERM, then SIGKILL for those still there
# after 5 s.
stop_pids() {
  (($#)) || return 0
  kill "$@" 2>/dev/null || true
  local pid
  for _ in {1..50}; do
    local alive=0
    for pid; do kill -0 "$pid" 2>/dev/null && alive=1; done
    ((alive)) || return 0
    sleep 0.1
  done
  kill -KILL "$@" 2>/dev/null || true
}

# The processes whose working folder is inside $1.
pids_inside() {
  local link pid
  for link in /proc/[0-9]*/cwd; do
    pid=${link#/proc/}
    pid=${pid%/cwd}
    [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
    case $(readlink "$link" 2>/dev/null) in "$1" | "$1"/*) echo "$pid" ;; esac
  done
}

# "file digest" lines of a folder's cards, sorted.
digests() {
  (cd "$1" && sha256sum -- * | awk '{ print $2, $1 }' | sort)
}
