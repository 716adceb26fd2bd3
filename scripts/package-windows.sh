#!/usr/bin/env bash
# Cross-builds the Windows tree with MinGW-w64 and packs it as a zip (cpack -G ZIP):
# detectionapi-<version>-win64/ with bin/detect.exe and the library's own folder bin/detectionapi/
# (the DLL, the MinGW runtime DLLs it shares with its modules, its assembly manifest and the
# plug-in folder plugins/), the host's data (texts, profiles, the report's schema) in
# share/detectionapi/, headers, the CMake package, and the licence (LICENSE at the top and in
# share/doc/detectionapi/ with the guides).
# Then checks that it starts as unpacked: the zip is unpacked into a new folder and detect.exe
# runs under Wine from another working directory with nothing but the system's own PATH, and
# shows its display texts.
# Usage: scripts/package-windows.sh [build-dir]    (the zip lands in the build folder; a new
#        build folder is configured as a Release build without tests and examples)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win-zip}
scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine unzip
# An existing cross build (such as the test suite's) is packed as it is configured: only what
# is installed goes into the zip, and the files are stripped.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DDETECTIONAPI_BUILD_TESTS=OFF -DDETECTIONAPI_BUILD_EXAMPLES=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -f "$build"/detectionapi-*.zip
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(realpath "$(ls "$build"/detectionapi-*-win64.zip)")
echo "package-windows: $zip ($(du -k "$zip" | cut -f1) KiB)"

unpacked=$(mktemp -d /tmp/detectionapi-zip.XXXXXX)
elsewhere=$(mktemp -d /tmp/detectionapi-cwd.XXXXXX)
sdk=$(mktemp -d /tmp/detectionapi-sdk.XXXXXX)
trap 'rm -rf "$unpacked" "$elsewhere" "$sdk"' EXIT
unzip -q "$zip" -d "$unpacked"
top="$unpacked/$(basename "$zip" .zip)"
for file in bin/detect.exe bin/detectionapi/detectionapi.dll bin/detectionapi/detectionapi.manifest \
            bin/detectionapi/libstdc++-6.dll bin/detectionapi/libgcc_s_seh-1.dll bin/detectionapi/libwinpthread-1.dll \
            bin/detectionapi/plugins/system.tst bin/detectionapi/plugins/system.intr \
            share/detectionapi/interpreter_local.ini share/detectionapi/interpreter_local.de.ini \
            share/detectionapi/detect-report.schema.json share/detectionapi/profiles/desktop-app.ini \
            LICENSE share/doc/detectionapi/LICENSE; do
  [ -f "$top/$file" ] || { echo "package-windows: $file missing from the zip" >&2; exit 1; }
done

# The program and the library carry the project's version in their version resources (kept as
# UTF-16 texts).
version=$(sed -n 's/^project(detectionapi VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The programs' folder holds the programs alone: discovery walks the library's folder only.
extra=$(cd "$top/bin" && find . -maxdepth 1 -type f ! -name '*.exe' | sort)
[ -z "$extra" ] || { echo "package-windows: bin/ holds more than programs:" >&2; echo "$extra" >&2; exit 1; }
for file in bin/detect.exe bin/detectionapi/detectionapi.dll; do
  strings -el "$top/$file" | grep -qx "$version" \
    || { echo "package-windows: $file has no version resource $version" >&2; exit 1; }
done

# A Wine prefix of the build's own; no WINEPATH, and a plain Unix PATH for Wine itself.
export WINEPREFIX
WINEPREFIX="$(realpath "$build")/wineprefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
[ -e "$WINEPREFIX/.detectionapi-ready" ] || { wineboot --init >/dev/null 2>&1; wineserver -w; touch "$WINEPREFIX/.detectionapi-ready"; }
wine_detect() {  # wine_detect <arguments>...: detect.exe's output, run from elsewhere with a plain PATH
  (cd "$elsewhere" && env -i PATH=/usr/bin:/bin HOME="$HOME" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
     WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C wine "$top/bin/detect.exe" "$@" 2>&1) | tr -d '\r'
  return "${PIPESTATUS[0]}"
}
status=0
out=$(wine_detect) || status=$?
if [ "$status" -gt 2 ]; then
  echo "package-windows: detect.exe exited with $status:" >&2
  echo "$out" >&2
  exit 1
fi
grep -qx 'System information' <<<"$out" \
  || { echo "package-windows: detect.exe shows no display texts:"; echo "$out"; exit 1; } >&2
if wine_detect --help | grep -q -- '--json'; then
  status=0
  out=$(wine_detect --json) || status=$?
  [ "$status" -le 2 ] && grep -q "\"version\": \"$version\"" <<<"$out" \
    || { echo "package-windows: detect.exe --json (status $status) does not name version $version:"; echo "$out"; exit 1; } >&2
fi
if wine_detect --help | grep -q -- '--profile'; then
  status=0
  out=$(wine_detect --profile desktop-app) || status=$?
  [ "$status" -le 2 ] || { echo "package-windows: detect.exe --profile desktop-app exited with $status:"; echo "$out"; exit 1; } >&2
fi

# The SDK in the zip: a host and a plug-in built with nothing but the unpacked package and its
# consumer toolchain file (find_package, detectionapi_add_plugin), then run under Wine with a
# plain PATH: the host from bin/, where its manifest finds bin/detectionapi/, loading the plug-in,
# which shares the library's C++ runtime.
toolchain="$top/lib/cmake/detectionapi/mingw-w64-x86_64-consumer.cmake"
[ -f "$toolchain" ] || { echo "package-windows: the consumer toolchain file is missing from the zip" >&2; exit 1; }
cmake -S tests/consumer -B "$sdk" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$sdk" >/dev/null
cp "$sdk/consumer_host.exe" "$top/bin/"
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
status=0
out=$(cd "$elsewhere" && env -i PATH=/usr/bin:/bin HOME="$HOME" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=" wine "$top/bin/consumer_host.exe" "$(windows_path "$sdk/plugins")" \
        "$(windows_path "$top/bin/detectionapi")" 2>&1 | tr -d '\r') || status=$?
rm -f "$top/bin/consumer_host.exe"
[ "$status" -eq 0 ] || { echo "package-windows: the host built from the zip's SDK failed ($status):"; echo "$out"; exit 1; } >&2
echo "package-windows: a host and a plug-in built from the zip's SDK run: $(tail -n 1 <<<"$out")"
wineserver -w || true
echo "package-windows: detect.exe starts as unpacked, shows its texts and version $version, finds its profiles"
