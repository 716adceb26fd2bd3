#!/usr/bin/env bash
# Checks the built library's exports against the committed list of its binary interface: a
# symbol dropped, changed or added fails, and so does a name of its platform layer or of the
# namespaces of its private headers (see Export.h: hidden by default). Works on the shared object
# of a Linux build and on the DLL of the Windows cross build, each with a list of its own in
# tools/detection/detectionapi/exports/.
#
# Usage: scripts/check-exports.sh [--update] [build-dir]
#
# To change the interface deliberately (a new exported class, a changed signature), build, run
# this script with --update on that build (once for the Linux build and once for the Windows
# build), and commit the changed list together with the change; the diff of the list is what a
# reviewer reads as the change of the binary interface.
set -euo pipefail
cd "$(dirname "$0")/.."
update=false
if [ "${1:-}" = "--update" ]; then
  update=true
  shift
fi
build=${1:-build}
root=tools/detection/detectionapi
# The library's staged folder: lib/detectionapi/ on Linux, bin/detectionapi/ on Windows.
libdir=$build/stage/lib/detectionapi
[ -f "$libdir/libdetectionapi.so" ] || [ ! -f "$build/stage/bin/detectionapi/detectionapi.dll" ] || libdir=$build/stage/bin/detectionapi

# Instances of the standard library's templates over the library's types are exported beside them
# by the compiler, depending on what the optimizer kept out of line: they are no part of the
# interface (every user has its own), and leaving them out keeps the list the same for every
# build type.
standard='^_Z(T[VIS]|Z|GVZ)?N?K?(St|9__gnu_cxx)'
if [ -f "$libdir/libdetectionapi.so" ]; then
  list=$root/exports/libdetectionapi.so.txt
  mangled=$(nm -D --defined-only "$libdir/libdetectionapi.so" | awk '{ print $NF }')
elif [ -f "$libdir/detectionapi.dll" ]; then
  list=$root/exports/detectionapi.dll.txt
  objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump)
  mangled=$("$objdump" -p "$libdir/detectionapi.dll" \
            | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/ s/^[[:space:]]*\[ *[0-9]*\] //p')
else
  echo "check-exports: no built library in $libdir" >&2
  exit 1
fi
# Sorted with duplicates: a complete and a base object constructor read the same demangled.
symbols=$(grep -vE "$standard" <<<"$mangled" | c++filt | LC_ALL=C sort)
# A check that finds nothing because the tool saw nothing would prove nothing.
if [ "$(wc -l <<<"$symbols")" -lt 100 ]; then
  echo "check-exports: only $(wc -l <<<"$symbols") exported symbols read from $libdir" >&2
  exit 1
fi

status=0
# Namespaces declared by private headers and the platform layer, less the public ones.
private=$(find "$root" -name '*.h' \( -path '*/internal/*' -o -path "$root/platform/*" \) -print0 \
          | xargs -0 grep -hoE '^namespace [A-Za-z_][A-Za-z0-9_]*' | awk '{ print $2 }' \
          | grep -vxE 'Detection|PluginManagerAPI|Log' | sort -u)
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

# The module-definition file that MSVC hosts make their import library from names C functions the
# library must export, each declared in the C header.
def=$root/detectionapi_c.def
for name in $(sed -n '/^EXPORTS/,$ { /^[[:space:]]\+[A-Za-z_]/ p }' "$def"); do
  if ! grep -qx "$name" <<<"$symbols"; then
    echo "check-exports: $def names $name, which the library does not export" >&2
    status=1
  fi
  if ! grep -q "DETECTIONAPI_C_EXPORT int $name(" "$root/detectionapi_c.h"; then
    echo "check-exports: $def names $name, which detectionapi_c.h does not declare" >&2
    status=1
  fi
done
for name in $(grep -oE 'DETECTIONAPI_C_EXPORT int [a-z_]+' "$root/detectionapi_c.h" | awk '{ print $3 }'); do
  grep -qE "^[[:space:]]+$name\$" "$def" || { echo "check-exports: $def lacks $name of detectionapi_c.h" >&2; status=1; }
done

if $update; then
  [ $status -eq 0 ] || { echo "check-exports: the list is not updated while private names are exported" >&2; exit 1; }
  printf '%s\n' "$symbols" >"$list"
  echo "check-exports: wrote $(wc -l <<<"$symbols") exported symbols to $list"
  exit 0
fi

if ! difference=$(diff "$list" <(printf '%s\n' "$symbols")); then
  echo "check-exports: the exports differ from $list ('<' dropped or changed, '>' new):" >&2
  grep -E '^[<>]' <<<"$difference" >&2
  echo "check-exports: if the change is meant, run scripts/check-exports.sh --update $build and commit the list" >&2
  status=1
fi
[ $status -eq 0 ] && echo "check-exports: $(wc -l <<<"$symbols") exported symbols, as listed in $list, none private"
exit $status
