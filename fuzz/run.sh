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
  log="$build/logs/$target.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  if ! "$build/fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$artifacts" "$work" "fuzz/$target/corpus" >"$log" 2>&1; then
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$log" | tail -n 120 >&2
    echo "fuzz_$target failed; the input is in $artifacts, the whole output in $log" >&2
    exit 1
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|Done )' "$log"
done
