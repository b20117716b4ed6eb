#!/usr/bin/env bash
# Installs the Debian packages the project needs, if any are missing.
# (scripts/build-windows.sh and scripts/build-web.sh add their own.)
set -euo pipefail
cd "$(dirname "$0")/.."
# libfreetype-dev is for tools/glyphgen and its table check only; MPFR for the
# elementary functions' checks only; Boost (Beast, Asio) and OpenSSL's libcrypto for
# greetcard-serve, curl for its tests; qpdf and poppler-utils read the printed
# pages back in their tests.
scripts/install-missing.sh \
  build-essential cmake ninja-build pkg-config \
  qt6-base-dev libgl-dev libfreetype-dev fonts-dejavu-core libcli11-dev zlib1g-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev \
  clang libclang-rt-14-dev \
  xvfb xauth xdotool imagemagick time bc \
  python3 locales \
  libwebp-dev parallel qemu-user \
  libboost-dev libssl-dev curl \
  qpdf poppler-utils \
  emscripten node-acorn nodejs chromium

# npm, for the npm packages that tools/foldgen (under its ctest) and the
# Lighthouse audit install for themselves. The node here brings its npm;
# Debian's own node has it as a package.
command -v npm >/dev/null || scripts/install-missing.sh npm
