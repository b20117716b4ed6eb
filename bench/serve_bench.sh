#!/usr/bin/env bash
# greetcard-serve under load on 127.0.0.1, beside Debian's nginx serving the
# same card from disk. Prints Markdown tables for docs/performance.md.
#
#   bench/serve_bench.sh [build/bin] [names for the memory run, default 5000]
#   SECTIONS="1 3" bench/serve_bench.sh     only some of the parts below
#
# 1. A cached card's PNG and its 304: wrk, 2 threads, 64 connections, 10 s,
#    greetcard-serve and nginx in turn, two rounds.
# 2. Cards never seen before: 200 names over HTTP (8 at a time) against
#    greetcard-render --names -j 2 --format png over the same names.
# 3. A cached card's latency while renders keep both render threads busy.
# 4. Resident memory of greetcard-serve --cache-mb 64 over that many names.
# Installs wrk, nginx-light and curl if missing. Takes about 8 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bin}
memory_names=${2:-5000}
sections=" ${SECTIONS:-1 2 3 4} "
scripts/install-missing.sh wrk nginx-light curl >&2

work=$(mktemp -d /tmp/greetcard-serve-bench.XXXXXX)
chmod 755 "$work"  # nginx's workers read the card as another user
serve_pid="" nginx_pid="" load_pid=""
cleanup() {
  for pid in $load_pid $serve_pid $nginx_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

letters=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
# `count` names "<prefix> a", "<prefix> b", ...: distinct and always the same.
make_names() {
  local prefix=$1 count=$2 k name v
  for ((k = 1; k <= count; k++)); do
    name="" v=$k
    while ((v > 0)); do name=${letters[(v - 1) % 26]}$name; v=$(((v - 1) / 26)); done
    echo "$prefix $name"
  done
}

start_serve() {
  "$bin/greetcard-serve" --port 0 --quiet "$@" >"$work/serve.out" 2>"$work/serve.log" &
  serve_pid=$!
  for _ in $(seq 100); do grep -q '^listening' "$work/serve.out" && break; sleep 0.1; done
  url=$(sed -n 's#^listening on \(.*\)/$#\1#p' "$work/serve.out")
}
stop_serve() {
  kill -TERM "$serve_pid"
  wait "$serve_pid" || true
  serve_pid=""
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
hwm_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
# CPU seconds used so far by the processes given and their children.
cpu_s() {
  local pid ticks=0
  for pid in "$@" $(pgrep -P "$(tr ' ' ',' <<<"$*")" || true); do
    ticks=$((ticks + $(awk '{print $14 + $15}' "/proc/$pid/stat")))
  done
  python3 -c "print($ticks / $(getconf CLK_TCK))"
}
# wrk against `pid`'s server: requests per second, the 99th percentile
# latency, and requests per CPU second of the server, which other load on
# the machine (wrk's own, other programs) does not change much.
run_wrk() {
  local pid=$1 out before after
  shift
  before=$(cpu_s "$pid")
  out=$(wrk -t2 -c64 -d10s --latency "$@")
  after=$(cpu_s "$pid")
  local requests
  requests=$(awk '/requests in/ {print $1}' <<<"$out")
  echo "$(awk '/^Requests\/sec:/ {print $2}' <<<"$out") $(awk '$1 == "99%" {print $2}' <<<"$out") $(python3 -c "print(round($requests / max($after - $before, 0.01)))")"
}

echo "greetcard-serve benchmark, $(date -u +%Y-%m-%d), $(nproc) cores: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo

# 1. Cached card and 304, beside nginx.
if [[ $sections == *" 1 "* ]]; then
start_serve --render-threads 2
mkdir -p "$work/site"
curl -sf -o "$work/site/card.png" "$url/card/ana+novak.png"
serve_tag=$(curl -sfI "$url/card/ana+novak.png" | sed -n 's/^ETag: \(.*\)\r$/\1/p')
nginx_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/nginx.conf" <<CONF
worker_processes $(nproc);
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  etag on;
  keepalive_timeout 65;
  keepalive_requests 100000000;
  types { image/png png; }
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/site;
    add_header Cache-Control "public, max-age=31536000, immutable";
  }
}
CONF
nginx -p "$work" -c "$work/nginx.conf" &
nginx_pid=$!
sleep 0.5
nginx_url=http://127.0.0.1:$nginx_port
nginx_tag=$(curl -sfI "$nginx_url/card.png" | sed -n 's/^ETag: \(.*\)\r$/\1/p')
cmp -s "$work/site/card.png" <(curl -sf "$nginx_url/card.png") || { echo "nginx serves other bytes" >&2; exit 1; }
[[ $(curl -s -o /dev/null -w '%{http_code}' -H "If-None-Match: $nginx_tag" "$nginx_url/card.png") == 304 ]]
[[ $(curl -s -o /dev/null -w '%{http_code}' -H "If-None-Match: $serve_tag" "$url/card/ana+novak.png") == 304 ]]

ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }
row() {  # answer, round, then greetcard-serve's and nginx's figures
  echo "| $1 | $2 | $3 | $4 | $5 | $6 | $7 | $8 | $(ratio "$3" "$6") | $(ratio "$5" "$8") |"
}
echo "| answer | round | greetcard-serve req/s | p99 | req per CPU s | nginx req/s | p99 | req per CPU s | ratio req/s | ratio per CPU s |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for round in $(seq "${ROUNDS:-2}"); do
  row "200, $(stat -c %s "$work/site/card.png") bytes" "$round" $(run_wrk "$serve_pid" "$url/card/ana+novak.png") \
    $(run_wrk "$nginx_pid" "$nginx_url/card.png")
  row 304 "$round" $(run_wrk "$serve_pid" -H "If-None-Match: $serve_tag" "$url/card/ana+novak.png") \
    $(run_wrk "$nginx_pid" -H "If-None-Match: $nginx_tag" "$nginx_url/card.png")
done
kill "$nginx_pid"
wait "$nginx_pid" 2>/dev/null || true
nginx_pid=""
stop_serve
echo

fi

# 2. Cards never seen before: the service against the renderer, same names.
if [[ $sections == *" 2 "* ]]; then
make_names "fresh" 200 >"$work/fresh.txt"
# Wall seconds, and CPU seconds of the renderer or the service.
/usr/bin/time -f "%e %U %S" -o "$work/cli.time" \
  "$bin/greetcard-render" --names "$work/fresh.txt" -d "$work/cli" -j 2 --format png -q
read -r cli_s cli_user cli_sys <"$work/cli.time"
cli_cpu=$(python3 -c "print($cli_user + $cli_sys)")
start_serve --render-threads 2 --queue 1000
cpu_before=$(cpu_s "$serve_pid")
start=$(date +%s.%N)
sed 's/ /+/g' "$work/fresh.txt" | xargs -P 8 -I{} curl -sf -o /dev/null "$url/card/{}.png"
serve_s=$(python3 -c "import time; print(time.time() - $start)")
serve_cpu=$(python3 -c "print($(cpu_s "$serve_pid") - $cpu_before)")
stop_serve
per_card() { python3 -c "print(f'{$1 / 200:.3f}')"; }
echo "| 200 new names, PNG | seconds | cards/s | CPU s per card |"
echo "|---|---|---|---|"
echo "| greetcard-render --names -j 2 --format png | $(printf %.1f "$cli_s") | $(python3 -c "print(f'{200 / $cli_s:.1f}')") | $(per_card "$cli_cpu") |"
echo "| greetcard-serve --render-threads 2, 8 clients | $(printf %.1f "$serve_s") | $(python3 -c "print(f'{200 / $serve_s:.1f}')") | $(per_card "$serve_cpu") |"
echo "| ratio (service / renderer) | | $(python3 -c "print(f'{$cli_s / $serve_s:.2f}')") | $(python3 -c "print(f'{$serve_cpu / $cli_cpu:.2f}')") |"
echo

fi

# 3. A cached card while both render threads paint new ones.
if [[ $sections == *" 3 "* ]]; then
start_serve --render-threads 2 --queue 1000
curl -sf -o /dev/null "$url/card/ana+novak.png"
# The same first without renders, for comparison on a machine shared with others.
quiet=$(wrk -t2 -c16 -d10s --latency "$url/card/ana+novak.png")
make_names "busy" 3000 | sed 's/ /+/g' | xargs -P 4 -I{} curl -s -o /dev/null "$url/card/{}.png" &
load_pid=$!
sleep 2
running=$(curl -s "$url/metrics" | awk '$1 == "greetcard_renders_running" {print $2}')
out=$(wrk -t2 -c16 -d10s --latency "$url/card/ana+novak.png")
renders_done=$(curl -s "$url/metrics" | awk '$1 == "greetcard_render_seconds_count" {print $2}')
kill "$load_pid" 2>/dev/null || true
wait "$load_pid" 2>/dev/null || true
load_pid=""
stop_serve
echo "| cached PNG (wrk -t2 -c16 -d10s) | no renders | while 4 clients ask for new cards |"
echo "|---|---|---|"
echo "| renders running when wrk started | 0 | $running |"
echo "| new cards made during the run | 0 | $renders_done |"
echo "| requests/s | $(awk '/^Requests\/sec:/ {print $2}' <<<"$quiet") | $(awk '/^Requests\/sec:/ {print $2}' <<<"$out") |"
for p in 50% 90% 99%; do
  echo "| latency $p | $(awk -v p=$p '$1 == p {print $2}' <<<"$quiet") | $(awk -v p=$p '$1 == p {print $2}' <<<"$out") |"
done
echo

fi

# 4. Memory with a 64 MB cache over many new names.
if [[ $sections == *" 4 "* ]]; then
start_serve --render-threads 2 --queue 1000 --cache-mb 64
sleep 1
idle=$(rss_kb "$serve_pid")
make_names "memory" "$memory_names" | sed 's/ /+/g' | xargs -P 4 -I{} curl -sf -o /dev/null "$url/card/{}.png"
end=$(rss_kb "$serve_pid") peak=$(hwm_kb "$serve_pid")
cached=$(curl -s "$url/metrics" | awk '$1 == "greetcard_cache_bytes" {print $2}')
stop_serve
echo "| --cache-mb 64, $memory_names new names (PNG, 4 clients) | MB |"
echo "|---|---|"
echo "| resident when idle | $((idle / 1024)) |"
echo "| resident at the end | $((end / 1024)) |"
echo "| peak resident (VmHWM) | $((peak / 1024)) |"
echo "| cache at the end (its own count) | $(python3 -c "print(round($cached / 1048576, 1))") |"
echo "| limit: idle + 64 + 32 | $((idle / 1024 + 96)) |"
fi
