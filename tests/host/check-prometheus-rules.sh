#!/usr/bin/env bash
# The shipped alerting rules through Prometheus' own checker: promtool check rules, then
# promtool test rules on a file of series with the alerts each must and must not raise.
# Usage: check-prometheus-rules.sh <promtool> <rules.yml> <rules.test.yml>; exits 77 without promtool.
set -euo pipefail
promtool=$1
if [ -z "$promtool" ] || ! command -v "$promtool" >/dev/null; then
  echo "skipped: promtool is missing (Debian package prometheus)"
  exit 77
fi
"$promtool" check rules "$2"
"$promtool" test rules "$3"
