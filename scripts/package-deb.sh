#!/usr/bin/env bash
# Builds the Debian package detectionapi_<version>-<revision>_<arch>.deb (the library in its
# private folder with the shipped plug-ins, detect in /usr/bin, headers, the CMake package, the
# pkg-config file, the host's data, copyright and changelogs) and checks it with lintian, which
# must report no error. The warnings left are printed; docs/packaging.md says why each stays.
# Usage: scripts/package-deb.sh [build-dir]    (the package lands in the build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
scripts/install-deps.sh dpkg-dev fakeroot file lintian

# Debian's build flags (hardening included); CMake's build type adds none of its own.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DDETECTIONAPI_BUILD_TESTS=OFF -DDETECTIONAPI_BUILD_EXAMPLES=OFF -DDETECTIONAPI_DEBIAN_DOCS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -f "$build"/detectionapi_*.deb
(cd "$build" && fakeroot cpack -G DEB >/dev/null)
deb=$(ls "$build"/detectionapi_*.deb)
echo "package-deb: $deb ($(du -k "$deb" | cut -f1) KiB)"

# lintian refuses to check as root only through its own warning; its report goes to a file
# beside the package.
report="$build/lintian.txt"
status=0
lintian --fail-on error --display-level '>=warning' "$deb" >"$report" 2>&1 || status=$?
cat "$report"
if [ "$status" -ne 0 ]; then
  echo "package-deb: lintian reports errors (see above)" >&2
  exit 1
fi
echo "package-deb: lintian reports no error"
