#!/usr/bin/env bash
# Builds the library with its shipped plug-ins and the host tool, and runs a detection of this machine.
# Usage: scripts/detect.sh [host tool arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec build/stage/bin/detect "$@"
