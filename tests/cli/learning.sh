#!/bin/bash
# The learning mode end to end: groups drawn from the typed set (upper-cased
# a to z only), byte for byte against the reference model, and the set on
# the summary under the placement rule.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

# learning_run TIME SET_ANSWER: menu A, file name Enter, then the set.
learning_run() { printf 'A\n\n%s\n' "$2" | frozen "$1" >stream; }

# groups FILE: the 48 groups of five bytes, one per line (spaces kept).
groups() {
  tail -c +10 "$1" | tr -d '\r\n' | fold -b -w 6 | cut -b 1-5
}

# Long sets: a run of letters of both cases, digits and signs, and the same
# upper-cased.
ALPHABET='abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.-/()?=:'
LONG255=$(rep "$ALPHABET" 4 | head -c 255)
UPPER255=$(printf '%s' "$LONG255" | tr a-z A-Z)

# set as typed | set as the program holds it (the summary shows it)
cases=(
  "|ANRVC"
  "anrvc|ANRVC"
  "K|K"
  "A B C|A B C"
  "  ea  |EA"
  $'\x85\x8a\x97e\xe9|\x85\x8a\x97E\xe9'
  '"A,B"|A,B'
  '"  a,b "|  A,B '
  "aab|AAB"
  "${LONG255:0:75}|${UPPER255:0:75}"
  "${LONG255:0:76}|${UPPER255:0:76}"
  "$LONG255|$UPPER255"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r typed working <<<"$entry"
  name="[${typed:0:20}]"
  in_fresh_dir "learning_$(printf '%s' "$typed" | md5sum | cut -c 1-8)"
  learning_run "$NOON" "$typed"
  check_status "set $name" 0 $?
  # The model upper-cases too; it gets what the text rule leaves of the answer.
  model learning "$working" "$NOON" >expected_file
  check_same "set $name file" expected_file ESAME
  check "set $name size" 317 "$(wc -c <ESAME)"
  # Every byte of every group is a byte of the working set.
  stray=$(groups ESAME | tr -d '\n' | tr -d "$(printf '%s' "$working" | sed 's/[]\\[-]/\\&/g')" | wc -c)
  check "set $name: bytes outside the set" 0 "$stray"
  { printf 'A\r\n\r\n%s\r\n\r\n%s%s\r\n' "$FILE_PROMPT" "$SET_PROMPT" "$typed"
    learning_summary "$working" ESAME; } >expected
  after_menu stream >got
  check_same "set $name dialogue and summary" expected got
done

# The default set at noon starts RNARN ARVNN ACNCA (a published figure).
in_fresh_dir learning_default
learning_run "$NOON" ""
check "default set first groups" "RNARN ARVNN ACNCA" "$(groups ESAME | head -3 | tr '\n' ' ' | sed 's/ $//')"

# K alone: every group is KKKKK.
in_fresh_dir learning_k
learning_run "$NOON" "K"
check "set K groups" "$(rep 'KKKKK ' 48)" "$(groups ESAME | tr '\n' ' ')"

# A B C: spaces reach the groups (the set has five bytes, a third of the
# draws are spaces), and each group still has five bytes.
in_fresh_dir learning_spaces
learning_run "$NOON" "A B C"
check "set A B C: groups with a space inside" yes \
  "$(groups ESAME | grep -q ' ' && echo yes || echo no)"
check "set A B C: file size" 317 "$(wc -c <ESAME)"

# A 256th typed byte is refused: the answer stays at 255 bytes.
in_fresh_dir learning_256
learning_run "$NOON" "${LONG255}Z"
check_status "256 bytes typed" 0 $?
model learning "$UPPER255" "$NOON" >expected_file
check_same "256 bytes typed: file from the first 255" expected_file ESAME
{ printf 'A\r\n\r\n%s\r\n\r\n%s%s\r\n' "$FILE_PROMPT" "$SET_PROMPT" "$LONG255"
  learning_summary "$UPPER255" ESAME; } >expected
after_menu stream >got
check_same "256 bytes typed: echo and summary hold 255" expected got

# Other frozen clock readings.
for at in 00:00:00 06:00:00.505 09:06:08.005 12:34:56.785 23:59:59.995; do
  for typed in "" "eaT" "0123456789"; do
    in_fresh_dir "learning_${at}_$typed"
    learning_run "$at" "$typed"
    model learning "$typed" "$at" >expected_file
    check_same "set [$typed] at $at" expected_file ESAME
  done
done

finish
