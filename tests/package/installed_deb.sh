#!/usr/bin/env bash
# The Debian package, installed: made from a built tree (scripts/build-deb.sh),
# checked by lintian, installed with apt-get, its programs run from /usr/bin
# (the golden cards, the window under Xvfb end to end, --version, the manual
# pages, the menu entry, the completion, greetcard-serve with the page),
# then purged, leaving nothing. Without root it unpacks the package with
# dpkg -x and runs the programs from there instead.
#   tests/package/installed_deb.sh BUILD_DIR [SITE_DIR]   (SITE_DIR: build-web/site)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$(readlink -f "$1")
site=${2:-}
scripts/install-missing.sh lintian desktop-file-utils bash-completion xvfb xauth file curl

work=$(mktemp -d)
installed="" serve_pid=""
cleanup() {
  [[ -n $serve_pid ]] && kill "$serve_pid" 2>/dev/null || true
  if [[ -n $installed ]]; then
    apt-get -o DPkg::Lock::Timeout=600 purge -y -qq greetcard >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

scripts/build-deb.sh "$build" "$work" ${site:+"$site"} >/dev/null
debs=("$work"/greetcard_*_amd64.deb)
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[[ $(basename "$deb") == "greetcard_${version}_amd64.deb" ]] || fail "package named $(basename "$deb")"
grep -q "^#define GREETCARD_VERSION \"$version\"$" "$build/generated/greetcard_version.h" ||
  fail "package version $version is not the build's"

echo "-- lintian"
lintian --fail-on error,warning "$deb"

echo "-- dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* && $depends == *libc6* ]] || fail "Depends lacks the libraries: $depends"
[[ $depends != *-dev* ]] || fail "Depends names a development package: $depends"
# Everything apt would install for it on a bare system (a dpkg status with
# no package in it; simulated, nothing is fetched): runtime packages only.
: >"$work/empty-status"
apt-get -s -o Dir::State::status="$work/empty-status" install "$deb" >"$work/bare" 2>&1 ||
  fail "apt-get cannot install the package on a bare system: $(tail -3 "$work/bare")"
pulled=$(awk '$1 == "Inst" {print $2}' "$work/bare")
[[ $pulled == *libqt6widgets6* ]] || fail "a bare system's install lacks Qt: $(head -c 300 "$work/bare")"
dev=$(grep -e '-dev$' <<<"$pulled" || true)
[[ -z $dev ]] || fail "on a bare system the package pulls development packages: $dev"

if [[ $(id -u) -eq 0 ]]; then
  if dpkg-query -W -f='${Status}' greetcard 2>/dev/null | grep -q "install ok installed"; then
    fail "greetcard is installed on this machine already; remove it first (apt-get purge greetcard)"
  fi
  # What was there before, to check that the purge leaves exactly that.
  dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | sed 's|/$||; /^$/d' >"$work/paths"
  while read -r p; do [[ -e $p ]] && echo "$p"; done <"$work/paths" >"$work/before"
  echo "-- apt-get install ./$(basename "$deb")"
  installed=1
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >/dev/null
  prefix=""
else
  echo "-- not root: unpacked with dpkg -x instead of installed"
  dpkg -x "$deb" "$work/unpacked"
  prefix=$work/unpacked
fi
bin=$prefix/usr/bin
share=$prefix/usr/share

echo "-- the programs"
programs=$(dpkg-deb -c "$deb" | awk '$6 ~ /^\.\/usr\/bin\/./ {sub(".*/", "", $6); print $6}')
for name in $programs; do
  said=$(env -u DISPLAY "$bin/$name" --version)
  [[ $said == "$name $version" ]] || fail "$name --version said '$said'"
  [[ -f $share/man/man1/$name.1.gz ]] || fail "no manual page for $name"
  zcat "$share/man/man1/$name.1.gz" | grep -q "^\.TH .* \"greetcard $version\"" ||
    fail "$name's manual page does not give version $version"
done
[[ -x $bin/greetcard && -x $bin/greetcard-render ]] || fail "a program is missing"
desktop-file-validate "$share/applications/greetcard.desktop"
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/greetcard.png
  [[ $(file -b "$icon") == "PNG image data, $size x $size,"* ]] || fail "icon $icon: $(file -b "$icon")"
done
zcat "$share/doc/greetcard/changelog.gz" | head -1 | grep -q "^greetcard ($version) " ||
  fail "the changelog does not start with $version"
grep -q "^License: bitstream-vera$" "$share/doc/greetcard/copyright" || fail "the copyright lacks the font's licence"

# The completion offers the formats after --format and the options after -.
complete_words() {  # words of the command line; prints the offers
  bash -c 'source /usr/share/bash-completion/bash_completion
    source "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _greetcard_render
    printf "%s\n" "${COMPREPLY[@]}"' "$share/bash-completion/completions/greetcard-render" "$@"
}
[[ $(complete_words greetcard-render --format "" | tr '\n' ' ') == "bmp png webp " ]] ||
  fail "completion after --format: $(complete_words greetcard-render --format "")"
[[ $(complete_words greetcard-render --an) == "--animate" ]] || fail "completion of --an"

if [[ -x $bin/greetcard-serve ]]; then
  echo "-- the installed greetcard-serve, on 127.0.0.1"
  "$bin/greetcard-serve" --port 0 --render-threads 1 -q >"$work/serve.out" 2>"$work/serve.log" &
  serve_pid=$!
  for _ in $(seq 100); do grep -q '^listening on ' "$work/serve.out" && break; sleep 0.1; done
  url=$(sed -n 's#^listening on \(http://127\.0\.0\.1:[0-9]*\)/$#\1#p' "$work/serve.out")
  [[ -n $url ]] || fail "greetcard-serve did not start: $(cat "$work/serve.log")"
  golden=$(sed -n 's/^\([0-9a-f]\{64\}\) "ana novak"$/\1/p' tests/golden/cards.txt)
  got=$(curl -sf --max-time 60 "$url/card/ana+novak.bmp" | sha256sum | cut -d' ' -f1)
  [[ $got == "$golden" ]] || fail "greetcard-serve's card for ana novak is not the golden one"
  if [[ -n $site ]]; then
    # Without --site it serves the page the package installed.
    [[ -f $share/greetcard/site/index.html ]] || fail "the page is not in the package"
    for file in page.js card_worker.wasm; do
      curl -sf --max-time 10 "$url/$file" | cmp -s - "$site/$file" || fail "greetcard-serve does not serve the installed $file"
    done
    curl -sf --max-time 10 "$url/" | grep -q '<meta name="greetcard-service"' || fail "greetcard-serve does not serve the page at /"
  fi
  kill "$serve_pid"
  wait "$serve_pid" 2>/dev/null || true
  serve_pid=""
fi

echo "-- the golden cards from the installed greetcard-render"
tests/golden/check_render_tool.sh "$bin/greetcard-render" tests/golden/cards.txt
echo "-- the installed window, end to end"
xvfb-run -a -s "-screen 0 1024x768x24" tests/app/e2e_window.sh "$bin/greetcard"

if [[ -n $installed ]]; then
  echo "-- apt-get purge greetcard"
  apt-get -o DPkg::Lock::Timeout=600 purge -y -qq greetcard >/dev/null
  installed=""
  ! dpkg-query -W -f='${Status}' greetcard 2>/dev/null | grep -q "installed" || fail "still installed"
  while read -r p; do [[ -e $p ]] && echo "$p"; done <"$work/paths" >"$work/after"
  left=$(comm -13 <(sort "$work/before") <(sort "$work/after"))
  [[ -z $left ]] || fail "left behind after the purge: $left"
fi
echo "installed package: ok ($(basename "$deb"))"
