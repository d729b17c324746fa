#!/bin/bash
# The random mode end to end: one reseed, groups of 2 to 9 of the 49 allowed
# characters, byte for byte against the reference model at several frozen
# clock readings.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

# The allowed bytes: ! # $ ( ) , - . / 0-9 : = ? @ A-Z.
ALLOWED='!#$(),\-./0-9:=?@A-Z'
check "allowed characters" 49 "$(printf '%s' "!#\$(),-./0123456789:=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ" | wc -c)"

# groups FILE: the 48 groups, one per line.
groups() { tail -c +10 "$1" | tr -d '\r\n' | tr ' ' '\n'; }

for at in 12:00:00 00:00:00 03:00:00.505 09:06:07.995 12:34:56.785 18:12:16.005 21:09:33.335 23:59:59.995; do
  in_fresh_dir "random_$at"
  printf 'R\n\n' | frozen "$at" >stream
  check_status "random at $at" 0 $?
  model random "$at" >expected_file
  check_same "random file at $at" expected_file ESAME
  lengths=$(groups ESAME | awk '{ printf "%s%d", (NR > 1) ? " " : "", length($0) }')
  check "random at $at: 48 groups" 48 "$(groups ESAME | wc -l)"
  bad_length=$(groups ESAME | awk 'length($0) < 2 || length($0) > 9' | wc -l)
  check "random at $at: lengths 2 to 9 ($lengths)" 0 "$bad_length"
  check "random at $at: bytes outside the 49" 0 "$(groups ESAME | tr -d '\n' | tr -d "$ALLOWED" | wc -c)"
  chars=$(groups ESAME | tr -d '\n' | wc -c)
  check "random at $at: size is 77 + characters" $((77 + chars)) "$(wc -c <ESAME)"
  check "random at $at: lines" 11 "$(grep -c $'\r$' ESAME)"
  { printf 'R\r\n\r\n%s\r\n' "$FILE_PROMPT"; random_summary ESAME; } >expected
  after_menu stream >got
  check_same "random at $at: dialogue and summary" expected got
done

# The published start at noon.
check "random at noon: first groups" "8\$0.!7 ).ZISQYGR F2H" \
  "$(groups "$SCRATCH/random_12:00:00/ESAME" | head -3 | tr '\n' ' ' | sed 's/ $//')"

# Across all the runs above, every length from 2 to 9 occurs.
seen=$(cat "$SCRATCH"/random_*/ESAME | tail -c +1 | tr -d '\r' | tr ' ' '\n' | grep -v VVVVV |
  awk 'length($0) > 0 { print length($0) }' | sort -u | tr '\n' ' ')
check "every length seen" "2 3 4 5 6 7 8 9 " "$seen"

finish
