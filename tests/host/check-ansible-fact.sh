#!/usr/bin/env bash
# The shipped Ansible fact script through Ansible's own setup module (ansible-core): the report
# arrives as ansible_local.detectionapi, also when the verdict is "failed" (detect then exits 1).
# Usage: check-ansible-fact.sh <detect> <fact script>; exits 77 (skipped) without Ansible.
set -euo pipefail
detect=$1
fact=$2
if ! command -v ansible >/dev/null; then
  echo "skipped: ansible is missing (Debian package ansible-core)"
  exit 77
fi
# Ansible refuses to start without a UTF-8 locale, whatever the suite's environment is.
export LC_ALL=C.UTF-8
if ! probe=$(ansible --version 2>&1); then
  echo "skipped: ansible is installed but cannot run here: $(head -n 1 <<<"$probe")"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/facts.d"
cp "$fact" "$work/facts.d/detectionapi.fact"
chmod +x "$work/facts.d/detectionapi.fact"
export ANSIBLE_HOME="$work/ansible" ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_REMOTE_TEMP="$work/tmp"
# The minimal callback (part of ansible-core) prints "localhost | SUCCESS => <JSON>".
export ANSIBLE_LOAD_CALLBACK_PLUGINS=1 ANSIBLE_STDOUT_CALLBACK=minimal ANSIBLE_NOCOLOR=1
export DETECT="$detect" DETECTIONAPI_REGISTRY="$work/registry"

gather() {
  ansible localhost -c local -i localhost, -m ansible.builtin.setup \
    -a "fact_path=$work/facts.d filter=ansible_local" >"$work/out.txt"
  python3 - "$work/out.txt" "$1" <<'PY'
import json, sys
text = open(sys.argv[1], encoding="utf-8").read()
head, _, body = text.partition(" => ")
assert head.strip() == "localhost | SUCCESS", text
facts = json.loads(body)["ansible_facts"]
report = facts["ansible_local"]["detectionapi"]
assert report["schema"] == 2, report
assert report["tool"]["name"] == "detect", report
assert report["verdict"] in ("passed", "failed", "below recommended", "not evaluated"), report
expected = sys.argv[2]
if expected:
    assert report["verdict"] == expected, report["verdict"]
    assert report["profile"] == "broken on purpose", report["profile"]
print("ansible_local.detectionapi: verdict", report["verdict"])
PY
}

gather ""
# A profile no machine meets: detect exits 1, the fact is still there.
printf '[profile]\nname = broken on purpose\n[system]\nMinimumLogicalProcessors = 100000\nRecommendedLogicalProcessors = 100000\n' \
  >"$work/impossible.ini"
DETECT_PROFILE="$work/impossible.ini" gather failed
