#!/usr/bin/env bash
# The packaging steps give the same bytes when run again later, from
# another folder and with another umask: the .deb from the Release build,
# the Windows zip and the site archive (each script's own packing, on the
# programs already built). Whether the compilers' output is the same from
# another folder is the full double build in docs/release.md.
#   tests/package/same_bytes.sh   (after scripts/build.sh, build-windows.sh, build-web.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(sed -n 's/^#define GREETCARD_VERSION "\(.*\)"$/\1/p' build/generated/greetcard_version.h)
deb=greetcard_${version}_amd64.deb zip=greetcard-$version-windows-x86_64.zip site=greetcard-$version-site.tar.gz

# Each packing step run once as it is (no compiling: the builds are made)...
scripts/build-deb.sh build "$work/first" build-web/site >/dev/null
scripts/build-windows.sh >/dev/null && scripts/build-web.sh >/dev/null
cp "build-windows/$zip" "build-web/$site" "$work/first/"
sleep 1  # so that any time taken from the clock would differ
# ...and again, from another folder, with another umask.
(
  umask 077
  cd "$work" && TMPDIR=$work "$OLDPWD/scripts/build-deb.sh" "$OLDPWD/build" "$work/second" "$OLDPWD/build-web/site" >/dev/null
)
(umask 077 && scripts/build-windows.sh >/dev/null && scripts/build-web.sh >/dev/null)
cp "build-windows/$zip" "build-web/$site" "$work/second/"
for f in "$deb" "$zip" "$site"; do
  cmp -s "$work/first/$f" "$work/second/$f" || fail "$f differs between two runs"
done
echo "same bytes twice: $deb $zip $site"
