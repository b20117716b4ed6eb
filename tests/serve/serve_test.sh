#!/usr/bin/env bash
# greetcard-serve over real HTTP on 127.0.0.1, with curl (and raw sockets
# for what curl cannot send): the golden cards, every format and the year,
# HEAD, 304, keep-alive, the bad-input table, the static page, the /c/ page,
# slow and idle clients, the connection cap, a full queue, one render for
# many askers, and SIGTERM during a render.
#   serve_test.sh GREETCARD_SERVE GREETCARD_RENDER GOLDEN_TABLE
set -euo pipefail
serve=$1 render=$2 table=$3
here=$(cd "$(dirname "$0")" && pwd)
raw="python3 $here/raw_http.py"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
expect() {  # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
eq() { [[ $1 == "$2" ]] || { echo "     got '$1', expected '$2'" >&2; return 1; }; }
has() { [[ $1 == *"$2"* ]] || { echo "     '$2' not in: ${1:0:300}" >&2; return 1; }; }

# start NAME ARGS...: the server in the background; sets NAME_url, NAME_port, NAME_pid.
start() {
  local name=$1
  shift
  "$serve" --port 0 "$@" > "$work/$name.out" 2> "$work/$name.log" &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 100); do
    grep -q '^listening on ' "$work/$name.out" && break
    sleep 0.1
  done
  local url
  url=$(sed -n 's#^listening on \(http://.*\)/$#\1#p' "$work/$name.out")
  [[ -n $url ]] || { echo "$name did not start"; cat "$work/$name.log"; exit 1; }
  printf -v "${name}_url" '%s' "$url"
  printf -v "${name}_port" '%s' "${url##*:}"
  printf -v "${name}_pid" '%s' "$pid"
}
status() { curl -s -o /dev/null -w '%{http_code}' "$@"; }
metric() {  # url, series: its value
  curl -s "$1/metrics" | awk -v s="$2" '$1 == s {print $2}'
}

# A site with a link out of it, a hidden file and a folder without index.
site=$work/site
mkdir -p "$site/sub" "$site/empty" "$site/.hidden"
printf '<!DOCTYPE html><html><head><title>t</title></head><body>page</body></html>\n' > "$site/index.html"
printf 'console.log(1);\n' > "$site/page.js"
printf 'sub\n' > "$site/sub/index.html"
printf 'secret\n' > "$site/.hidden/x.txt"
printf 'outside\n' > "$work/outside.txt"
ln -s "$work/outside.txt" "$site/escape.txt"
ln -s "$work" "$site/up"

start main --site "$site" --render-threads 2
url=$main_url

echo "== golden cards over HTTP: every brush mode, the empty name, 100 characters"
# One name for each brush mode 1-18 (the table's nac), found with --info.
golden_names=(
  "ytwljgks njoxdfjbhxhtrz kiqxem p s ddkkdntclbjpnsb tse t" "blbi onz"
  "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"
  "vm knatushbnec" "lfj  ktt  wpugj  r  q  ysh" "bkx  l  ayyhvn  ti  i" "najync nsenwj" "gozdmk pkcgjmbqi"
  "jpbcbsk jdzumw" "vertfw hzvy" "caoii gudvgpuec" "eo zgfjhbh" "v  hhf  myoqg  epwhu  bu" "a"
  "kdexptm sbrlzdv" "mankirlk lcdyw"
  "dqsldtomumbxw ubuomktv yvebkgeo fqfndex tna roqamu yowyjhopy kyyobyuzrcsbp crbrabcvj" "ana novak" ""
)
modes=""
for name in "${golden_names[@]}"; do
  [[ -n $name ]] && modes+=$("$render" --info "$name" | sed 's/.*"nac": \([0-9]*\).*/\1/')" "
done
expect "the names cover brush modes 1 to 18" eq "$(tr ' ' '\n' <<< "$modes" | sort -n | uniq | xargs)" "$(seq 1 18 | xargs)"
mkdir "$work/golden"
k=0
for name in "${golden_names[@]}"; do
  # Spaces as '+' and as %20 alike.
  if ((k % 2)); then path=${name// /+}; else path=${name// /%20}; fi
  echo "$k $url/card/$path.bmp"
  k=$((k + 1))
done | xargs -P 4 -n 2 sh -c 'curl -sf -o "$0/$1.bmp" "$2"' "$work/golden"
k=0 differ=0
for name in "${golden_names[@]}"; do
  want=$(awk -v n="\"$name\"" 'substr($0, 66) == n {print $1}' "$table")
  got=$(sha256sum < "$work/golden/$k.bmp" | cut -d' ' -f1)
  [[ -n $want && $got == "$want" ]] || { echo "     \"$name\": got $got, table $want"; differ=$((differ + 1)); }
  k=$((k + 1))
done
expect "${#golden_names[@]} BMP cards have the golden table's digests" eq "$differ" 0

echo "== each format, the year, the parameters: the bytes of greetcard-render"
"$render" "ana novak" -o "$work/r.png"
"$render" "ana novak" --year 2025 -o "$work/r2025.png"
"$render" "ana novak" --animate -o "$work/r.webp"
"$render" "blbi onz" --year 7 --animate -o "$work/r7.webp"
curl -sf -o "$work/s.png" "$url/card/ana+novak.png"
curl -sf -o "$work/s2025.png" "$url/card/ana+novak.png?year=2025"
curl -sf -o "$work/s.webp" "$url/card/ana%20novak.webp"
curl -sf -o "$work/s7.webp" "$url/card/blbi+onz.webp?utm_source=x&year=7"
expect "PNG" cmp -s "$work/r.png" "$work/s.png"
expect "PNG with ?year=2025" cmp -s "$work/r2025.png" "$work/s2025.png"
expect "WebP animation" cmp -s "$work/r.webp" "$work/s.webp"
expect "WebP animation with ?year=7 among other parameters" cmp -s "$work/r7.webp" "$work/s7.webp"
expect "a year changes the card" bash -c "! cmp -s '$work/r.png' '$work/r2025.png'"
"$render" "ana novak" --print a6 -o "$work/r-a6.pdf"
"$render" "ana novak" --year 2025 --print 5x7 -o "$work/r-5x7.pdf"
curl -sf -o "$work/s-a6.pdf" "$url/print/ana+novak.pdf?size=a6"
curl -sf -o "$work/s-plain.pdf" "$url/print/ana+novak.pdf"
curl -sf -o "$work/s-5x7.pdf" "$url/print/ana%20novak.pdf?year=2025&size=5x7"
expect "printed page, A6" cmp -s "$work/r-a6.pdf" "$work/s-a6.pdf"
expect "printed page without a size is A6" cmp -s "$work/r-a6.pdf" "$work/s-plain.pdf"
expect "printed page, 5x7 with ?year=2025" cmp -s "$work/r-5x7.pdf" "$work/s-5x7.pdf"
expect "printed page is application/pdf" has "$(curl -s -I "$url/print/ana+novak.pdf?size=a6")" $'Content-Type: application/pdf\r'
expect "/info/NAME.json is --info's output" eq "$(curl -sf "$url/info/ana+novak.json")" "$("$render" --info "ana novak")"

echo "== headers, HEAD, 304, keep-alive"
headers=$(curl -sf -D - -o "$work/h.png" "$url/card/ana+novak.png")
tag=\"$(sha256sum < "$work/h.png" | cut -d' ' -f1)\"
expect "Content-Type image/png" has "$headers" $'Content-Type: image/png\r'
expect "Content-Length" has "$headers" "Content-Length: $(stat -c %s "$work/h.png")"
expect "ETag is the SHA-256 of the bytes" has "$headers" "ETag: $tag"
expect "immutable Cache-Control" has "$headers" "Cache-Control: public, max-age=31536000, immutable"
head_out=$(curl -s -I "$url/card/ana+novak.png")
expect "HEAD: the same length and tag" has "$head_out" "Content-Length: $(stat -c %s "$work/h.png")"
expect "HEAD: no body" eq "$(curl -s -I -o /dev/null -w '%{size_download}' "$url/card/ana+novak.png")" 0
expect "HEAD of a card not made yet" has "$(curl -s -I "$url/card/vertfw+hzvy.png?year=99")" "image/png"
expect "If-None-Match with the tag: 304" eq "$(status -H "If-None-Match: $tag" "$url/card/ana+novak.png")" 304
expect "304 has no body" eq "$(curl -s -o /dev/null -w '%{size_download}' -H "If-None-Match: $tag" "$url/card/ana+novak.png")" 0
expect "a weak tag among others: 304" eq "$(status -H "If-None-Match: \"x\", W/$tag" "$url/card/ana+novak.png")" 304
expect "another tag: 200" eq "$(status -H 'If-None-Match: "abc"' "$url/card/ana+novak.png")" 200
expect "304 for the parameters" eq "$(status -H "If-None-Match: $(curl -s -D - -o /dev/null "$url/info/a.json" | sed -n 's/^ETag: \(.*\)\r$/\1/p')" "$url/info/a.json")" 304
expect "one connection for three requests" eq "$(curl -s -o /dev/null -o /dev/null -o /dev/null -w '%{num_connects}' \
  "$url/healthz" "$url/card/ana+novak.png" "$url/info/a.json" | tr -d '\n')" 100

echo "== bad input: a clear answer and nothing else"
long_name=$(printf 'a%.0s' $(seq 101))
long_target="/card/$(printf 'a%.0s' $(seq 2100)).png"
while IFS='|' read -r want method path words; do
  [[ -z $want ]] && continue
  out=$(curl -s -X "$method" -w '\n%{http_code}' "$url$path")
  got=${out##*$'\n'}
  body=${out%$'\n'*}
  if [[ $got == "$want" && ( -z $words || $body == *"$words"* ) ]]; then pass "$method ${path:0:60} -> $want"
  else fail "$method ${path:0:60} -> $want (got $got: ${body:0:120})"; fi
done <<EOF2
400|GET|/card/%E2%80%AEana.png|character U+202E (a bidirectional control) at position 1 is not allowed
400|GET|/card/2026.png|it has no letter
400|GET|/card/%EE%80%80ana.png|U+E000 (private use) at position 1
400|GET|/card/a%00b.png|U+0000
400|GET|/card/ana%2.png|percent-encoded
400|GET|/card/ana%zznovak.bmp|percent-encoded
400|GET|/card/$long_name.png|too long
400|GET|/card/ana.png?year=0|the year must be a whole number from 1 to 9999
400|GET|/card/ana.png?year=10000|the year must be a whole number from 1 to 9999
400|GET|/card/ana.png?year=02025|the year must be a whole number from 1 to 9999
400|GET|/card/ana.png?year=-5|the year must be a whole number from 1 to 9999
400|GET|/card/ana.png?year=|the year must be a whole number from 1 to 9999
400|GET|/card/ana.png?year=2025&year=2026|at most once
400|GET|/card/ana.png?year=%zz|percent-encoded
400|GET|/info/ana.json?year=2025|caption
400|GET|/c/2026|it has no letter
404|GET|/card/ana.gif|/card/NAME.png
404|GET|/card/ana.PNG|/card/NAME.png
404|GET|/card/ana|/card/NAME.png
404|GET|/card/ana/novak.png|%2F
404|GET|/info/ana.txt|/info/NAME.json
400|GET|/print/ana.pdf?size=a7|a6, a5, 5x7, 4x6
400|GET|/print/ana.pdf?size=A6|a6, a5, 5x7, 4x6
400|GET|/print/ana.pdf?size=a6&size=a5|at most once
400|GET|/print/2026.pdf?size=a6|it has no letter
404|GET|/print/ana.png|/print/NAME.pdf
404|GET|/print/ana|/print/NAME.pdf
404|GET|/nothing-here|not found
404|GET|/healthz/x|not found
405|POST|/card/ana.png|only GET and HEAD
405|DELETE|/healthz|only GET and HEAD
405|OPTIONS|/card/ana.png|only GET and HEAD
414|GET|$long_target|longer than 2048 bytes
EOF2
expect "405 says Allow: GET, HEAD" has "$(curl -s -D - -o /dev/null -X PUT "$url/card/a.png")" $'Allow: GET, HEAD\r'
expect "errors are plain text, never sniffed" has "$(curl -s -D - -o /dev/null "$url/card/%3Cb%3E.png")" "X-Content-Type-Options: nosniff"
expect "headers over 16 KB: 431" eq "$(status -H "X-Big: $(head -c 17000 /dev/zero | tr '\0' a)" "$url/healthz")" 431
huge_target=$(printf 'GET /card/%s.png HTTP/1.1\r\nHost: x\r\n\r\n' "$(head -c 20000 /dev/zero | tr '\0' a)" | od -An -v -tx1 | tr -d ' \n')
expect "a target over 16 KB: 414" eq "$($raw "$main_port" send "$huge_target")" "HTTP/1.1 414 URI Too Long"
while IFS='|' read -r what request; do
  expect "malformed: $what -> 400" eq "$($raw "$main_port" send "$(printf "$request" | od -An -v -tx1 | tr -d ' \n')")" "HTTP/1.1 400 Bad Request"
done <<'EOF2'
garbage|GARBAGE\r\n\r\n
no version|GET /healthz\r\n\r\n
bad version|GET /healthz HTTP/9.x\r\n\r\n
a space in the target|GET /card/a b.png HTTP/1.1\r\nHost: x\r\n\r\n
a header without a colon|GET /healthz HTTP/1.1\r\nHost x\r\n\r\n
a GET with a body|GET /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc
an absolute target|GET http://x/healthz HTTP/1.1\r\nHost: x\r\n\r\n
EOF2
expect "still answering after all that" eq "$(curl -s "$url/healthz")" ok

echo "== the static page: its files and nothing else"
index=$(curl -s -D - "$url/")
expect "/ is index.html, as HTML" has "$index" $'Content-Type: text/html; charset=utf-8\r'
expect "the page is told it is served here" has "$index" '<meta name="greetcard-service" content="/">'
expect "a script's type" has "$(curl -s -D - -o /dev/null "$url/page.js")" "text/javascript"
expect "a folder's index.html" eq "$(curl -s "$url/sub/")" sub
for path in /escape.txt /up/outside.txt /../outside.txt /%2e%2e/outside.txt /sub/..%2F..%2Foutside.txt /.hidden/x.txt /empty/ /empty "/index.html%00.js"; do
  expect "nothing for $path" eq "$(status --path-as-is "$url$path")" 404
done

echo "== /c/NAME: the card as a link"
page=$(curl -s -D - "$url/c/ana+novak?year=2025")
expect "a page" has "$page" $'Content-Type: text/html; charset=utf-8\r'
expect "og:image absolute, from the Host header" has "$page" "<meta property=\"og:image\" content=\"$url/card/ana+novak.png?year=2025\">"
expect "og:title" has "$page" '<meta property="og:title" content="Greeting card for ana novak">'
expect "og:description" has "$page" '<meta property="og:description" content="'
expect "twitter:card" has "$page" '<meta name="twitter:card" content="summary_large_image">'
expect "the card as an <img>" has "$page" '<img src="/card/ana+novak.png?year=2025" width="700" height="525"'
expect "the live page's link" has "$page" 'href="/?name=ana+novak&amp;year=2025"'
expect "a Host header the page cannot show is not used" has \
  "$(curl -s -H 'Host: x"><script>alert(1)</script>' "$url/c/ana")" "content=\"$url/card/ana.png\""
expect "a name-like hostile Host is not used either" has \
  "$(curl -s -H 'Host: a b' "$url/c/ana")" "content=\"$url/card/ana.png\""
# Markup is a name like any other: its page shows it as text, never as markup.
for hostile in '%3Cscript%3Ealert(1)%3C%2Fscript%3E' '%22%3E%3Cimg%20src=x%20onerror=alert(1)%3E' 'ana%26amp;'; do
  answer=$(curl -s -D - "$url/c/$hostile")
  expect "hostile name $hostile: a page" has "$answer" "HTTP/1.1 200"
  expect "hostile name $hostile: no markup of its own" bash -c '! grep -q "<script>alert\|<img src=x" <<<"$1"' _ "$answer"
done
expect "a name's markup shown as text" has "$(curl -s "$url/c/%3Cscript%3Ealert(1)%3C%2Fscript%3E")" "&lt;script&gt;alert(1)&lt;/script&gt;"
expect "&amp; escaped again" has "$(curl -s "$url/c/ana%26amp;")" "ana&amp;amp;"

echo "== health and metrics"
expect "/healthz" eq "$(curl -s "$url/healthz")" ok
m=$(curl -s "$url/metrics")
for series in 'greetcard_http_requests_total{route="card",status="200"}' 'greetcard_http_requests_total{route="card",status="400"}' \
  'greetcard_render_seconds_bucket{le="+Inf"}' greetcard_render_seconds_count greetcard_cache_hits_total \
  greetcard_cache_misses_total greetcard_cache_bytes greetcard_render_queue_length greetcard_requests_shed_total; do
  expect "metrics: $series" has "$m" "$series "
done

echo "== slow, idle and too many clients"
start slow --idle-timeout 1 --max-connections 3 --render-threads 1
slow_out=$($raw "$slow_port" slow 10)
expect "a byte a second is cut off within 10 s ($slow_out)" bash -c "[[ '$slow_out' =~ ^cut\ off\ after\ ([0-9]+)\.[0-9]\ s$ ]] && (( \${BASH_REMATCH[1]} < 10 ))"
idle_out=$($raw "$slow_port" idle)
expect "an idle connection closes after the idle timeout ($idle_out)" bash -c "[[ '$idle_out' =~ ^closed\ after\ (0|1|2)\. ]]"
expect "the connection cap: 3 of 5 kept" eq "$($raw "$slow_port" cap 5)" "kept 3 of 5"
expect "answering again once they are gone" eq "$(curl -s "$slow_url/healthz")" ok

echo "== under load: a full queue, one render for many askers"
start busy --render-threads 1 --queue 1
curls=()
for k in a b c d e f; do
  curl -s -D "$work/shed$k.h" -o /dev/null -w '%{http_code}\n' "$busy_url/card/shed+test+$k.png" > "$work/shed$k.code" &
  curls+=($!)
done
wait "${curls[@]}"
codes=$(cat "$work"/shed*.code | sort | uniq -c | xargs)
shed=$(cat "$work"/shed*.code | grep -c 503 || true)
expect "one thread and one place in the queue: the others get 503 ($codes)" bash -c "(( $shed >= 3 && $shed <= 4 ))"
expect "every 503 says when to retry" eq "$(cat "$work"/shed*.h | grep -c '^Retry-After: [0-9]' || true)" "$shed"
expect "metrics count the shed requests" eq "$(metric "$busy_url" greetcard_requests_shed_total)" "$shed"
renders_before=$(metric "$busy_url" greetcard_render_seconds_count)
curls=()
for k in $(seq 20); do
  curl -s -o "$work/same$k.png" "$busy_url/card/twenty+at+once.png" &
  curls+=($!)
done
wait "${curls[@]}"
expect "20 askers of one card got it" eq "$(sha256sum "$work"/same*.png | cut -d' ' -f1 | sort -u | wc -l)" 1
"$render" "twenty at once" -o "$work/twenty.png"
expect "... and it is the card" cmp -s "$work/same1.png" "$work/twenty.png"
expect "rendered once" eq "$(metric "$busy_url" greetcard_render_seconds_count)" "$((renders_before + 1))"
expect "a cached card is answered while the thread renders" bash -c "
  curl -s -o /dev/null '$busy_url/card/busy+thread.webp' &
  sleep 0.3
  code=\$(curl -s -m 2 -o /dev/null -w '%{http_code}' '$busy_url/card/twenty+at+once.png'); wait; [[ \$code == 200 ]]"

echo "== SIGTERM during a render: the answer is finished, then exit 0"
start term --render-threads 1
curl -s -o "$work/term.webp" -w '%{http_code}' "$term_url/card/ana+novak.webp" > "$work/term.code" &
curl_pid=$!
for _ in $(seq 50); do [[ $(metric "$term_url" greetcard_renders_running) == 1 ]] && break; sleep 0.1; done
kill -TERM "$term_pid"
sleep 0.3
expect "no new connections after SIGTERM" bash -c "! curl -s -m 2 -o /dev/null '$term_url/healthz'"
start_wait=$SECONDS
term_status=0
wait "$term_pid" || term_status=$?
wait "$curl_pid" || true
expect "exit status 0" eq "$term_status" 0
expect "within 10 s" bash -c "(( $SECONDS - $start_wait <= 10 ))"
expect "the render in flight was answered whole" cmp -s "$work/term.webp" "$work/r.webp"
expect "the log says why it stopped" has "$(cat "$work/term.log")" "SIGTERM"

echo "== the log: one line a request, hostile bytes escaped"
expect "one line per request" has "$(cat "$work/main.log")" "GET /card/ana+novak.png 200 "
expect "no raw control bytes" bash -c "! LC_ALL=C grep -q \$'[\x01-\x08\x0b-\x1f]' '$work/main.log'"

kill -TERM "$main_pid" "$slow_pid" "$busy_pid"
for pid in "$main_pid" "$slow_pid" "$busy_pid"; do
  s=0
  wait "$pid" || s=$?
  expect "server $pid stopped cleanly" eq "$s" 0
done
pids=()

echo "greetcard-serve: $failures failed"
((failures == 0))
