#!/usr/bin/env bash
# Installs the Debian packages the project needs, if any are missing.
# (scripts/build-windows.sh and scripts/build-web.sh add their own.)
set -euo pipefail
# libfreetype-dev is for tools/glyphgen and its table check only; MPFR for the
# elementary functions' checks only; Boost (Beast, Asio) and OpenSSL's libcrypto for
# greetcard-serve, curl for its tests; qpdf and poppler-utils read the printed
# pages back in their tests.
exec "$(dirname "$0")/install-missing.sh" \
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
