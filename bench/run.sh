#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one of them. A benchmark named "<name>_Baseline"
# (or "<name>_Baseline/<arguments>") is the baseline of "<name>" (or "<name>/<arguments>"): after
# each program the ratio of their CPU times (baseline / benchmark, so more than 1 means faster
# than the baseline) is printed, and its inverse, the benchmark's time in baseline times. With
# repetitions the mean, median and spread rows are left out (a benchmark may add a "min" row).
# For a benchmark run with the arguments 1000 and 10000 ("<name>/1000", "<name>/10000") the growth
# of its CPU time, time(10000) / time(1000), is printed too (of the "min" rows, where there are).
# Usage: bench/run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDETECTIONAPI_BUILD_BENCHMARKS=ON \
  -DDETECTIONAPI_BUILD_TESTS=OFF -DDETECTIONAPI_BUILD_EXAMPLES=OFF
cmake --build "$build" -j "$(nproc)"

# run_benchmark <program> [benchmark options...]
run_benchmark() {
  local program="$build/bench/bin/$1"
  shift
  echo "::: $(basename "$program")"
  "$program" --benchmark_format=csv "$@" | awk -F, '
    NR == 1 { for (c = 11; c <= NF; c++) { counter[c] = $c; gsub(/"/, "", counter[c]) } next }
    $1 !~ /^"/ || $1 ~ /_(mean|median|stddev|cv)"$/ { next }
    {
      gsub(/"/, "", $1); cpu[$1] = $4; order[++n] = $1
      extra = ""
      for (c = 11; c <= NF; c++) if ($c != "") extra = extra " " counter[c] "=" $c
      printf "%-60s %14.1f %s%s\n", $1, $4, $5, extra
    }
    END {
      for (i = 1; i <= n; i++) {
        name = order[i]
        # The baseline of "A_Baseline/args" is "A/args"; a fit error carries no ratio.
        if (name ~ /_Baseline($|[\/_])/ && name !~ /_RMS$/) {
          base = name
          sub(/_Baseline/, "", base)
          if (base in cpu && cpu[base] > 0 && cpu[name] > 0)
            printf "ratio %s: %.1fx faster than its baseline (%.2fx its time)\n", base, cpu[name] / cpu[base], cpu[base] / cpu[name]
        }
        if (name ~ /\/10000(_min)?$/) {
          small = name
          sub(/\/10000/, "/1000", small)
          label = name
          sub(/\/10000.*$/, "", label)
          if (small in cpu && cpu[small] > 0)
            printf "growth %s: time(10000) / time(1000) = %.1f\n", label, cpu[name] / cpu[small]
        }
      }
    }'
}

run_benchmark localization_lookups
# Stores and reads of a million values, five runs each: the minimum is the least disturbed run.
run_benchmark resultdatabase_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
run_benchmark logger_benchmark
run_benchmark pluginmanager_scan
run_benchmark registry_config
# LoadTests at 1,000 and 10,000 tests, five runs each; every growth should stay at most 15.
run_benchmark testexecution_load_tests --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
# detect --json at 1,000, 10,000 and 100,000 result keys; its growth should stay near 10.
run_benchmark host_json_report
# Each test of hardware.tst beside the display adapter test, 30 runs each, wall time (the deep
# probe's cost is in its child process): compare the medians.
if [ -x "$build/bench/bin/hardware_tests_benchmark" ]; then
  "$build/bench/bin/hardware_tests_benchmark" --benchmark_repetitions=30 --benchmark_report_aggregates_only=true
fi
# The workloads of benchmark.tst: a work unit, then each figure as the module measures it (its
# value, spread and time as counters), five runs each, all of them shown: their spread is the
# figures' spread across runs on this machine.
run_benchmark benchmark_workloads --benchmark_repetitions=5
