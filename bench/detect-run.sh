#!/usr/bin/env bash
# Times the default run of the host tool against its floor (bench/detect-floor.cpp: the least a
# default run has to do, i.e. the process, the library, the modules discovery finds and the reads
# of the files below, with no driver or graphics library) and against cat of those files
# (cpuinfo, meminfo, os-release, the kernel version), all three side by side in one hyperfine
# run, and measures the run's peak resident memory. The targets: the run within 1.3x of its
# floor, its peak RSS under 8 MB; the script fails when one is missed. The ratio to cat is
# printed as information. Timings of a loaded machine spread widely: the ratios are taken within
# one run, and the load is printed beside them.
# Usage: bench/detect-run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/install-deps.sh hyperfine time
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target detect system system_interpreter hardware
detect="$build/stage/bin/detect"
files="/proc/cpuinfo /proc/meminfo /etc/os-release /proc/sys/kernel/osrelease"
floor="$build/detect-floor"
"${CXX:-c++}" -O2 -o "$floor" bench/detect-floor.cpp -ldl
library="$build/stage/lib/detectionapi"

# The host's exit status is its verdict (2: below recommended), not a failure of the run.
# Medians: a few runs slowed by other work on the machine move the mean, not the median.
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine -N -i --warmup 30 --runs 300 --export-csv "$build/detect-run.csv" "$detect" "$floor $library" "cat $files"
read -r ratio catRatio floorRatio < <(awk -F, 'NR == 2 { run = $4 } NR == 3 { floor = $4 } NR == 4 { cat = $4 }
    END { printf "%.2f %.2f %.2f\n", run / floor, run / cat, floor / cat }' "$build/detect-run.csv")
rss=$( { /usr/bin/time -f %M "$detect" >/dev/null || true; } 2>&1 | tail -n 1)
echo "detect / floor: ${ratio}x (target 1.3x); detect / cat: ${catRatio}x; floor / cat: ${floorRatio}x;" \
  "peak RSS: ${rss} KiB (target 8192 KiB); load: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v ratio="$ratio" -v rss="$rss" 'BEGIN { exit !(ratio <= 1.3 && rss < 8192) }'
