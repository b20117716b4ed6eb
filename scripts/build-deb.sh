#!/usr/bin/env bash
# Makes the Debian package from a built tree:
#   scripts/build-deb.sh BUILD_DIR OUT_DIR [SITE_DIR]
# writes OUT_DIR/greetcard_VERSION_amd64.deb: what `cmake --install` puts
# under /usr (packaging/install.cmake), stripped, with the manual pages and
# the changelog compressed, the machine-readable copyright file, the web
# page of SITE_DIR (build-web/site) in /usr/share/greetcard/site where
# greetcard-serve finds it, and the dependencies dpkg-shlibdeps finds for
# the programs (runtime libraries only). Times inside are SOURCE_DATE_EPOCH
# (default: the commit's time), owners root: the same tree gives the same
# bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(readlink -f "$1")
out=$(readlink -m "$2")
site=${3:+$(readlink -f "$3")}
scripts/install-missing.sh dpkg-dev binutils gzip

version=$(sed -n 's/^#define GREETCARD_VERSION "\(.*\)"$/\1/p' "$build/generated/greetcard_version.h")
[[ -n $version ]] || { echo "no version in $build/generated/greetcard_version.h" >&2; exit 1; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
maintainer="greetcard maintainers <maintainers@users.noreply.c-seed-5f67bb49.example>"
deb=$out/greetcard_${version}_amd64.deb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022
stage=$work/greetcard
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

# As Debian's own packages are: no symbols, no compiler notes.
for program in "$stage"/usr/bin/*; do
  strip --remove-section=.comment --remove-section=.note "$program"
done
gzip -9n "$stage"/usr/share/man/man1/*.1
if [[ -n $site ]]; then
  [[ -f $site/index.html ]] || { echo "no web page in $site" >&2; exit 1; }
  mkdir -p "$stage/usr/share/greetcard"
  cp -r "$site" "$stage/usr/share/greetcard/site"
  mkdir -p "$stage/usr/share/lintian/overrides"
  cp packaging/debian/lintian-overrides "$stage/usr/share/lintian/overrides/greetcard"
fi

doc=$stage/usr/share/doc/greetcard
mkdir -p "$doc"
{
  cat packaging/debian/copyright.in
  echo
  awk '/^License: bitstream-vera$/ {on = 1} on && /^$/ {exit} on' assets/DejaVuSans-LICENSE.txt
} >"$doc/copyright"
# Lines wrapped by bytes, whichever awk and locale.
LC_ALL=C awk -v maintainer="$maintainer" -f packaging/debian/changelog-from-markdown.awk CHANGELOG.md >"$work/changelog"
while read -r day; do
  sed -i "s/@DATE $day@/$(LC_ALL=C date -u -R -d "$day")/" "$work/changelog"
done < <(grep -o '@DATE [0-9-]*@' "$work/changelog" | cut -d' ' -f2 | tr -d @)
gzip -9n <"$work/changelog" >"$doc/changelog.gz"

# Dependencies: the packages that hold the libraries the programs link.
mkdir -p "$work/shlibs/debian" "$stage/DEBIAN"
printf 'Source: greetcard\n\nPackage: greetcard\nArchitecture: amd64\n' >"$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$stage"/usr/bin/* | sed -n 's/^shlibs:Depends=//p')
[[ -n $depends ]] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }

# In KiB, as dpkg counts it: each file rounded up, one per folder; not du,
# whose figure depends on the file system the stage is on.
installed_size=$(cd "$stage" && find usr \( -type f -printf '%s\n' \) -o \( -type d -printf '1024\n' \) |
  awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
cat >"$stage/DEBIAN/control" <<EOF
Package: greetcard
Version: $version
Architecture: amd64
Maintainer: $maintainer
Installed-Size: $installed_size
Depends: $depends
Suggests: bash-completion
Section: graphics
Priority: optional
Description: greeting card painted from a name
 greetcard asks for a name and paints a generative-art greeting card from
 it: closed-form mathematical fields, one of eighteen brush modes, a
 hundred shaded ornaments and a greeting line with the name. The same name
 always gives the same picture, on every machine.
 .
 The package holds the window (greetcard, with a menu entry);
 greetcard-render, which makes cards from the command line without a
 display: one card or thousands from a names file, as BMP, PNG or animated
 WebP, split over many machines if need be; and greetcard-serve, which
 answers any name with its card over HTTP and serves the web page.
EOF
(cd "$stage" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$stage/DEBIAN/md5sums"

# Fixed permissions and times, whatever the umask and clock of the build.
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage"/usr/bin/*
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

mkdir -p "$out"
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$stage" "$deb" >/dev/null
echo "Built $deb"
