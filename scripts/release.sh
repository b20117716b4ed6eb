#!/usr/bin/env bash
# Builds every release artifact from the committed tree into dist/:
#   greetcard_VERSION_amd64.deb              Debian 12 package (scripts/build-deb.sh)
#   greetcard-VERSION-windows-x86_64.zip     the two .exe files (scripts/build-windows.sh)
#   greetcard-VERSION-site.tar.gz            the static web page (scripts/build-web.sh)
#   SHA256SUMS                               their SHA-256
# The sources are the commit's (git archive HEAD), built afresh in
# build-release/; uncommitted changes are not in a release. Two runs from
# the same commit, in any folders, give the same bytes: times come from
# SOURCE_DATE_EPOCH (the commit's time), archives list their members in a
# fixed order with fixed owners, and the build folder is not in the programs.
#   scripts/release.sh [OUT_DIR]     (default dist/)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
out=$(readlink -m "${1:-dist}")
export SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
# Sorting, dates and messages alike on every machine.
export LC_ALL=C TZ=UTC
commit=$(git rev-parse HEAD)
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
  echo "note: the working tree has uncommitted changes; the release is made from $commit without them"

work=$repo/build-release
rm -rf "$work"
mkdir -p "$work/src"
git archive "$commit" | tar -x -C "$work/src"
src=$work/src
cd "$src"
scripts/setup.sh >/dev/null
scripts/install-missing.sh lintian desktop-file-utils >/dev/null
# The pinned downloads of this checkout, if any (each is verified again).
if [[ -d $repo/build-deps/downloads ]]; then
  mkdir -p build-deps && cp -r "$repo/build-deps/downloads" build-deps/
fi
scripts/text-libs.sh native >/dev/null

# Where the sources and builds are must not reach the programs (the
# compiler writes file names for assertions and the like).
prefix_map="-ffile-prefix-map=$src/="
# Debian's usual hardening for the Linux programs: fortified libc calls,
# stack protector, read-only relocations resolved at start.
CXXFLAGS="$prefix_map -D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
LDFLAGS="-Wl,-z,relro -Wl,-z,now" \
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGREETCARD_BENCH=OFF >/dev/null
programs=(greetcard greetcard-render)
# The target list is read whole before it is searched: `... | grep -q`
# would close the pipe at the match, ninja could then die of SIGPIPE while
# still printing, and pipefail would make the test false on some runs, so
# greetcard-serve went unbuilt and the package step failed much later.
targets=$(cmake --build build --target help)
grep -q '^greetcard-serve:' <<<"$targets" && programs+=(greetcard-serve)
cmake --build build --target "${programs[@]}"
version=$(sed -n 's/^#define GREETCARD_VERSION "\(.*\)"$/\1/p' build/generated/greetcard_version.h)
echo "== greetcard $version from $commit"
# The renderer must make the golden cards before it is shipped.
tests/golden/check_render_tool.sh build/bin/greetcard-render tests/golden/cards.txt

rm -rf "$out"
mkdir -p "$out"

CXXFLAGS="$prefix_map" scripts/build-windows.sh
cp "build-windows/greetcard-$version-windows-x86_64.zip" "$out/"

CXXFLAGS="$prefix_map" scripts/build-web.sh
cp "build-web/greetcard-$version-site.tar.gz" "$out/"

# The package carries the page too, for greetcard-serve to serve.
scripts/build-deb.sh build "$out" build-web/site
lintian --fail-on error,warning "$out/greetcard_${version}_amd64.deb"

cd "$out"
sha256sum -- *.deb *.zip *.tar.gz >SHA256SUMS
echo "== Release $version in $out:"
cat SHA256SUMS
