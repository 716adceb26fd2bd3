#!/usr/bin/env bash
# The shipped systemd units, checked by systemd itself (systemd-analyze verify), with their
# program and folder pointed into this build: a typo in a directive or a missing program fails.
# Usage: check-systemd-units.sh <detect> <contrib/systemd folder>; exits 77 without systemd-analyze.
set -euo pipefail
detect=$1
units=$2
if ! command -v systemd-analyze >/dev/null; then
  echo "skipped: systemd-analyze is missing (Debian package systemd)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -e "s|/usr/bin/detect|$detect|" -e "s|/var/lib/prometheus/node-exporter|$work|" \
  "$units/detectionapi-metrics.service" >"$work/detectionapi-metrics.service"
cp "$units/detectionapi-metrics.timer" "$work/"
grep -qx 'SuccessExitStatus=1 2' "$work/detectionapi-metrics.service"
systemd-analyze verify --man=no "$work/detectionapi-metrics.timer" "$work/detectionapi-metrics.service"
echo "systemd units verified"
