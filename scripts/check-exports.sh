#!/usr/bin/env bash
# Checks that the built library exports its public classes and functions and nothing of its
# platform layer or of the namespaces of its private headers (see Export.h: hidden by default).
# Usage: scripts/check-exports.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
library=${1:-build}/stage/lib/detectionapi/libdetectionapi.so
root=tools/detection/detectionapi

symbols=$(nm -DC --defined-only "$library" | cut -d' ' -f3-)

# A check that finds nothing because nm saw nothing would prove nothing: the public side must show.
for expected in 'PluginManagerAPI::PluginManager::Load()' 'vtable for Detection::ITestDLL'; do
  grep -qxF "$expected" <<<"$symbols" || { echo "check-exports: '$expected' is not exported" >&2; exit 1; }
done

# Namespaces declared by private headers and the platform layer, less the public ones.
private=$(grep -rhoE '^namespace [A-Za-z_][A-Za-z0-9_]*' "$root"/platform/*.h "$root"/*/internal/ 2>/dev/null \
          | awk '{print $2}' | grep -vxE 'Detection|PluginManagerAPI|Log' | sort -u)
status=0
for ns in $private; do
  if leaked=$(grep -E "(^|[^A-Za-z0-9_])$ns::" <<<"$symbols"); then
    echo "check-exports: names of the private namespace $ns are exported:" >&2
    echo "$leaked" >&2
    status=1
  fi
done
if grep -E 'GetPluginManagerAPIInterface|anonymous namespace' <<<"$symbols"; then
  echo "check-exports: the library exports a plug-in entry point or a file-local name" >&2
  status=1
fi
[ $status -eq 0 ] && echo "check-exports: $(wc -l <<<"$symbols") exported symbols, none private"
exit $status
