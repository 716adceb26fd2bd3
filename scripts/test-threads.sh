#!/usr/bin/env bash
# The threaded tests (CTest label "threads") built and run under ThreadSanitizer: two threads
# driving applications at once over the shipped modules must show no data race.
# Usage: scripts/test-threads.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tsan}
scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDETECTIONAPI_WERROR=ON \
  -DDETECTIONAPI_BUILD_TESTS=ON -DDETECTIONAPI_BUILD_EXAMPLES=OFF -DDETECTIONAPI_TSAN=ON
cmake --build "$build" -j "$(nproc)" --target threads_two_applications_test
# Any report fails the run; ThreadSanitizer is many times slower, and a race shows in a few cycles.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1"
export DETECTIONAPI_THREAD_CYCLES=${DETECTIONAPI_THREAD_CYCLES:-20}
run=(ctest --test-dir "$build" -L threads --output-on-failure)
# Kernels with high mmap randomization (vm.mmap_rnd_bits above 28) place mappings where the
# sanitizer's shadow memory must be: it then stops with "unexpected memory mapping". Without
# address randomization for this run it works on them too.
if setarch "$(uname -m)" -R true 2>/dev/null; then
  setarch "$(uname -m)" -R "${run[@]}"
else
  "${run[@]}"
fi
