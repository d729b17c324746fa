# Shared helpers for the end-to-end scripts: a scratch directory, checks that
# count, and the closing line. The program under test is the script's first
# argument: dorva, or a Windows build's dorva.exe, which runs under wine.
set -u
DORVA=$(readlink -f "$1")
TESTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# faketime here is tests/bin/faketime, which preloads libfaketime itself.
PATH="$TESTS_DIR/bin:$PATH"
PASSED=0
FAILED=0
SCRATCH=$(mktemp -d /tmp/dorva-test.XXXXXX)
EXIT_ACTIONS='rm -rf "$SCRATCH"'
trap "$EXIT_ACTIONS" EXIT
cd "$SCRATCH" || exit 1

# on_exit COMMAND: shell text to run when the script ends, before the
# actions added earlier (the scratch directory goes last).
on_exit() {
  EXIT_ACTIONS="$1; $EXIT_ACTIONS"
  # shellcheck disable=SC2064  # the actions are fixed now
  trap "$EXIT_ACTIONS" EXIT
}

pass() { PASSED=$((PASSED + 1)); }
fail() { FAILED=$((FAILED + 1)); printf 'FAIL: %s\n' "$*" >&2; }
# skip WHAT WHY: a case left out, said in the log; skip_once says it the
# first time only, for checks left out of many cases.
skip() { printf 'SKIP: %s: %s\n' "$1" "$2"; }
SKIPPED_ONCE=" "
skip_once() {
  [[ "$SKIPPED_ONCE" == *" $1 "* ]] && return 0
  SKIPPED_ONCE+="$1 "
  skip "$1" "$2"
}

# DORVA_RUN: the command words that start the program under test. A .exe
# runs under wine in the build's prefixes, which are started here unless a
# test run started them already (and are then ended here too). Wine makes
# host file names of a program's names in the locale's character set: UTF-8,
# as dorva's own names on Linux.
if [[ "$DORVA" == *.exe ]]; then
  ON_WINE=yes
  source "$TESTS_DIR/wine/lib.bash" "$(dirname "$DORVA")"
  wine_use_prefix "$WINE_PREFIX"
  # A run that wine failed to start is started again (wine/start_again),
  # and said at the script's end. DORVA_START has nothing between the
  # caller and wine, for runs whose signals and terminal matter (the
  # terminal scripts, which start again by their own rule).
  export WINE_START_AGAIN_LOG="$SCRATCH/wine-started-again"
  DORVA_START=(env LC_ALL=C.UTF-8 wine "$DORVA")
  DORVA_RUN=(env LC_ALL=C.UTF-8 bash "$TESTS_DIR/wine/start_again" wine "$DORVA")
  WINE_STARTED=$(wine_start) || exit 1
  [ -n "$WINE_STARTED" ] && on_exit 'wine_stop <<<"$WINE_STARTED"'
else
  ON_WINE=""
  DORVA_RUN=("$DORVA")
  DORVA_START=("$DORVA")
fi

# history_file DATA_HOME: the history that dorva keeps with XDG_DATA_HOME
# set to DATA_HOME; dorva.exe keeps its own in the APPDATA of the prefix's
# user whatever DATA_HOME is.
history_file() {
  if [ -n "$ON_WINE" ]; then
    printf '%s' "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/dorva/history.tsv"
  else
    printf '%s' "$1/dorva/history.tsv"
  fi
}

# forget_history HISTORY: the history and the course's files beside it
# removed (dorva.exe's are the wine prefix's, which every script shares).
forget_history() {
  local folder
  folder=$(dirname "$1")
  rm -f "$1" "$folder/course.tsv" "$folder/drill.tsv" "$folder"/lesson-*.txt
}

# UNPRIVILEGED_RUN: words that put a command in the hands of a user whom file
# permissions bind (root ignores them), UNPRIVILEGED that user's name; both
# empty when there is none.
UNPRIVILEGED_RUN=()
UNPRIVILEGED=""
if [ "$(id -u)" -ne 0 ]; then
  UNPRIVILEGED_RUN=(env)
  UNPRIVILEGED=$(id -un)
elif [ -n "$ON_WINE" ]; then
  # nobody's own prefix, started with the test user's.
  if id nobody >/dev/null 2>&1; then
    mapfile -t UNPRIVILEGED_RUN < <(wine_runner nobody)
    UNPRIVILEGED=nobody
  fi
elif setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  UNPRIVILEGED_RUN=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  UNPRIVILEGED=nobody
fi

# unprivileged_place: PLACE, a new directory that the unprivileged user can
# enter, removed at the end (the scratch directory is private to the test user).
unprivileged_place() {
  PLACE=$(mktemp -d /tmp/dorva-perm.XXXXXX)
  chmod 755 "$PLACE"
  on_exit "rm -rf '$PLACE'"
}

# check NAME EXPECTED ACTUAL
check() {
  if [ "$2" == "$3" ]; then pass; else fail "$1: expected [$2], got [$3]"; fi
}

# check_file NAME FILE HEX: the file's bytes as hex
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# Runs dorva at a frozen local time (default 12:00:00.00) in the current directory,
# as the user that RUN_AS (words put before the clock's wrapper) makes it, if any.
# usage: frozen [TIME] -- args: stdin from the caller
# libfaketime is preloaded ahead of the sanitizer runtime, which would refuse to
# start without verify_asan_link_order=0.
RUN_AS=()
frozen() {
  local at="${1:-12:00:00}"
  "${RUN_AS[@]}" env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    TZ=UTC faketime -f "2026-12-23 $at" "${DORVA_RUN[@]}"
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
  if [ -n "$ON_WINE" ] && [ -s "$WINE_START_AGAIN_LOG" ]; then cat "$WINE_START_AGAIN_LOG"; fi
  printf '%s: %d passed, %d failed\n' "$(basename "$0" .sh)" "$PASSED" "$FAILED"
  [ "$FAILED" -eq 0 ]
}
