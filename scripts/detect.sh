#!/usr/bin/env bash
# Builds the library, its shipped plug-ins and the host tool (no tests, no examples), and runs a
# detection of this machine. Everything the build says goes to standard error, so standard output
# is detect's alone: bash scripts/detect.sh --json | jq .
# Usage: scripts/detect.sh [detect arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tool >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDETECTIONAPI_BUILD_TESTS=OFF -DDETECTIONAPI_BUILD_EXAMPLES=OFF >&2
cmake --build build -j "$(nproc)" >&2
exec build/stage/bin/detect "$@"
