#!/usr/bin/env bash
# Times the default run of the host tool against cat of the files it reads (cpuinfo, meminfo,
# os-release, the kernel version), both side by side in one hyperfine run, and measures its peak
# resident memory. The targets: the run within 2x of cat, its peak RSS under 8 MB; the script
# fails when one is missed. Timings of a loaded machine spread widely: compare on a quiet one.
# Beside them it times bench/detect-floor.cpp, the least a default run has to do (the process, the
# library, its three modules, the Vulkan loader's instance version and the same reads), to show how
# much of the ratio is the run's own work.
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
plugins="$build/stage/lib/detectionapi/plugins"

# The host's exit status is its verdict (2: below recommended), not a failure of the run.
hyperfine -N -i --warmup 30 --runs 300 --export-csv "$build/detect-run.csv" "$detect" "cat $files" "$floor $plugins"
ratio=$(awk -F, 'NR == 2 { run = $2 } NR == 3 { cat = $2 } END { printf "%.2f", run / cat }' "$build/detect-run.csv")
floorRatio=$(awk -F, 'NR == 3 { cat = $2 } NR == 4 { floor = $2 } END { printf "%.2f", floor / cat }' "$build/detect-run.csv")
rss=$( { /usr/bin/time -f %M "$detect" >/dev/null || true; } 2>&1 | tail -n 1)
echo "detect / cat: ${ratio}x (target 2x); floor / cat: ${floorRatio}x; peak RSS: ${rss} KiB (target 8192 KiB)"
awk -v ratio="$ratio" -v rss="$rss" 'BEGIN { exit !(ratio <= 2 && rss < 8192) }'
