#!/usr/bin/env bash
# The man page names every long option that --help lists, and groff reads it without a warning.
# Usage: check-man-page.sh <detect> <detect.1>
set -euo pipefail
detect=$1
page=$2
options=$("$detect" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "detect --help listed no option" >&2; exit 1; }
status=0
for option in $options; do
  # The page writes each dash as \-.
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$page" || { echo "detect.1 does not name $option" >&2; status=1; }
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "groff: $warnings" >&2; status=1; }
fi
[ $status -eq 0 ] && echo "detect.1 names all $(wc -w <<<"$options") options of --help"
exit $status
