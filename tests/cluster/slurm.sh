#!/usr/bin/env bash
# deploy/cards-array.sbatch on a real Slurm: a one-node cluster of this
# machine, run from a temporary folder (munged, slurmctld and slurmd started
# here as children, stopped by pid at the end whatever happens), the array
# submitted as the file documents (`sbatch --wait` in a folder holding
# names.txt). Checks:
#  - the union of the tasks' cards has the digests of one unsharded run, and
#    no card is written twice (every rename into cards/ is watched);
#  - an invalid line is reported by exactly one task, and the array's exit
#    state (sbatch --wait, each task's exit code) says so;
#  - a task cancelled part-way and submitted again alone (`sbatch --array=K`)
#    makes exactly the missing cards: shard K of the file's count, not of the
#    one-task array's size.
#
#   tests/cluster/slurm.sh [path/to/greetcard-render]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(realpath "${1:-$root/build/bin/greetcard-render}")
sbatch_file=$root/deploy/cards-array.sbatch
. "$root/tests/cluster/common.sh"

node_idle() { [[ $(timeout 10 sinfo -h -N -o %t 2>/dev/null) == idle ]]; }

if [[ $(id -u) -ne 0 ]] && sudo -n true 2>/dev/null; then
  exec sudo -n "$0" "$bin"
fi
if [[ $(id -u) -ne 0 ]]; then
  skip "slurmd must run as root to start jobs, and this is user $(id -un) without sudo"
fi
"$root/scripts/install-missing.sh" slurmctld slurmd slurm-client munge inotify-tools ||
  skip "the Slurm packages could not be installed"

work=$(mktemp -d /tmp/greetcard-slurm.XXXXXX)
# munged refuses a socket folder that others cannot enter.
chmod 755 "$work"
daemons=()
cleanup() {
  local status=$?
  set +e
  # Jobs still there are cancelled while slurmctld can (a Ctrl+C stops the
  # daemons too: then their steps are stopped below).
  if [[ -n ${ctld:-} ]] && kill -0 "$ctld" 2>/dev/null; then
    timeout 10 scancel --quiet --full "--partition=test" 2>/dev/null
    for _ in {1..50}; do [[ -z $(timeout 5 squeue -h 2>/dev/null) ]] && break; sleep 0.2; done
  fi
  stop_pids "${daemons[@]}"
  # Job steps (slurmstepd and what it ran) live in the spool folder or the
  # runs' folders: anything still working inside $work is ours.
  # shellcheck disable=SC2046 # one pid a word
  stop_pids $(pids_inside "$work")
  if ((status != 0)); then
    echo "--- the daemons' logs" >&2
    tail -n 15 "$work"/*.log >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# --- The cluster -------------------------------------------------------------
dd if=/dev/urandom of="$work/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge.key"
munged -F --socket="$work/munge.socket" --key-file="$work/munge.key" --pid-file="$work/munged.pid" \
  --log-file="$work/munged.log" --seed-file="$work/munged.seed" 2>>"$work/munged.log" &
daemons+=($!)
wait_for "munged's socket" 10 test -S "$work/munge.socket"

node_line=$(slurmd -C | head -n 1)  # NodeName=HOST CPUs=... RealMemory=...
node=$(sed -E 's/^NodeName=([^ ]+).*/\1/' <<<"$node_line")
ctld_port=$(free_port)
slurmd_port=$(free_port)
mkdir -p "$work/state" "$work/spool"
cat >"$work/slurm.conf" <<EOF
ClusterName=greetcard
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge.socket
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
PlugStackConfig=$work/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SwitchType=switch/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core_Memory
ReturnToService=2
MinJobAge=16
KillWait=10
$node_line NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
touch "$work/plugstack.conf"
export SLURM_CONF=$work/slurm.conf
# Started from $work, so that the job steps slurmd starts (slurmstepd) are
# working in it too, and found by the cleanup if a run is cut short.
(cd "$work" && exec slurmctld -D -i -f "$SLURM_CONF") >>"$work/slurmctld.out" 2>&1 &
ctld=$!
daemons+=("$ctld")
(cd "$work" && exec slurmd -D -f "$SLURM_CONF") >>"$work/slurmd.out" 2>&1 &
daemons+=($!)
if ! wait_for "the node to be idle" 30 node_idle; then
  tail -n 20 "$work"/*.log "$work"/*.out >&2
  exit 1
fi
echo "one-node Slurm cluster up in $SECONDS s: node $node, slurmctld on 127.0.0.1:$ctld_port"

# --- The list and the reference ----------------------------------------------
shards=$(sed -nE 's/^shards=([0-9]+)$/\1/p' "$sbatch_file")
[[ -n $shards ]] || { echo "no shards=N line in $sbatch_file" >&2; exit 1; }
invalid="2026 + 1"  # no letter
# 40 names ("guest b" to "guest ea": k's digits as letters), a blank line,
# a repeat and an invalid line among them.
{
  for k in $(seq 1 40); do
    echo "guest $(tr 0-9 a-j <<<"$k")"
    ((k == 5)) && echo ""
    ((k == 10)) && echo "guest c"
    ((k == 14)) && echo "$invalid"
  done
} >"$work/names.txt"
# The shard of each distinct non-blank line, as "shard line".
shard_lines() { awk -v n="$shards" 'length($0) && !seen[$0]++ { print (k++ % n), $0 }' "$work/names.txt"; }
# The card files of shard $1 (the valid lines'), sorted.
shard_cards() { shard_lines | awk -v k="$1" -v bad="$invalid" '$1 == k && substr($0, length($1) + 2) != bad' |
  cut -d' ' -f2- | tr ' ' _ | sed 's/$/.bmp/' | sort; }
invalid_task=$(shard_lines | awk -v bad="$invalid" 'substr($0, length($1) + 2) == bad { print $1 }')

status=0
"$bin" --names "$work/names.txt" -d "$work/whole" -q 2>"$work/whole.err" || status=$?
if ((status != 1)) || ! grep -q "invalid name" "$work/whole.err"; then
  echo "the unsharded run should report the invalid line and exit 1 (it exited $status)" >&2
  exit 1
fi
cards=$(ls "$work/whole" | wc -l)

# Runs `sbatch --wait ARGS... deploy/cards-array.sbatch` in folder $1 with the
# renderer on PATH; sets job (the job id) and sbatch_status.
submit() {
  local folder=$1
  shift
  sbatch_status=0
  # In the background, so that Ctrl+C or a TERM ends the test at once.
  (cd "$folder" && PATH=$(dirname "$bin"):$PATH exec timeout 90 sbatch --wait --parsable "$@" "$sbatch_file") \
    >"$folder/sbatch.out" 2>&1 &
  wait $! || sbatch_status=$?
  job=$(grep -m1 -E '^[0-9]+' "$folder/sbatch.out" | cut -d';' -f1)
  if ((sbatch_status == 124)); then
    echo "sbatch --wait $* did not return within 90 s" >&2
    exit 1
  fi
  # sbatch can return while a cancelled task still finishes its card in
  # hand (state COMPLETING): wait until no task of the job is left.
  wait_for "job $job's last task to end" 30 job_ended "$job"
}
job_ended() { [[ -z $(timeout 10 squeue -h -j "$1") ]]; }

# Watches cards/ of folder $1: one line per card renamed into place, in
# $1/renamed.txt, until stop_watching.
watch_cards() {
  mkdir -p "$1/cards"
  : >"$1/renamed.txt"
  inotifywait -m -e moved_to --format %f "$1/cards" >"$1/renamed.txt" 2>"$1/watch.err" &
  watcher=$!
  daemons+=("$watcher")
  wait_for "inotifywait" 10 grep -q "Watches established" "$1/watch.err"
}
stop_watching() { stop_pids "$watcher"; wait "$watcher" 2>/dev/null || true; }

# The field $2 of each task of job $1 as "task value" lines, while Slurm
# still knows the job (MinJobAge).
task_field() {
  timeout 10 scontrol -o show job "$1" | awk -v f="$2" '{
    task = value = ""
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^ArrayTaskId=/) task = substr($i, 13)
      if (index($i, f "=") == 1) value = substr($i, length(f) + 2)
    }
    print task, value
  }' | sort -n
}

# --- 1. The whole array ------------------------------------------------------
mkdir "$work/run1"
cp "$work/names.txt" "$work/run1/"
watch_cards "$work/run1"
start=$SECONDS
submit "$work/run1"
stop_watching
echo "array of $shards tasks over $cards cards: sbatch --wait exited $sbatch_status in $((SECONDS - start)) s"
codes=$(task_field "$job" ExitCode)
echo "$codes" | sed 's/^/  task exit code: /'
failed=$(awk '$2 != "0:0" { print $1 }' <<<"$codes")
if [[ $failed != "$invalid_task" || $(awk '$2 == "1:0"' <<<"$codes" | wc -l) != 1 ]]; then
  echo "expected exactly task $invalid_task (the invalid line's shard) to exit 1" >&2
  exit 1
fi
if ((sbatch_status != 1)); then
  echo "sbatch --wait should exit 1, the failed task's status" >&2
  exit 1
fi
reported=$(grep -l "invalid name" "$work/run1/slurm-${job}_"*.out | sed -E 's/.*_([0-9]+)\.out$/\1/')
if [[ $reported != "$invalid_task" ]]; then
  echo "the invalid line should be reported by task $invalid_task alone; reported by: ${reported:-none}" >&2
  exit 1
fi
echo "invalid line reported by task $invalid_task alone, and the array's exit state is 1"
if ! diff <(digests "$work/whole") <(digests "$work/run1/cards") >&2; then
  echo "the array's cards differ from the unsharded run's" >&2
  exit 1
fi
echo "digests agree: the $cards cards of the $shards tasks = the unsharded run's"
twice=$(sort "$work/run1/renamed.txt" | uniq -d)
if [[ -n $twice || $(wc -l <"$work/run1/renamed.txt") != "$cards" ]]; then
  echo "cards written more than once: ${twice:-none}; $(wc -l <"$work/run1/renamed.txt") writes for $cards cards" >&2
  exit 1
fi
echo "no card written twice: $cards writes for $cards cards"

# --- 2. A task cancelled part-way, then submitted again alone -----------------
task=$(((invalid_task + 1) % shards))
mine=$(shard_cards "$task")
mine_count=$(wc -l <<<"$mine")
# Whether task $task has made a card in run2 yet.
task_started_cards() { [[ -n $(comm -12 <(echo "$mine") <(ls "$work/run2/cards" | sort)) ]]; }
mkdir "$work/run2"
cp "$work/names.txt" "$work/run2/"
submit "$work/run2" &
submitter=$!
wait_for "task $task's first card" 60 task_started_cards
job=$(grep -m1 -E '^[0-9]+' "$work/run2/sbatch.out" | cut -d';' -f1)
timeout 10 scancel "${job}_${task}"
wait "$submitter" || true
wait_for "job $job's last task to end" 30 job_ended "$job"
states=$(task_field "$job" JobState)
echo "$states" | sed 's/^/  task state: /'
if [[ $(awk -v k="$task" '$1 == k { print $2 }' <<<"$states") != CANCELLED ]]; then
  echo "task $task should be CANCELLED" >&2
  exit 1
fi
left=$(find "$work/run2/cards" -type f ! -name '*.bmp')
[[ -z $left ]] || { echo "files left half-written: $left" >&2; exit 1; }
missing=$(comm -23 <(ls "$work/whole") <(ls "$work/run2/cards"))
missing_count=$(grep -c . <<<"$missing" || true)
if ((missing_count == 0 || missing_count >= mine_count)) || [[ -n $(comm -23 <(echo "$missing") <(echo "$mine")) ]]; then
  echo "task $task was not cancelled part-way: $missing_count of its $mine_count cards missing" >&2
  exit 1
fi
echo "task $task cancelled part-way: $missing_count of its $mine_count cards missing"
watch_cards "$work/run2"
submit "$work/run2" --array="$task"
stop_watching
if ((sbatch_status != 0)); then
  echo "sbatch --wait --array=$task exited $sbatch_status" >&2
  cat "$work/run2/slurm-${job}_"*.out >&2
  exit 1
fi
made=$(sort "$work/run2/renamed.txt")
echo "rerun of task $task alone (sbatch --array=$task): $(grep -c . <<<"$made" || true) new cards; $missing_count were missing"
if [[ $made != "$missing" ]]; then
  echo "the rerun should make exactly the missing cards" >&2
  diff <(echo "$missing") <(echo "$made") >&2 || true
  exit 1
fi
if ! diff <(digests "$work/whole") <(digests "$work/run2/cards") >&2; then
  echo "after the rerun the cards differ from the unsharded run's" >&2
  exit 1
fi
echo "digests agree after the rerun: $cards cards = the unsharded run's"
echo "PASS ${0#"$root"/}"
