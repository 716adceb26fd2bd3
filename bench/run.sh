#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one of them. A benchmark named "<name>_Baseline"
# is the baseline of the benchmark "<name>": after each program the ratio of their CPU times
# (baseline / benchmark, so more than 1 means faster than the baseline) is printed.
# Usage: bench/run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDETECTIONAPI_BUILD_BENCHMARKS=ON \
  -DDETECTIONAPI_BUILD_TESTS=OFF -DDETECTIONAPI_BUILD_EXAMPLES=OFF
cmake --build "$build" -j "$(nproc)"

run_benchmark() {
  local program="$build/bench/bin/$1"
  echo "::: $1"
  "$program" --benchmark_format=csv | awk -F, '
    NR == 1 || $1 !~ /^"/ { next }
    { gsub(/"/, "", $1); cpu[$1] = $4; order[++n] = $1; printf "%-60s %14.1f %s\n", $1, $4, $5 }
    END {
      for (i = 1; i <= n; i++) {
        name = order[i]
        if (name ~ /_Baseline$/) {
          base = substr(name, 1, length(name) - 9)
          if (base in cpu && cpu[base] > 0)
            printf "ratio %s: %.1fx faster than its baseline\n", base, cpu[name] / cpu[base]
        }
      }
    }'
}

run_benchmark localization_lookups
