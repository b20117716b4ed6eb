#!/usr/bin/env bash
# Builds the web page: the core compiled to WebAssembly with Debian's
# emscripten, plus the page's own files, into a static site in
# build-web/site/ (index.html and its assets) that any static file server
# can serve, and as build-web/greetcard-VERSION-site.tar.gz. Installs what is
# missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh emscripten node-acorn nodejs cmake ninja-build gzip

# Debian's emscripten: its node modules and, should the shipped cache lack a
# library, a private cache in build-web/emcache.
source scripts/emscripten-env.sh
# The text libraries for WebAssembly, from their pinned sources (once).
scripts/text-libs.sh web

# Same numeric rules as the desktop build (top-level CMakeLists.txt adds
# -ffp-contract=off and -fno-fast-math to every compile).
emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/cmake -j2

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp web/site/* "$site/"
cp build-web/cmake/bin/card_worker.js build-web/cmake/bin/card_worker.wasm "$site/"

# The service worker keeps the files below under a name that is a digest of
# them all: every build that changes a file gets a fresh cache.
files=$(cd "$site" && ls | grep -vx sw.js | LC_ALL=C sort)
build=$(cd "$site" && sha256sum $files | sha256sum | cut -c1-16)
list=$(printf "'%s', " ./ $files)
sed -i "s|@BUILD@|$build|; s|@FILES@|${list%, }|" "$site/sw.js"
if grep -q '@BUILD@\|@FILES@' "$site/sw.js"; then
  echo "sw.js kept a placeholder" >&2
  exit 1
fi

# Page weight: every file the page loads, gzip -9, as a first visit fetches them.
total=0
for f in "$site"/*; do
  total=$((total + $(gzip -9c "$f" | wc -c)))
done
echo "Site in $site: $(ls "$site" | tr '\n' ' ')"
echo "Page weight, gzip -9, cold: $total bytes"
# A first visit must stay within 300 KB.
if ((total > 300000)); then
  echo "The page is heavier than 300 KB compressed" >&2
  exit 1
fi

# The site as one archive for any static host: the version in its name,
# members sorted, times from SOURCE_DATE_EPOCH (default: the commit's),
# owners root: the same site gives the same bytes.
version=$(sed -n 's/^#define GREETCARD_VERSION "\(.*\)"$/\1/p' build-web/cmake/generated/greetcard_version.h)
folder=greetcard-$version-site
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
rm -rf "build-web/$folder" build-web/greetcard-*-site.tar.gz
cp -r "$site" "build-web/$folder"
find "build-web/$folder" -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +
tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --format=gnu \
  -C build-web -cf - "$folder" | gzip -9n >"build-web/$folder.tar.gz"
rm -rf "build-web/$folder"
echo "Site archive: build-web/$folder.tar.gz"
