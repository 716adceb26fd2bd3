#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# Usage: scripts/install-deps.sh [--tool] [extra-package...]
#   --tool: only what building the library, its plug-ins and detect needs (scripts/detect.sh)
# patchelf: detect's link names its library by its place ($ORIGIN) instead of a search path.
set -euo pipefail
tool=(cmake ninja-build g++ libcli11-dev nlohmann-json3-dev patchelf)
if [ "${1:-}" = "--tool" ]; then
  shift
  packages=("${tool[@]}" "$@")
else
  # bzip2: the recorded machines the measurement tests replay are bzip2 tarballs.
  # locales: the locale sources from which tests make a decimal-comma and a Turkish locale.
  packages=("${tool[@]}" make pkg-config libgtest-dev libgmock-dev libbenchmark-dev bzip2 locales "$@")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
