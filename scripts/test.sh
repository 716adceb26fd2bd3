#!/usr/bin/env bash
# Builds the library, its plug-ins, the host tool and the whole test suite, and runs every test.
# Usage: scripts/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
# The report checks: the JSON schema validator, promtool, Ansible's setup module and the browser
# the HTML report is rendered in.
scripts/install-deps.sh python3-jsonschema prometheus ansible-core chromium
# Tests and examples on, whatever scripts/detect.sh left in the cache of the same tree.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDETECTIONAPI_WERROR=ON \
  -DDETECTIONAPI_BUILD_TESTS=ON -DDETECTIONAPI_BUILD_EXAMPLES=ON "$@"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
