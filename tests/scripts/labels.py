#!/usr/bin/env python3
"""Every ctest entry of a build carries the label of its kind, the first word
of its name (cli.menu: cli), so that `ctest -L KIND` runs exactly that kind;
an entry of the wine harness (wine.*) or one run under wine carries wine too.

usage: labels.py BUILD_DIR
"""
import json
import subprocess
import sys

KINDS = {"unit", "cli", "tmux", "xterm", "wine", "fuzz", "install", "scripts"}

listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=sys.argv[1], check=True,
                         capture_output=True, text=True).stdout
tests = json.loads(listing)["tests"]
wrong = []
for test in tests:
    labels = set()
    for prop in test.get("properties", []):
        if prop["name"] == "LABELS":
            labels.update(prop["value"])
    kind = test["name"].split(".", 1)[0]
    under_wine = any(prop["name"] == "FIXTURES_REQUIRED" and "wine" in prop["value"]
                     for prop in test.get("properties", []))
    expected = {kind} | ({"wine"} if under_wine else set())
    if kind not in KINDS:
        wrong.append(f"{test['name']}: '{kind}' is not a kind of test ({', '.join(sorted(KINDS))})")
    elif not expected <= labels or not labels <= KINDS:
        wrong.append(f"{test['name']}: labels {sorted(labels)}, expected {sorted(expected)}")
for line in wrong:
    print(line)
if wrong or not tests:
    sys.exit(1)
print(f"labels: each of the {len(tests)} entries carries its kind")
