#!/bin/bash
# tests/wine/start_again on a stand-in for wine: a run that ends with status
# 1 and writes nothing to its two files is started again, up to three starts
# in all; one that wrote something, ended otherwise, or writes to a pipe or
# /dev/null is not, and its status stands.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
START_AGAIN=(bash "$ROOT/tests/wine/start_again")
SCRATCH=$(mktemp -d /tmp/dorva-start-again.XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
cd "$SCRATCH" || exit 1
FAILED=0
check() { [ "$2" == "$3" ] || { FAILED=$((FAILED + 1)); printf 'FAIL: %s: expected [%s], got [%s]\n' "$1" "$2" "$3" >&2; }; }

# A stand-in that fails silently (status 1, nothing written) on its first
# SILENT starts, then writes WHAT to standard output and ends with STATUS; it
# counts its starts in the file starts and reads one line of its input.
cat >stand-in <<'STAND_IN'
n=$(($(cat starts 2>/dev/null || echo 0) + 1))
echo "$n" >starts
[ "$n" -le "$SILENT" ] && exit 1
read -r line
printf '%s%s' "$WHAT" "$line"
exit "$STATUS"
STAND_IN

# run NAME SILENT WHAT STATUS: the stand-in through start_again, files for
# its output; then its status, its starts and its output are checked.
run() {
  rm -f starts log
  echo input | SILENT=$2 WHAT=$3 STATUS=$4 WINE_START_AGAIN_LOG=log "${START_AGAIN[@]}" bash stand-in >out 2>err
  echo "$?"
}

check "one silent failure: started again" 0 "$(run a 1 sheet 0)"
check "one silent failure: two starts" 2 "$(cat starts)"
check "one silent failure: the second start's output, its input still there" sheetinput "$(cat out)"
check "one silent failure: said once" 1 "$(grep -c 'started again' log)"
check "always silent: three starts at most" 1 "$(run b 5 x 0)"
check "always silent: three starts" 3 "$(cat starts)"
check "a status 1 with output stands" 1 "$(run c 0 sheet 1)"
check "a status 1 with output: one start" 1 "$(cat starts)"
check "another status stands" 57 "$(run d 0 '' 57)"
check "another status: one start" 1 "$(cat starts)"
check "nothing said when nothing was started again" "" "$(cat log 2>/dev/null)"

# On a pipe and on /dev/null, silence cannot be seen: the status stands.
rm -f starts
echo input | SILENT=1 WHAT=x STATUS=0 "${START_AGAIN[@]}" bash stand-in 2>err | cat >/dev/null
check "a pipe: status 1 stands" 1 "${PIPESTATUS[1]}"
check "a pipe: one start" 1 "$(cat starts)"
rm -f starts
echo input | SILENT=1 WHAT=x STATUS=0 "${START_AGAIN[@]}" bash stand-in >/dev/null 2>err
check "/dev/null: status 1 stands" 1 "$?"
check "/dev/null: one start" 1 "$(cat starts)"

[ "$FAILED" -eq 0 ] && echo "start_again: all checks passed"
[ "$FAILED" -eq 0 ]
