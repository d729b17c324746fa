#!/bin/bash
# scripts/check-format on a scratch repository with the tree's .clang-format:
# a file laid out otherwise is named and fails the check, --fix lays it out,
# and the check then passes; a file git does not know is not looked at.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SCRATCH=$(mktemp -d /tmp/dorva-format.XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
FAILED=0
fail() { FAILED=$((FAILED + 1)); printf 'FAIL: %s\n' "$*" >&2; }
if ! command -v clang-format-14 >/dev/null && ! command -v clang-format >/dev/null; then
  echo "SKIP: no clang-format"
  exit 0
fi

cd "$SCRATCH" || exit 1
git init -q .
mkdir scripts src
cp "$ROOT/.clang-format" .
cp "$ROOT/scripts/check-format" scripts/
printf 'int  twice( int x ){return 2*x;}\n' >src/bad.cc
printf 'int once(int x) { return x; }\n' >src/good.cc
printf 'int  unknown( ){return 0;}\n' >src/untracked.cc
git add .clang-format scripts src/bad.cc src/good.cc

output=$(sh scripts/check-format 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "unformatted: status $status, not 1: $output"
grep -qx 'src/bad.cc' <<<"$output" || fail "unformatted: src/bad.cc not named: $output"
grep -q 'good.cc\|untracked.cc' <<<"$output" && fail "a formatted or untracked file named: $output"

sh scripts/check-format --fix >/dev/null 2>&1 || fail "--fix failed"
[ "$(cat src/bad.cc)" = 'int twice(int x) { return 2 * x; }' ] || fail "--fix left: $(cat src/bad.cc)"
[ "$(cat src/untracked.cc)" = 'int  unknown( ){return 0;}' ] || fail "--fix touched an untracked file"
output=$(sh scripts/check-format 2>&1) || fail "after --fix: $output"

[ "$FAILED" -eq 0 ] || exit 1
echo "check-format: every case as expected"
