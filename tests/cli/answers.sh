#!/bin/bash
# How answers are read, seen on the stream: the text rule at the file-name
# question, the number rule at the digit-group question, and what the
# operator sees when an answer cannot be read.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

# exam_run ANSWER...: the exam dialogue with these answers after the menu.
exam_run() { printf '%s\n' "" "$@" | frozen "$NOON" >stream; }

# ---- text rule ----
# a,b fails (a comma ends the text and something follows); the name is then
# asked again and Enter gives ESAME. Blanks around a name are dropped.
in_fresh_dir text_rule
exam_run "a,b" "  esame  " ""
check_status "a,b then esame" 0 $?
{ printf '\r\n\r\n%sa,b\r\n' "$FILE_PROMPT"
  retry_lines ""
  printf '%s  esame  \r\n\r\n\r\n%s\r\n' "$FILE_PROMPT" "$NUMBER_PROMPT"
  exam_summary 40 8 esame; } >expected
after_menu stream >got
check_same "text rule retry" expected got
check "text rule: one file" ESAME "$(ls | grep -v -e stream -e expected -e got)"

# ---- number rule: answers that fail, one after the other in one run ----
# answer | message before "Ricominciare da capo" (empty: the plain retry)
failing=(
  "abc|" "12abc|" "12,3|" "32768|Overflow" "99999|Overflow" "-40000|Overflow"
  "1E9|Overflow" "1.5%|Mancata corrispondenza dei tipi" "7.5%|Mancata corrispondenza dei tipi"
)
in_fresh_dir number_failures
answers=()
{ printf '\r\n\r\n%s\r\n\r\n\r\n' "$FILE_PROMPT"
  for entry in "${failing[@]}"; do
    answers+=("${entry%%|*}")
    printf '%s%s\r\n' "$NUMBER_PROMPT" "${entry%%|*}"
    retry_lines "${entry#*|}"
  done
  printf '%s7\r\n' "$NUMBER_PROMPT"
  exam_summary 41 7 ESAME; } >expected
exam_run "" "${answers[@]}" 7
check_status "failing numbers then 7" 0 $?
after_menu stream >got
check_same "number rule failures" expected got

# ---- number rule: answers that are read, seen as N on the summary ----
# answer | N
accepted=(
  "|8" "0|8" " 12 |12" "1 2|12" "+7|7" "-7|-7" "7.5|8" "8.5|8" "8.6|9" "9.5|10"
  "3E2|300" "2d1|20" "&H10|16" "&HFFFF|-1" "&O17|15" "&17|15" "32767|32767"
  "-32768|-32768" "1%|1" "5!|5" "5#|5" "5&|5" "-|8" ".|8"
)
for entry in "${accepted[@]}"; do
  IFS='|' read -r answer n <<<"$entry"
  in_fresh_dir "number_$(printf '%s' "$answer" | od -An -tx1 | tr -d ' \n')"
  exam_run "" "$answer"
  check_status "number [$answer]" 0 $?
  { printf '\r\n\r\n%s\r\n\r\n\r\n%s%s\r\n' "$FILE_PROMPT" "$NUMBER_PROMPT" "$answer"
    exam_summary $(((48 - n + 32768) % 65536 - 32768)) "$n" ESAME; } >expected
  after_menu stream >got
  check_same "number [$answer] reads as $n" expected got
  model exam "$n" "$NOON" >expected_file
  check_same "number [$answer] file" expected_file ESAME
done

finish
