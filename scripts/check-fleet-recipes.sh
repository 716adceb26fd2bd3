#!/usr/bin/env bash
# Runs the command blocks of docs/fleet.md, and the block of docs/plugins.md marked
# "<!-- installed package -->", as written, in a clean Debian root that has the package's .deb in
# /tmp: each ```sh block as root from /tmp with sh -e (detect's exit statuses 1 and 2 are
# verdicts and count as success, as the page says). A block marked "<!-- needs systemd -->" is not
# run (the root has no running systemd); where it starts the metrics service, the service's
# ExecStart (with its drop-ins) runs instead, accepting the unit's SuccessExitStatus. A block
# marked "<!-- file: PATH -->" must be exactly the installed file PATH. Then checks what the
# recipes leave: the metrics file, the Ansible fact.
# Usage: scripts/check-fleet-recipes.sh <root>   (as root; scripts/check-deb-install.sh calls it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$1
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
say() { echo "check-fleet-recipes: $*"; }

# What the recipes take for granted on a Debian machine beyond minbase: systemd and man (for
# systemd-analyze), and a compiler with CMake for the plug-in authors' block.
in_root apt-get install -y -qq --no-install-recommends systemd man-db cmake g++ make >/dev/null

blocks="$root/tmp/doc-blocks"
rm -rf "$blocks"
mkdir -p "$blocks"
# One file per block, in the pages' order: NNN.sh (run), NNN.systemd (skipped), NNN.file (its
# first line the installed path, then the block); NNN.where tells the page and line.
python3 - "$blocks" docs/fleet.md docs/plugins.md <<'PY'
import pathlib, re, sys
out = pathlib.Path(sys.argv[1])
n = 0
for page in sys.argv[2:]:
    lines = pathlib.Path(page).read_text(encoding="utf-8").split("\n")
    every = page.endswith("fleet.md")
    marker = None
    i = 0
    while i < len(lines):
        line = lines[i]
        m = re.fullmatch(r"<!-- (needs systemd|installed package|file: (\S+)) -->", line)
        if m:
            marker = m.group(1)
            i += 1
            continue
        fence = re.fullmatch(r"```(\w*)", line)
        if not fence:
            if line.strip():
                marker = None
            i += 1
            continue
        start = i + 1
        end = lines.index("```", start)
        body = "\n".join(lines[start:end]) + "\n"
        n += 1
        name = f"{n:03d}"
        (out / f"{name}.where").write_text(f"{page}:{start}\n")
        if marker and marker.startswith("file: "):
            (out / f"{name}.file").write_text(marker[6:] + "\n" + body)
        elif fence.group(1) == "sh" and marker == "needs systemd":
            (out / f"{name}.systemd").write_text(body)
        elif fence.group(1) == "sh" and (every or marker == "installed package"):
            (out / f"{name}.sh").write_text(body)
        elif every and fence.group(1) in ("yaml", "ini"):
            sys.exit(f"{page}:{start}: a {fence.group(1)} block without '<!-- file: PATH -->'")
        marker = None
        i = end + 1
PY

# The metrics service as systemd would start it: the last ExecStart of the unit and its drop-ins.
run_service() {
  local command status=0 units=("$root/usr/lib/systemd/system/detectionapi-metrics.service")
  for dropin in "$root"/etc/systemd/system/detectionapi-metrics.service.d/*.conf; do
    [ -f "$dropin" ] && units+=("$dropin")
  done
  command=$(sed -n 's/^ExecStart=//p' "${units[@]}" | tail -n 1)
  [ -n "$command" ] || { say "no ExecStart in the installed service" >&2; exit 1; }
  say "  instead: ExecStart=$command"
  in_root /bin/sh -c "$command" || status=$?
  case "$status" in
    0|1|2) ;;
    *) say "the service's ExecStart exited with $status" >&2; exit 1 ;;
  esac
}

ran=0
for where in "$blocks"/*.where; do
  block=${where%.where}
  at=$(cat "$where")
  if [ -f "$block.file" ]; then
    path=$(head -n 1 "$block.file")
    cmp -s <(tail -n +2 "$block.file") "$root$path" \
      || { say "$at: the block is not the installed $path:"; diff <(tail -n +2 "$block.file") "$root$path"; exit 1; } >&2
    say "$at: the block is the installed $path"
  elif [ -f "$block.systemd" ]; then
    say "$at: needs a running systemd, not run"
    if grep -q 'systemctl start detectionapi-metrics.service' "$block.systemd"; then run_service; fi
  elif [ -f "$block.sh" ]; then
    cp "$block.sh" "$root/tmp/block.sh"
    status=0
    in_root /bin/sh -c 'cd /tmp && detect() { command detect "$@" || { s=$?; [ "$s" -le 2 ] || return "$s"; }; }
                        set -e; . /tmp/block.sh' >"$block.out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      { say "$at: the block failed with exit status $status:"; sed 's/^/  | /' "$block.sh"; echo "  output:"
        sed 's/^/  > /' "$block.out"; } >&2
      exit 1
    fi
    say "$at: ran $(grep -c . "$block.sh") command lines, $(grep -c '' "$block.out") lines of output"
    sed 's/^/  $ /' "$block.sh"
    tail -n 3 "$block.out" | sed 's/^/  > /'
    ran=$((ran + 1))
  fi
done

# What the recipes leave behind: the metrics of a successful run judged against the profile of
# the drop-in, and the Ansible fact with a report of this machine.
prom="$root/var/lib/prometheus/node-exporter/detectionapi.prom"
grep -qx 'detectionapi_run_success 1' "$prom" && grep -q '^detectionapi_verdict{profile="CI runner"} [0-3]$' "$prom" \
  || { say "the metrics file is not a successful run against ci-runner:"; cat "$prom"; exit 1; } >&2
facts=$(in_root ansible localhost -m setup -a filter=ansible_local 2>/dev/null)
python3 -c '
import json, sys
text = sys.stdin.read()
report = json.loads(text[text.index("{"):])["ansible_facts"]["ansible_local"]["detectionapi"]
assert report["tool"]["name"] == "detect" and report["verdict"] in ("passed", "failed", "below recommended", "not evaluated"), report
print("check-fleet-recipes: ansible_local.detectionapi read back: verdict", report["verdict"])
' <<<"$facts"
say "passed: $ran command blocks ran as written"
