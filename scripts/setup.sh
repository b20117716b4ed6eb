#!/usr/bin/env bash
# Installs the Debian packages the project needs, if any are missing.
set -euo pipefail
# libfreetype-dev is for tools/glyphgen and its table check only.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libfreetype-dev fonts-dejavu-core libcli11-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick time
  python3
  libmpfr-dev libgmp-dev
  libwebp-dev
  chromium nodejs parallel
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
