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

# What decides a build: the target, this script and everything in deps/.
# The fonts depend on the manifest and this script only.
libs_stamp() {
  { echo "$target"; find scripts/text-libs.sh deps -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum; } |
    sha256sum | cut -c1-64
}
fonts_stamp() { sha256sum scripts/text-libs.sh "$manifest" | sha256sum | cut -c1-64; }
up_to_date() {  # folder, stamp
  [[ -f $1/.stamp && $(<"$1/.stamp") == "$2" ]]
}
if up_to_date "$out/$target" "$(libs_stamp)" && up_to_date "$out/fonts" "$(fonts_stamp)"; then
  exit 0
fi

die() { echo "text-libs: $*" >&2; exit 1; }

# One build at a time: build trees configured side by side wait here for
# the first, then find its result.
mkdir -p "$out/downloads"
exec 9>"$out/.lock"
flock 9

packages=(curl xz-utils bzip2 cmake ninja-build)
case $target in
  native) packages+=(gcc g++) ;;
  windows) packages+=(g++-mingw-w64-x86-64-posix) ;;
  web) packages+=(emscripten node-acorn nodejs) ;;
esac
scripts/install-missing.sh "${packages[@]}"

work=$(mktemp -d "$out/.work-$target.XXXXXX")
trap 'rm -rf "$work"' EXIT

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
  local fonts=$work/fonts deb
  mkdir -p "$fonts"
  # The scripts beyond Latin, Greek and Cyrillic (DejaVu Sans, in assets/)
  # that a name may be written in; the package has Tibetan as serif only.
  local noto=(Devanagari Bengali Gurmukhi Gujarati Oriya Tamil Telugu Kannada Malayalam Sinhala
              Thai Lao Khmer Myanmar Ethiopic)
  fetch fonts-noto-core
  deb=$work/deb-noto
  dpkg-deb -x "$fetched" "$deb"
  for s in "${noto[@]}"; do
    cp "$deb/usr/share/fonts/truetype/noto/NotoSans$s-Regular.ttf" "$fonts/"
  done
  cp "$deb/usr/share/fonts/truetype/noto/NotoSerifTibetan-Regular.ttf" "$fonts/"
  cp "$deb/usr/share/doc/fonts-noto-core/copyright" "$fonts/Noto-LICENSE.txt"
  fetch fonts-wqy-microhei
  deb=$work/deb-wqy
  dpkg-deb -x "$fetched" "$deb"
  cp "$deb/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" "$fonts/"
  cp "$deb/usr/share/doc/fonts-wqy-microhei/copyright" "$fonts/wqy-microhei-LICENSE.txt"
  chmod 0644 "$fonts"/*
  put_in_place "$fonts" "$out/fonts" "$(fonts_stamp)"
  echo "Fonts in build-deps/fonts"
}

build_libs() {
  local libs=(utf8proc) started=$SECONDS
  mkdir -p "$work/src"
  for name in "${libs[@]}"; do
    fetch "$name"
    mkdir -p "$work/src/$name"
    tar -xf "$fetched" -C "$work/src/$name" --strip-components=1
  done
  local configure=(cmake -S deps -B "$work/build" -G Ninja -DTEXT_SRC="$work/src"
                   -DCMAKE_INSTALL_PREFIX="$work/prefix")
  case $target in
    native) CC=gcc CXX=g++ "${configure[@]}" >"$work/configure.log" ;;
    windows) "${configure[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
               -DTEXT_WEBP=ON >"$work/configure.log" ;;
    web) source scripts/emscripten-env.sh
         emcmake "${configure[@]}" >"$work/configure.log" ;;
  esac || { cat "$work/configure.log" >&2; die "configuring the $target build failed"; }
  cmake --build "$work/build" -j "${JOBS:-2}" >"$work/build.log" ||
    { tail -n 60 "$work/build.log" >&2; die "building the $target libraries failed"; }
  cmake --install "$work/build" >/dev/null
  put_in_place "$work/prefix" "$out/$target" "$(libs_stamp)"
  echo "Text libraries for $target in build-deps/$target ($((SECONDS - started)) s)"
}

up_to_date "$out/fonts" "$(fonts_stamp)" || build_fonts
up_to_date "$out/$target" "$(libs_stamp)" || build_libs
