#!/usr/bin/env bash
# Configures and builds the Release tree in build/ (executables in build/bin/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/text-libs.sh native
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
