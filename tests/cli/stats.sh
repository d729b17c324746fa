#!/bin/bash
# dorva stats: with no history it says so and how to start one; a history
# with a damaged line still loads, the line skipped with a note and left in
# the file; the characters ranked weakest first; --json read back whole.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

export XDG_DATA_HOME="$SCRATCH/data"
HISTORY=$(history_file "$XDG_DATA_HOME")
if [ -n "$ON_WINE" ]; then
  skip "dorva stats" "the history of dorva.exe is in the prefix's APPDATA, which cli/check.sh tests"
  finish
  exit
fi
stats() { "${DORVA_RUN[@]}" stats "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"; echo $? >"$SCRATCH/status"; }

stats
check "no history: status" 0 "$(cat "$SCRATCH/status")"
check "no history: says so" 1 "$(grep -c '^Nessuna correzione nella storia' "$SCRATCH/out")"
check "no history: how to start one" 1 "$(grep -c 'dorva check ESAME copia.txt' "$SCRATCH/out")"
check "no history: nothing made" "" "$(ls -A "$SCRATCH/data" 2>/dev/null)"

mkdir -p "$XDG_DATA_HOME/dorva"
{
  printf '2026-12-20T10:00:00\tESAME\t20\t240\t12\t10\t2\t0\tH:30:9 S:30:3 E:30:0 5:2:2\n'
  printf 'a line another program wrote\n'
  printf '2026-12-21T10:00:00\tESAME\t-\t240\t6\t6\t0\t0\tH:30:3 S:30:0 E:30:0\n'
} >"$HISTORY"
cp "$HISTORY" "$SCRATCH/before"
stats
check "damaged line: status" 0 "$(cat "$SCRATCH/status")"
check "damaged line: one note naming it" "dorva stats: line 2 of the history cannot be read; it is skipped" "$(cat "$SCRATCH/err")"
check_same "damaged line: the history left as it was" "$SCRATCH/before" "$HISTORY"
check "the marks read" 1 "$(grep -c '^Progressi: 2 correzioni dal 2026-12-20' "$SCRATCH/out")"
check "weakest first, 5 not ranked" "H S E" "$(sed -n '/dal più debole/,/^$/p' "$SCRATCH/out" | awk 'NF >= 3 && $1 != "I" {printf "%s%s", sep, $1; sep = " "}')"
check "the learning set" 1 "$(grep -c 'Da ripassare.*: HS$' "$SCRATCH/out")"
check "no line wider than 80 columns" "" "$(LC_ALL=C.UTF-8 python3 -c 'import sys; [print(l) for l in open(sys.argv[1], encoding="utf-8") if len(l.rstrip("\n")) > 80]' "$SCRATCH/out")"
LC_ALL=C stats
check "a locale without UTF-8: bars of #" 0 "$(grep -c '█' "$SCRATCH/out")"
check "a locale without UTF-8: # bars shown" 1 "$(grep -c '##' "$SCRATCH/out" | awk '{print ($1 > 0)}')"
stats --json
check "--json: json.tool reads it" 0 "$(python3 -m json.tool "$SCRATCH/out" >/dev/null; echo $?)"
check "--json: the learning set" "HS" "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["learning_set"])' "$SCRATCH/out")"
stats --bogus
check "a bad argument: status" 2 "$(cat "$SCRATCH/status")"
finish
