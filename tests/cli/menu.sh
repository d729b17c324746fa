#!/bin/bash
# The menu answer picks the mode: A or a learning, R or r random, anything
# else the exam. Each answer is followed by Enter at every later question;
# the mode shows in the next prompt and in the summary on the stream.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

# menu answer as typed | mode | the answer as edited, when the keys change it
# (Tab enters spaces up to edit position 8)
cases=(
  "|exam" "F|exam" "f|exam" "X|exam" "AR|exam" "Aa|exam" "RR|exam" "A.|exam"
  "  a  |learning" "	R|random|        R" "A|learning" "a|learning" "R|random" "r|random"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r answer mode echo <<<"$entry"
  shown=${echo:-$answer}
  in_fresh_dir "menu_$(printf '%s' "$answer" | od -An -tx1 | tr -d ' \n')"
  printf '%s\n\n\n\n' "$answer" | frozen "$NOON" >stream
  check_status "menu [$answer]" 0 $?
  # The menu answer is echoed as typed, then each mode starts with an empty line.
  case "$mode" in
    exam)
      { printf '%s\r\n\r\n%s\r\n\r\n\r\n%s\r\n' "$shown" "$FILE_PROMPT" "$NUMBER_PROMPT"
        exam_summary 40 8 ESAME; } >expected ;;
    learning)
      { printf '%s\r\n\r\n%s\r\n\r\n%s\r\n' "$shown" "$FILE_PROMPT" "$SET_PROMPT"
        learning_summary ANRVC ESAME; } >expected ;;
    random)
      { printf '%s\r\n\r\n%s\r\n' "$shown" "$FILE_PROMPT"
        random_summary ESAME; } >expected ;;
  esac
  after_menu stream >got
  check_same "menu [$answer] gives the $mode dialogue" expected got
  case "$mode" in
    exam) model exam 0 "$NOON" >expected_file ;;
    learning) model learning "" "$NOON" >expected_file ;;
    random) model random "$NOON" >expected_file ;;
  esac
  check_same "menu [$answer] gives the $mode file" expected_file ESAME
done

finish
