#!/usr/bin/env bash
# Installs the Debian package into a clean Debian root (debootstrap --variant=minbase bookworm)
# and checks it as a user of that system meets it: apt-get pulls exactly the dependencies the
# package declares, detect runs (from any working directory, with its texts), dpkg -L lists
# nothing outside the package's documented places, and apt-get remove leaves nothing behind but
# what the user saved. Needs root (chroot, mounts) and the machine's Debian mirror.
# Usage: scripts/check-deb-install.sh [package.deb]   (default: builds one with package-deb.sh)
# The minbase root is kept as a tarball in build-deb/ and unpacked anew for every run; delete
# build-deb/bookworm-minbase.tar.gz to make a fresh one.
set -euo pipefail
cd "$(dirname "$0")/.."
# A root of its own with mounts and chroot: root's work, as installing a package is.
if [ "$(id -u)" -ne 0 ]; then exec sudo -E bash "$PWD/scripts/check-deb-install.sh" "$@"; fi
scripts/install-deps.sh debootstrap dpkg-dev
if [ $# -gt 0 ]; then
  deb=$(realpath "$1")
else
  bash scripts/package-deb.sh build-deb >/dev/null
  deb=$(realpath "$(ls build-deb/detectionapi_*.deb)")
fi
mkdir -p build-deb
cache=$(realpath build-deb)/bookworm-minbase.tar.gz
root=$(mktemp -d /tmp/detectionapi-root.XXXXXX)
# The root's / as on any system: the root's own users (_apt, man) must reach what is below it.
chmod 0755 "$root"
cleanup() {
  for mount in dev/pts dev sys proc; do umount -l "$root/$mount" 2>/dev/null || true; done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

# The mirror this machine's apt uses for bookworm's main component, in either form of its sources
# (awk gives up at the first file it cannot open, so only the files that exist are named).
sources=()
for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do [ -f "$f" ] && sources+=("$f"); done
mirror=""
if [ ${#sources[@]} -gt 0 ]; then
  mirror=$(awk '
    /^URIs:/ { uris = $2 } /^Suites:/ { suites = " " substr($0, 8) " " }
    /^Components:/ { if (suites ~ / bookworm / && $0 ~ / main/) { print uris; exit } }
    /^deb / && $3 == "bookworm" { print $2; exit }' "${sources[@]}" || true)
fi
[ -n "$mirror" ] || { echo "check-deb-install: no bookworm mirror in this machine's apt sources" >&2; exit 1; }

start=$(date +%s)
if [ ! -f "$cache" ]; then
  echo "check-deb-install: making a minbase root (once; kept in $cache)"
  debootstrap --variant=minbase --make-tarball="$cache" bookworm "$root/tarball-work" "$mirror" >/dev/null
  rm -rf "$root/tarball-work"
fi
debootstrap --variant=minbase --unpack-tarball="$cache" bookworm "$root" "$mirror" >/dev/null
echo "check-deb-install: clean root ready in $(( $(date +%s) - start )) s"
for mount in proc sys dev dev/pts; do mount --bind "/$mount" "$root/$mount"; done
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

# Everything of the root's file system that a package may own or a user may keep, before.
snapshot() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./var/lib/dpkg \
      -o -path ./var/lib/apt -o -path ./var/cache -o -path ./var/log -o -path ./run \) -prune -o -print | sort)
}
snapshot >"$root/tmp/before.txt"
in_root dpkg-query -W -f '${Package}\n' | sort >"$root/tmp/packages-before.txt"

cp "$deb" "$root/tmp/"
echo "check-deb-install: apt-get install ./$(basename "$deb")"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >/dev/null

# Exactly the declared dependencies (and theirs): every package new to the root is the package
# itself or in the closure of its Depends.
in_root dpkg-query -W -f '${Package}\n' | sort >"$root/tmp/packages-after.txt"
in_root apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances detectionapi | grep -v '^ ' | sed 's/:.*//' | sort -u >"$root/tmp/closure.txt"
new=$(comm -13 "$root/tmp/packages-before.txt" "$root/tmp/packages-after.txt")
echo "check-deb-install: new packages: $(echo $new)"
undeclared=$(comm -23 <(echo "$new") "$root/tmp/closure.txt")
[ -z "$undeclared" ] || { echo "check-deb-install: pulled without being declared: $undeclared" >&2; exit 1; }

# detect from two working directories, as a user would run it: the text report with its display
# texts, the JSON report naming the package's version, and --version. The exit status tells the
# verdict (0 to 2) or a failure (3 and up).
version=$(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')
json=false
if in_root detect --help | grep -q -- '--json'; then json=true; fi
run_detect() {  # run_detect <dir> <arguments>: its output; fails on an exit status above 2
  local status=0 out
  out=$(chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 /bin/sh -c "cd $1 && detect $2") \
    || status=$?
  [ "$status" -le 2 ] || { echo "check-deb-install: detect $2 in $1 exited with $status:"; echo "$out"; exit 1; } >&2
  printf '%s\n' "$out"
}
for dir in / /tmp; do
  run_detect "$dir" "" | grep -qx 'System information' \
    || { echo "check-deb-install: detect in $dir shows no display texts" >&2; exit 1; }
  if $json; then
    run_detect "$dir" --json | grep -q "\"version\": \"$version\"" \
      || { echo "check-deb-install: detect --json in $dir does not name version $version" >&2; exit 1; }
  fi
done
# The HTML report needs nothing outside the program.
if in_root detect --help | grep -q 'html'; then
  run_detect /tmp "--format html" | grep -qi '^<!doctype html' \
    || { echo "check-deb-install: detect --format html writes no page" >&2; exit 1; }
fi
# A shipped profile by its name: found in the data folder, whatever the working directory.
if in_root detect --help | grep -q -- '--profile'; then
  run_detect /tmp "--profile desktop-app" >/dev/null
fi
if in_root detect --help | grep -q -- '--version'; then
  [ "$(in_root detect --version | head -n 1)" = "detect $version" ] \
    || { echo "check-deb-install: detect --version does not say $version" >&2; exit 1; }
fi
echo "check-deb-install: detect$($json && echo " and detect --json") run from / and /tmp; version $version"
# What a user saves stays theirs.
in_root detect --save >/dev/null || true

# What the user reads: the licence and the guides, the example plug-ins' project, the recipes'
# files and the units (installed, not enabled: no maintainer script enables them).
for file in /usr/share/doc/detectionapi/LICENSE /usr/share/doc/detectionapi/copyright \
            /usr/share/doc/detectionapi/fleet.md /usr/share/doc/detectionapi/plugins.md \
            /usr/share/doc/detectionapi/profiles.md /usr/share/doc/detectionapi/detect-json.md \
            /usr/share/doc/detectionapi/examples/plugins/CMakeLists.txt \
            /usr/share/detectionapi/contrib/ansible/detectionapi.fact \
            /usr/share/detectionapi/contrib/ansible/detectionapi-fact.yml \
            /usr/share/detectionapi/contrib/prometheus/detectionapi-rules.yml \
            /usr/lib/systemd/system/detectionapi-metrics.service /usr/lib/systemd/system/detectionapi-metrics.timer; do
  [ -f "$root$file" ] || { echo "check-deb-install: $file is not installed" >&2; exit 1; }
done
grep -qx 'ExecStart=/usr/bin/detect --format prometheus --output /var/lib/prometheus/node-exporter/detectionapi.prom' \
  "$root/usr/lib/systemd/system/detectionapi-metrics.service" \
  || { echo "check-deb-install: the installed service does not start /usr/bin/detect" >&2; exit 1; }
[ -z "$(find "$root/etc/systemd" -name 'detectionapi-*' 2>/dev/null)" ] \
  || { echo "check-deb-install: installing enabled a unit" >&2; exit 1; }
# The installed pkg-config file names clean paths (no "lib/x/../..").
pc="$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/pkgconfig/detectionapi.pc"
! grep -q '/\.\./\|//' "$pc" || { echo "check-deb-install: detectionapi.pc names unclean paths:"; cat "$pc"; exit 1; } >&2
echo "check-deb-install: docs, examples, licence, recipes and disabled units installed"

# dpkg -L: the package's own places and the folders leading to them, nothing else.
# The root is of this machine's architecture (package-deb.sh brings dpkg-architecture).
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
allowed="^/(\.|usr|usr/bin|usr/include|usr/lib|usr/lib/$triplet|usr/lib/$triplet/cmake|usr/lib/$triplet/pkgconfig|usr/share|usr/share/doc|usr/share/man|usr/share/man/man1)$\
|^/usr/bin/detect$|^/usr/include/detectionapi(/|$)|^/usr/lib/$triplet/detectionapi(/|$)\
|^/usr/lib/$triplet/cmake/detectionapi(/|$)|^/usr/lib/$triplet/pkgconfig/detectionapi\.pc$\
|^/usr/share/detectionapi(/|$)|^/usr/share/doc/detectionapi(/|$)|^/usr/share/man/man1/detect\.1\.gz$\
|^/usr/lib/systemd(/system)?$|^/usr/lib/systemd/system/detectionapi-metrics\.(service|timer)$"
outside=$(in_root dpkg -L detectionapi | grep -Ev "$allowed" || true)
[ -z "$outside" ] || { echo "check-deb-install: dpkg -L lists undocumented places:"; echo "$outside"; exit 1; } >&2
echo "check-deb-install: dpkg -L lists $(in_root dpkg -L detectionapi | wc -l) paths, all in the documented places"

echo "check-deb-install: apt-get remove detectionapi"
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq detectionapi >/dev/null
snapshot >"$root/tmp/after.txt"
left=$(comm -13 "$root/tmp/before.txt" "$root/tmp/after.txt" | grep -v '^\./root/\.config\(/detectionapi\(/.*\)\?\)\?$' || true)
[ -z "$left" ] || { echo "check-deb-install: left behind after removal:"; echo "$left"; exit 1; } >&2
kept=$(comm -13 "$root/tmp/before.txt" "$root/tmp/after.txt" | grep -c . || true)
echo "check-deb-install: removal leaves nothing behind but the user's saved store ($kept paths below /root/.config)"

# The fleet recipes of docs/fleet.md as written, in the same root: they install the package again.
echo "::: the fleet recipes in the clean root"
bash scripts/check-fleet-recipes.sh "$root"
echo "check-deb-install: passed in $(( $(date +%s) - start )) s"
