#!/usr/bin/env bash
# Builds the text libraries (FreeType, HarfBuzz, FriBidi, utf8proc; libwebp
# for Windows) as static libraries for one target, from the sources pinned
# in deps/sources.txt, and unpacks the pinned fonts:
#   scripts/text-libs.sh native|windows|web
#     build-deps/TARGET/{include,lib}   the libraries (cmake/text_libs.cmake finds them)
#     build-deps/fonts/                 the fonts, each package's licence beside them
#     build-deps/downloads/             the verified downloads, kept
# Done once: a second call with the same deps/, the same manifest and this
# same script returns at once. A prefix is built in a temporary folder and
# moved into place whole, so an interrupted build leaves none half-made.
# Installs the Debian packages it needs if they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
target=${1:-}
case $target in
  native | windows | web) ;;
  *) echo "usage: scripts/text-libs.sh native|windows|web" >&2; exit 2 ;;
esac
out=$root/build-deps
manifest=deps/sources.txt

die() { echo "text-libs: $*" >&2; exit 1; }

# fetch NAME: downloads the manifest's file for NAME unless a verified copy
# is there; sets $fetched to its path.
fetch() {
  local name=$1 version url sum got
  read -r name version url sum < <(awk -v n="$1" '$1 == n && !/^#/' "$manifest") ||
    die "$manifest has no line for $1"
  fetched=$out/downloads/${url##*/}
  if [[ -f $fetched ]] && [[ $(sha256sum "$fetched" | cut -c1-64) == "$sum" ]]; then
    return
  fi
  echo "Downloading $url"
  rm -f "$fetched"
  curl -fsSL --retry 3 --connect-timeout 30 -o "$fetched.part" "$url" ||
    { rm -f "$fetched.part"; die "could not download $url"; }
  got=$(sha256sum "$fetched.part" | cut -c1-64)
  if [[ $got != "$sum" ]]; then
    rm -f "$fetched.part"
    die "$url has SHA-256 $got, $manifest pins $sum: not used"
  fi
  mv "$fetched.part" "$fetched"
}

# Replaces folder $2 with the finished folder $1, stamped $3.
put_in_place() {
  echo "$3" >"$1/.stamp"
  rm -rf "$2.old"
  [[ ! -e $2 ]] || mv "$2" "$2.old"
  mv "$1" "$2"
  rm -rf "$2.old"
}

build_fonts() {
  local fonts=$work/fonts package file unpacked=""
  mkdir -p "$fonts"
  while read -r package file; do
    [[ -z $package || $package == \#* ]] && continue
    if [[ " $unpacked " != *" $package "* ]]; then
      fetch "$package"
      dpkg-deb -x "$fetched" "$work/deb-$package"
      cp "$work/deb-$package/usr/share/doc/$package/copyright" "$fonts/$package-copyright.txt"
      unpacked+=" $package"
    fi
    cp "$work/deb-$package/$file" "$fonts/" || die "$package has no $file (deps/fonts.txt)"
  done <deps/fonts.txt
  chmod 0644 "$fonts"/*
  put_in_place "$fonts" "$out/fonts" "$fonts_stamp"
  echo "Fonts in build-deps/fonts"
}

# FriBidi's Unicode tables as its own build makes them: its generators,
# built for this machine, over the Unicode data in the same tarball (the
# tables the tarball also ships are of an older Unicode version). They
# replace the shipped ones in the unpacked source.
fribidi_tables() {
  local src=$work/src/fribidi gen=$work/fribidi-gen tab inputs
  local flags=(-O1 -DHAVE_STRINGIZE -DDONT_HAVE_FRIBIDI_CONFIG_H -DHAVE_STDLIB_H -DHAVE_STRING_H
               -DHAVE_STRINGS_H -DSTDC_HEADERS=1 -I"$gen" -I"$src" -I"$src/lib" -I"$src/gen.tab")
  mkdir -p "$gen"
  gcc "${flags[@]}" -o "$gen/gen-unicode-version" "$src/gen.tab/gen-unicode-version.c"
  (cd "$src/gen.tab" && "$gen/gen-unicode-version" unidata/ReadMe.txt unidata/BidiMirroring.txt \
    gen-unicode-version) >"$gen/fribidi-unicode-version.h"
  # table, then its inputs, as in gen.tab/meson.build
  while read -r tab inputs; do
    gcc "${flags[@]}" -o "$gen/gen-$tab-tab" "$src/gen.tab/gen-$tab-tab.c" "$src/gen.tab/packtab.c"
    # shellcheck disable=SC2086
    (cd "$src/gen.tab" && "$gen/gen-$tab-tab" 2 $inputs "gen-$tab-tab") >"$gen/$tab.tab.i" 2>>"$gen/log"
  done <<'TABLES'
bidi-type unidata/UnicodeData.txt
joining-type unidata/UnicodeData.txt unidata/ArabicShaping.txt
arabic-shaping unidata/UnicodeData.txt
mirroring unidata/BidiMirroring.txt
brackets unidata/BidiBrackets.txt unidata/UnicodeData.txt
brackets-type unidata/BidiBrackets.txt
TABLES
  cp "$gen"/*.tab.i "$gen/fribidi-unicode-version.h" "$src/lib/"
}

build_libs() {
  local libs=(freetype harfbuzz fribidi utf8proc) started=$SECONDS
  [[ $target != windows ]] || libs+=(libwebp)
  mkdir -p "$work/src"
  for name in "${libs[@]}"; do
    fetch "$name"
    mkdir -p "$work/src/$name"
    tar -xf "$fetched" -C "$work/src/$name" --strip-components=1
  done
  fribidi_tables
  # Only the flags of deps/CMakeLists.txt, whatever the caller's environment.
  local configure=(env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS
                   cmake -S deps -B "$work/build" -G Ninja -DTEXT_SRC="$work/src"
                   -DCMAKE_INSTALL_PREFIX="$work/prefix")
  case $target in
    native) CC=gcc CXX=g++ "${configure[@]}" >"$work/configure.log" 2>&1 ;;
    windows) "${configure[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
               -DTEXT_WEBP=ON >"$work/configure.log" 2>&1 ;;
    web) source scripts/emscripten-env.sh
         emcmake "${configure[@]}" >"$work/configure.log" 2>&1 ;;
  esac || { cat "$work/configure.log" >&2; die "configuring the $target build failed"; }
  cmake --build "$work/build" -j "${JOBS:-2}" >"$work/build.log" ||
    { tail -n 60 "$work/build.log" >&2; die "building the $target libraries failed"; }
  cmake --install "$work/build" >/dev/null
  put_in_place "$work/prefix" "$out/$target" "$libs_stamp"
  echo "Text libraries for $target in build-deps/$target ($((SECONDS - started)) s)"
}

# What decides a build: the target, this script, the mingw toolchain and deps/
# but the list of fonts. The fonts: the manifest, their list and the code
# above that unpacks them.
libs_stamp=$({ echo "$target"
               find scripts/text-libs.sh cmake/mingw-w64-x86_64.cmake deps -type f ! -path deps/fonts.txt -print0 | LC_ALL=C sort -z |
                 xargs -0 sha256sum; } | sha256sum | cut -c1-64)
fonts_stamp=$({ sha256sum "$manifest" deps/fonts.txt; declare -f build_fonts; } | sha256sum | cut -c1-64)
up_to_date() {  # folder, stamp
  [[ -f $1/.stamp && $(<"$1/.stamp") == "$2" ]]
}
current() { up_to_date "$out/$target" "$libs_stamp" && up_to_date "$out/fonts" "$fonts_stamp"; }
current && exit 0

# One build at a time: build trees configured side by side wait here for
# the first, then find its result.
mkdir -p "$out/downloads"
exec 9>"$out/.lock"
flock 9
current && exit 0  # built by the call this one waited for

# gcc builds FriBidi's table generators for every target.
packages=(curl xz-utils bzip2 cmake ninja-build gcc)
case $target in
  native) packages+=(g++) ;;
  windows) packages+=(g++-mingw-w64-x86-64-posix) ;;
  web) packages+=(emscripten node-acorn nodejs) ;;
esac
scripts/install-missing.sh "${packages[@]}"

# What an earlier build left when it was killed.
rm -rf "$out"/.work-*
work=$(mktemp -d "$out/.work-$target.XXXXXX")
trap 'rm -rf "$work"' EXIT

up_to_date "$out/fonts" "$fonts_stamp" || build_fonts
up_to_date "$out/$target" "$libs_stamp" || build_libs
