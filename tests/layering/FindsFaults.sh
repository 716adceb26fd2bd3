#!/usr/bin/env bash
# The layering check reports each fault of the fixture tree, one line each, and fails; a check
# that passed this tree would pass anything.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if output=$(bash "$here/../../scripts/check-layering.sh" "$here/fixture"); then
  echo "check-layering passed a tree with faults" >&2
  exit 1
fi
diff -u "$here/expected.txt" <(printf '%s\n' "$output")
