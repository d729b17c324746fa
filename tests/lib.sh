# Shared helpers for the end-to-end scripts: a scratch directory, checks that
# count, and the closing line.
set -u
DORVA=$(readlink -f "$1")
# faketime here is tests/bin/faketime, which preloads libfaketime itself.
PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/bin:$PATH"
PASSED=0
FAILED=0
SCRATCH=$(mktemp -d /tmp/dorva-test.XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
cd "$SCRATCH" || exit 1

pass() { PASSED=$((PASSED + 1)); }
fail() { FAILED=$((FAILED + 1)); printf 'FAIL: %s\n' "$*" >&2; }

# check NAME EXPECTED ACTUAL
check() {
  if [ "$2" == "$3" ]; then pass; else fail "$1: expected [$2], got [$3]"; fi
}

# check_file NAME FILE HEX: the file's bytes as hex
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# Runs dorva at a frozen local time (default 12:00:00.00) in the current directory.
# usage: frozen [TIME] -- args: stdin from the caller
# libfaketime is preloaded ahead of the sanitizer runtime, which would refuse to
# start without verify_asan_link_order=0.
frozen() {
  local at="${1:-12:00:00}"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    TZ=UTC faketime -f "2026-12-23 $at" "$DORVA"
}

finish() {
  printf '%s: %d passed, %d failed\n' "$(basename "$0" .sh)" "$PASSED" "$FAILED"
  [ "$FAILED" -eq 0 ]
}
