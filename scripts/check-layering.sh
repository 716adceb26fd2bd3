#!/usr/bin/env bash
# Checks every include of the library against the layer table of its README: a file may include
# its own folder and folders of lower layers only. Reports each include that runs up or sideways,
# a file in a folder the table does not name, an include of the umbrella header or of an old
# header path (which only hosts and plug-ins may still use), and an include of a platform
# implementation folder from outside the platform layer. Prints nothing else and fails when it
# reported anything.
# Usage: scripts/check-layering.sh [library-dir]
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
root=${1:-tools/detection/detectionapi}
readme=$root/README.md
[ -f "$readme" ] || { echo "check-layering: no $readme" >&2; exit 2; }

cd "$root"
# The table's rows read "| <layer> | `<folder>` | ...", the old paths "- `<path>`: ...".
table=$(sed -nE 's/^\| *([0-9]+) *\| *`([A-Za-z0-9_]+)` *\|.*/\2=\1/p' README.md | tr '\n' ' ')
old=$(sed -nE 's/^- `([^`]+\.h)`:.*/\1/p' README.md | tr '\n' ' ')
[ -n "$table" ] || { echo "check-layering: $readme has no layer table" >&2; exit 2; }

find . -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]detectionapi/' \
  | sed -E 's|^\./||; s|^([^:]*):([0-9]+):.*["<]detectionapi/([^">]*)[">].*|\1 \2 \3|' \
  | awk -v table="$table" -v old="$old" '
    BEGIN {
      n = split(table, rows, " ")
      for (i = 1; i <= n; i++) { split(rows[i], f, "="); layer[f[1]] = f[2] + 0 }
      n = split(old, paths, " ")
      for (i = 1; i <= n; i++) oldpath[paths[i]] = 1
      status = 0
    }
    function report(text) { print text; status = 1 }
    {
      file = $1; line = $2; target = $3
      from = file; sub(/\/.*/, "", from)
      to = target; sub(/\/.*/, "", to)
      where = file ":" line ": "
      if (from == file) {
        # Export.h and the umbrella header at the top of the tree: the umbrella may include anything.
        if (file != "detectionapi.h") report(where "only the umbrella header may include the subsystems")
        next
      }
      if (!(from in layer)) {
        if (!(from in unknown)) report(file ": folder " from " is not in the layer table")
        unknown[from] = 1
        next
      }
      if (target == "Export.h") next
      # The plain C interface keeps its header at the top of the tree, for hosts to find.
      if (target == "detectionapi_c.h" && from == "cinterface") next
      if (target == "detectionapi.h") { report(where "includes the umbrella header"); next }
      if (target in oldpath) report(where "includes the old path " target)
      if (!(to in layer)) { report(where "includes " target ", of a folder not in the layer table"); next }
      if (from != "platform" && target ~ /^platform\/(posix|win32)\//) {
        report(where "includes the platform implementation header " target)
        next
      }
      if (to == from) next
      if (layer[to] > layer[from])
        report(where from " (layer " layer[from] ") includes " target " (layer " layer[to] "): runs up")
      else if (layer[to] == layer[from])
        report(where from " includes " target ", of its own layer " layer[from] ": runs sideways")
    }
    END { exit status }'
