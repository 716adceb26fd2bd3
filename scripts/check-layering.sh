#!/usr/bin/env bash
# Checks every include of the library against the layer table of its README: a file may include
# its own folder and folders of lower layers only. Reports each include that runs up or sideways,
# a file in a folder the table does not name, an include of the umbrella header or of an old
# header path (which only hosts and plug-ins may still use), and an include of a platform
# implementation folder from outside the platform layer. Prints nothing else and fails when it
# reported anything.
# Usage: scripts/check-layering.sh [library-dir]
#        scripts/check-layering.sh --plugins [plugins-dir]
# The second form checks the shipped plug-ins against the layer table of their README (see
# check_plugins below).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."

# The plug-in folders (plugins/<folder>/) form layers too: a file may include headers of its own
# folder and of folders on a lower layer, and a folder's CMakeLists.txt may name sources of those
# only. A quoted include is resolved as the compiler sees it with the plug-ins' include folders:
# beside the including file, in its own folder, in plugins/ ("common/X.h"), in plugins/common/,
# and, as the last resort that an include folder of another module would give, in every other
# folder. Reports each include that runs up or sideways, one that leaves plugins/, and a file in
# a folder the table does not name. The library's own headers ("detectionapi/...") are below
# every plug-in.
check_plugins() {
  local root=$1 readme=$1/README.md
  [ -f "$readme" ] || { echo "check-layering: no $readme" >&2; exit 2; }
  root=$(cd "$root" && pwd -P)
  declare -A layer
  local row folder number
  while IFS='=' read -r folder number; do
    layer[$folder]=$number
  done < <(sed -nE 's/^\| *([0-9]+) *\| *`([A-Za-z0-9_]+)\/?` *\|.*/\2=\1/p' "$readme")
  [ ${#layer[@]} -gt 0 ] || { echo "check-layering: $readme has no layer table" >&2; exit 2; }

  local status=0 file from line target resolved to where other
  declare -A unknown
  report() { echo "$1"; status=1; }
  while IFS= read -r -d '' file; do
    from=${file%%/*}
    if [ "$from" = "$file" ]; then continue; fi  # files at the top (README, CMakeLists.txt)
    if [ -z "${layer[$from]+set}" ]; then
      [ -n "${unknown[$from]+set}" ] || report "$file: folder $from is not in the layer table"
      unknown[$from]=1
      continue
    fi
    if [ "${file##*/}" = "CMakeLists.txt" ]; then
      # Sources and headers of another folder named by path.
      while IFS=: read -r line target; do
        where="$file:$line: "
        to=$target
        [ "$to" = "$from" ] && continue
        if [ -z "${layer[$to]+set}" ]; then report "${where}names plugins/$to/, a folder not in the layer table"
        elif [ "${layer[$to]}" -gt "${layer[$from]}" ]; then report "${where}$from (layer ${layer[$from]}) names plugins/$to/ (layer ${layer[$to]}): runs up"
        elif [ "${layer[$to]}" -eq "${layer[$from]}" ]; then report "${where}$from names plugins/$to/, of its own layer ${layer[$from]}: runs sideways"
        fi
      done < <(grep -noE 'plugins/[A-Za-z0-9_]+/' "$file" | sed -E 's|^([0-9]+):plugins/([A-Za-z0-9_]+)/|\1:\2|')
      continue
    fi
    while IFS=: read -r line target; do
      where="$file:$line: "
      resolved=
      for candidate in "$(dirname "$file")/$target" "$from/$target" "$target" "common/$target"; do
        if [ -f "$candidate" ]; then resolved=$candidate; break; fi
      done
      if [ -z "$resolved" ]; then
        for other in $(printf '%s\n' "${!layer[@]}" | sort); do
          if [ -f "$other/$target" ]; then resolved=$other/$target; break; fi
        done
      fi
      [ -n "$resolved" ] || continue  # a system or generated header
      resolved=$(realpath -m --relative-to="$root" "$resolved")
      case "$resolved" in
        ../*|/*) report "${where}includes $target, outside the plug-ins"; continue ;;
      esac
      to=${resolved%%/*}
      [ "$to" = "$from" ] && continue
      if [ -z "${layer[$to]+set}" ]; then report "${where}includes $target ($resolved), of a folder not in the layer table"
      elif [ "${layer[$to]}" -gt "${layer[$from]}" ]; then report "${where}$from (layer ${layer[$from]}) includes $target ($resolved, layer ${layer[$to]}): runs up"
      elif [ "${layer[$to]}" -eq "${layer[$from]}" ]; then report "${where}$from includes $target ($resolved), of its own layer ${layer[$from]}: runs sideways"
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | grep -v '"detectionapi/' \
               | sed -E 's|^([0-9]+):[^"]*"([^"]*)".*|\1:\2|')
  done < <(cd "$root" && find . -type f \( -name '*.h' -o -name '*.cpp' -o -name 'CMakeLists.txt' \) -printf '%P\0' | sort -z)
  return $status
}

if [ "${1:-}" = "--plugins" ]; then
  plugins=${2:-plugins}
  cd "$plugins"
  check_plugins .
  exit
fi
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
