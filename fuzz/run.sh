#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs each one over its seed corpus for a number of seconds. Fails on the first crash, hang,
# leak or sanitizer report; the input that caused it is kept in <build>/artifacts/<target>/.
# Usage: fuzz/run.sh [seconds-per-target] [target...]   (targets: the folder names in fuzz/)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
[ $# -gt 0 ] && shift
build=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDETECTIONAPI_BUILD_FUZZERS=ON -DDETECTIONAPI_SANITIZE=ON \
  -DDETECTIONAPI_BUILD_TESTS=OFF -DDETECTIONAPI_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/*/; do
    [ -f "$dir/CMakeLists.txt" ] && targets+=("$(basename "$dir")")
  done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in "${targets[@]}"; do
  echo "::: fuzz_$target for ${seconds}s"
  # New inputs go to a corpus in the build tree; the seeds in the source tree stay as they are.
  work="$build/corpus/$target"
  artifacts="$build/artifacts/$target/"
  mkdir -p "$work" "$artifacts"
  "$build/fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$work" "fuzz/$target/corpus" 2>&1 | tail -n 40
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target failed (exit $status); inputs in $artifacts" >&2
    exit 1
  fi
done
