#!/usr/bin/env bash
# Installs the built library into a fresh prefix and builds a host and a plug-in against it the way
# a project outside this tree does: once through the CMake package (find_package and
# detectionapi_add_plugin), once through pkg-config; then the hosts load the plug-in through the
# installed library.
# Usage: scripts/check-consumer.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
prefix="$build/consumer-prefix"
consumer="$build/consumer-build"
rm -rf "$prefix" "$consumer"

cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name 'libdetectionapi.so' -path '*/detectionapi/*' | head -n 1)")
case "$libdir" in
  "$prefix"/lib*/detectionapi) ;;
  *) echo "check-consumer: the library is not in a folder of its own below $prefix/lib: '$libdir'" >&2; exit 1 ;;
esac
# A versioned file with its soname link and the development link.
soname=$(objdump -p "$libdir/libdetectionapi.so" | awk '$1 == "SONAME" { print $2 }')
[ -n "$soname" ] && [ -L "$libdir/libdetectionapi.so" ] && [ -L "$libdir/$soname" ] \
  && [ -f "$(readlink -f "$libdir/$soname")" ] || { echo "check-consumer: soname links missing in $libdir" >&2; exit 1; }
[ -f "$prefix/include/detectionapi/detectionapi.h" ] || { echo "check-consumer: umbrella header missing" >&2; exit 1; }

echo "check-consumer: CMake package"
cmake -S tests/consumer -B "$consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$consumer" >/dev/null
ctest --test-dir "$consumer" --output-on-failure

echo "check-consumer: pkg-config"
export PKG_CONFIG_PATH="$libdir/../pkgconfig"
[ "$(pkg-config --modversion detectionapi)" = "$(sed -n 's/^project(detectionapi VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ]
# shellcheck disable=SC2046
c++ -std=c++17 $(pkg-config --cflags detectionapi) tests/consumer/ConsumerHost.cpp \
  $(pkg-config --libs detectionapi) -o "$consumer/pkgconfig_host"
"$consumer/pkgconfig_host" "$consumer/plugins" "$(realpath "$libdir")"
# The example plug-ins, installed twice: into a folder of their project's own, which the host
# searches when DETECTIONAPI_PLUGIN_PATH names it, then into the package's plug-in folder.
examples="$build/consumer-examples"
rm -rf "$examples"
example_records() {  # example_records <plugin path>: the example lines of the installed detect's output
  local status=0 out
  out=$(DETECTIONAPI_REGISTRY="$examples/registry" DETECTIONAPI_PLUGIN_PATH="$1" \
        "$prefix/bin/detect" --lang en) || status=$?
  [ "$status" -le 2 ] || { echo "check-consumer: the installed detect failed (status $status): $out" >&2; exit 1; }
  grep 'Example' <<<"$out" || true
}
install_examples() {  # install_examples <build dir> [cmake arguments...]
  local dir=$1
  shift
  cmake -S examples/plugins -B "$dir" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
  cmake --build "$dir" >/dev/null
  cmake --install "$dir" >/dev/null
}

echo "check-consumer: the example plug-ins, installed into a prefix of their own"
install_examples "$examples/own-build" -DCMAKE_INSTALL_PREFIX="$examples/own" -DDETECTIONAPI_PLUGIN_INSTALL_DIR=lib/example-plugins
for module in example_probe.tst example_judge.intr example_judge.intr.ini; do
  [ -f "$examples/own/lib/example-plugins/$module" ] || { echo "check-consumer: $module not in the own prefix" >&2; exit 1; }
done
[ -z "$(example_records "")" ] || { echo "check-consumer: example records without the plug-in path" >&2; exit 1; }
grep -q "Example cores" <<<"$(example_records "$examples/own/lib/example-plugins")" \
  || { echo "check-consumer: no example record through DETECTIONAPI_PLUGIN_PATH" >&2; exit 1; }

echo "check-consumer: the example plug-ins, installed into the package's plug-in folder"
install_examples "$examples/package-build"
for module in example_probe.tst example_judge.intr example_judge.intr.ini; do
  [ -f "$libdir/plugins/$module" ] || { echo "check-consumer: $module not installed in $libdir/plugins" >&2; exit 1; }
done
grep -q "Example cores" <<<"$(example_records "")" \
  || { echo "check-consumer: no example record from the package's plug-in folder" >&2; exit 1; }
echo "check-consumer: passed"
