#!/bin/bash
# Redirected input that ends too soon, is closed, or carries the break key:
# what the stream shows, the exit status, and that no practice file is made
# (an existing one stays as it was).
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

END_MESSAGE="Input oltre la fine del file"
OLD_CONTENT="an older practice file"

# with_old_file NAME: a fresh directory holding an older ESAME.
with_old_file() {
  in_fresh_dir "$1"
  printf '%s' "$OLD_CONTENT" >ESAME
}
check_old_file() { check "$1: ESAME untouched" "$OLD_CONTENT" "$(cat ESAME)"; }

# ---- the input ends during an answer ----
# input (printf format) | the stream after the menu prompt up to the report:
# the answers that were ended, and the prompt of the one left unfinished
ended=(
  "|"
  "abc|"
  "\n|\r\n\r\n$FILE_PROMPT"
  "\nprova|\r\n\r\n$FILE_PROMPT"
  "\n\n12|\r\n\r\n$FILE_PROMPT\r\n\r\n\r\n$NUMBER_PROMPT"
  "\n\nabc\n|\r\n\r\n$FILE_PROMPT\r\n\r\n\r\n${NUMBER_PROMPT}abc\r\n\r\nRicominciare da capo\r\n$NUMBER_PROMPT"
  "a\n\nAN|a\r\n\r\n$FILE_PROMPT\r\n\r\n$SET_PROMPT"
  "r\nesa|r\r\n\r\n$FILE_PROMPT"
)
for entry in "${ended[@]}"; do
  input=${entry%%|*}
  want=${entry#*|}
  with_old_file "ended_$(printf '%s' "$input" | md5sum | cut -c 1-8)"
  printf "$input" | frozen "$NOON" >"$SCRATCH/stream"
  check_status "input [$input] ends" 62 $?
  check_report "input [$input] ends" "$SCRATCH/stream" "$END_MESSAGE"
  # The unfinished answer is not echoed: the report follows its prompt.
  { printf "$want"; printf '\r\n%s' "$END_MESSAGE"; } >"$SCRATCH/want"
  after_menu "$SCRATCH/stream" | head -c "$(wc -c <"$SCRATCH/want")" >"$SCRATCH/got"
  check_same "input [$input] ends: stream" "$SCRATCH/want" "$SCRATCH/got"
  check_old_file "input [$input] ends"
  check "input [$input] ends: no other file" ESAME "$(ls)"
done

# ---- standard input closed, or empty ----
for how in closed empty; do
  with_old_file "stdin_$how"
  if [ "$how" == closed ]; then
    timeout 10 env TZ=UTC faketime -f "2026-12-23 $NOON" "${DORVA_RUN[@]}" <&- >"$SCRATCH/stream"
  else
    timeout 10 env TZ=UTC faketime -f "2026-12-23 $NOON" "${DORVA_RUN[@]}" </dev/null >"$SCRATCH/stream"
  fi
  check_status "stdin $how" 62 $?
  check_report "stdin $how" "$SCRATCH/stream" "$END_MESSAGE"
  check "stdin $how: report right after the menu prompt" "$(printf '\r\n%s' "$END_MESSAGE")" \
    "$(after_menu "$SCRATCH/stream" | head -c $((2 + ${#END_MESSAGE})))"
  check_old_file "stdin $how"
done

# ---- standard input that fails ----
# A directory as standard input fails its first read (EISDIR on Linux): an
# input/output error, 57, not the end of the input.
with_old_file stdin_directory
mkdir answers
timeout 10 env TZ=UTC faketime -f "2026-12-23 $NOON" "${DORVA_RUN[@]}" <answers >"$SCRATCH/stream"
check_status "stdin a directory" 57 $?
check_report "stdin a directory" "$SCRATCH/stream" "Errore di I/O su periferica"
check_old_file "stdin a directory"

# ---- the break key (03h) during an answer ----
# input (printf format) | the stream after the menu prompt: the answer as
# edited, then *Interruzione* (the cursor went to the end of the answer first)
breaks=(
  "\003|*Interruzione*"
  "ab\003|ab*Interruzione*"
  "abc\b\003|ab*Interruzione*"
  "abc\035\035\003|abc*Interruzione*"
  "abc\033x\003|x*Interruzione*"
  "\n\n12\003|\r\n\r\n$FILE_PROMPT\r\n\r\n\r\n${NUMBER_PROMPT}12*Interruzione*"
  "a\n\nAN\003more\n|a\r\n\r\n$FILE_PROMPT\r\n\r\n${SET_PROMPT}AN*Interruzione*"
)
for entry in "${breaks[@]}"; do
  input=${entry%%|*}
  want=${entry#*|}
  with_old_file "break_$(printf '%s' "$input" | md5sum | cut -c 1-8)"
  printf "$input" | frozen "$NOON" >"$SCRATCH/stream"
  check_status "break in [$input]" 130 $?
  printf "$want" >"$SCRATCH/want"
  after_menu "$SCRATCH/stream" >"$SCRATCH/got"
  check_same "break in [$input]: stream" "$SCRATCH/want" "$SCRATCH/got"
  check_old_file "break in [$input]"
  check "break in [$input]: no other file" ESAME "$(ls)"
done

finish
