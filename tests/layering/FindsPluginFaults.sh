#!/usr/bin/env bash
# The plug-in layering check reports each fault of the fixture tree, one line each, and fails;
# the includes of beta/Good.cpp (its own folder, common by both spellings, the library, the
# system) are not faults.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if output=$(bash "$here/../../scripts/check-layering.sh" --plugins "$here/plugins-fixture"); then
  echo "check-layering --plugins passed a tree with faults" >&2
  exit 1
fi
diff -u "$here/plugins-expected.txt" <(printf '%s\n' "$output")
