#!/usr/bin/env bash
# Cross-builds the library, its plug-ins and the whole test suite for 64-bit Windows with
# MinGW-w64, and runs every test under Wine, in a Wine prefix inside the build folder.
# Usage: scripts/test-windows.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
[ $# -gt 0 ] && shift
# googletest: the sources that the cross build compiles GoogleTest from; xvfb, libvulkan1 and
# mesa-vulkan-drivers: the virtual display and the software Vulkan device that Wine shows the
# graphics tests; xauth: xvfb-run needs it, and a system without recommended packages lacks it.
scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine googletest xvfb xauth libvulkan1 mesa-vulkan-drivers
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDETECTIONAPI_WERROR=ON "$@"
cmake --build "$build" -j "$(nproc)"

# The prefix is made first (the emulator script makes it when missing). Then one Wine server,
# with Wine's own services, serves the whole run instead of being started and stopped around
# each test; the services are started here, away from CTest's output pipes, which they would
# otherwise hold open.
export WINEPREFIX
WINEPREFIX="$(cd "$build" && pwd)/wineprefix"
"$build/wine-run.sh" cmd /c exit >/dev/null 2>&1 </dev/null
wineserver -w
# The tests under a virtual display get a prefix of their own (a Wine server started without a
# display keeps saying there is none): a copy of the one just made, sparing its 15 s set-up.
rm -rf "$build/wineprefix-display"
cp -a "$WINEPREFIX" "$build/wineprefix-display"
wineserver -p
trap 'wineserver -k || true' EXIT
"$build/wine-run.sh" cmd /c exit >/dev/null 2>&1 </dev/null
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
