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

# trace_touches TRACE: what an strace -f log shows that the program touched: a
# file opened or made other than the loader's libraries (and the sanitizers'
# /proc/self), a pipe, a handler for a signal that the dialogue catches or
# ignores, a terminal ioctl that changes something, a read of standard input,
# a write to anything but 1 and 2. Empty when it touched none of them.
trace_touches() {
  grep -E '^[0-9]+ +(open|openat|creat|mkdir|mkdirat|unlink|unlinkat|rename|renameat2|truncate|link|symlink)\(' "$1" |
    grep -vE '"(/etc/ld\.so\.(cache|preload)|/lib/|/usr/lib/|/proc/self/)'
  grep -E '^[0-9]+ +(pipe|pipe2)\(' "$1"
  grep -E '^[0-9]+ +rt_sigaction\(SIG(INT|TERM|HUP|WINCH|PIPE|XFSZ|TSTP|CONT),' "$1"
  grep -E '^[0-9]+ +ioctl\(' "$1" | grep -vE 'ioctl\([0-9]+, (TCGETS|TIOCGWINSZ),'
  grep -E '^[0-9]+ +read\(0,' "$1"
  grep -E '^[0-9]+ +write\(' "$1" | grep -vE 'write\([12],'
  return 0
}

finish() {
  printf '%s: %d passed, %d failed\n' "$(basename "$0" .sh)" "$PASSED" "$FAILED"
  [ "$FAILED" -eq 0 ]
}
