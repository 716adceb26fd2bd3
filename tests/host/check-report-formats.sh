#!/usr/bin/env bash
# The reports of this machine, with and without every shipped profile: the JSON document against
# its published schema (python3-jsonschema), the metrics through promtool (package prometheus).
# Usage: check-report-formats.sh <detect> <schema> [<module>...]; exits 77 (skipped) when a
# checker is missing. Modules given are put, with the texts beside them, into a copy of the
# staged tree beside the shipped ones, and that copy's detect is checked.
set -euo pipefail
detect=$1
schema=$2
shift 2
python=${PYTHON:-python3}
promtool=${PROMTOOL:-promtool}
if ! "$python" -c 'import jsonschema' 2>/dev/null; then
  echo "skipped: python3 with jsonschema is missing (Debian package python3-jsonschema)"
  exit 77
fi
if ! command -v "$promtool" >/dev/null; then
  echo "skipped: promtool is missing (Debian package prometheus)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DETECTIONAPI_REGISTRY="$work/registry"
if [ $# -gt 0 ]; then
  stage=$(dirname "$(dirname "$detect")")
  mkdir "$work/tree"
  cp -a "$stage/bin" "$stage/lib" "$stage/share" "$work/tree/"
  for module in "$@"; do
    cp "$module" "$module".*ini "$work/tree/lib/detectionapi/plugins/" 2>/dev/null || cp "$module" "$work/tree/lib/detectionapi/plugins/"
  done
  detect="$work/tree/bin/$(basename "$detect")"
fi
for profile in none desktop-app ci-runner game-2027 os-upgrade; do
  args=()
  [ "$profile" = none ] || args=(--profile "$profile")
  status=0
  "$detect" --json "${args[@]}" >"$work/report.json" || status=$?
  [ "$status" -le 2 ] || { echo "detect --json ${args[*]} ended with $status" >&2; exit 1; }
  "$python" - "$schema" "$work/report.json" <<'PY'
import json, sys
import jsonschema
schema = json.load(open(sys.argv[1], encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
report = json.load(open(sys.argv[2], encoding="utf-8"))
jsonschema.Draft202012Validator(schema).validate(report)
PY
  status=0
  "$detect" --format prometheus "${args[@]}" --output "$work/detect.prom" || status=$?
  [ "$status" -le 2 ] || { echo "detect --format prometheus ${args[*]} ended with $status" >&2; exit 1; }
  "$promtool" check metrics <"$work/detect.prom"
  echo "profile $profile: JSON valid, metrics valid"
done
