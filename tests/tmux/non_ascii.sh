# Characters beyond ASCII typed in the terminal: the file name lezè makes the
# host file LEZè in UTF-8, the no-break space is entered as FFh (a blank on
# the screen) and a character that code page 437 lacks beeps.
source "$(dirname "$0")/tmux_lib.bash" "$1"

LABEL="     NOME FILE DI USCITA:"
NBSP=$'\xc2\xa0'

answer() {
  local prompt=$1
  shift
  wait_for "$prompt" && keys "$@" Enter
}
menu() { wait_menu && keys "$@" Enter; }
file_name() { answer " IMPOSTA Nome FILE di Uscita ...." "$@"; }
working_set() { answer " IMPOSTA i Caratteri che vuoi Usare .." "$@"; }

file_on_disk() { (cd "$RUN_DIR" && stat -c '%n %s' *); }

# expect_summary NAME SET_ROW NAME_ROW: the learning summary's set and name rows.
expect_summary() {
  close_summary
  check "$1: status" "exit 0" "$(run_status)"
  expect_row "$1: set" 9 "$2"
  expect_row "$1: name" 10 "$LABEL   $3"
}

start_dorva; menu =a; file_name =lezè; working_set =èé
expect_summary "lezè" "     èé" "lezè"
check "lezè: file" "LEZè 317" "$(file_on_disk)"
# 48 groups of five, every byte of them 8Ah or 82h (the rest of the 317 bytes
# are the header, the spaces and the line breaks).
check "lezè: groups of e grave and e acute" 240 "$(tail -c +10 "$RUN_DIR/LEZè" | tr -cd '\212\202' | wc -c)"
beeps_shown && check "lezè: no beep" 0 "$(bells)"

start_dorva; menu =a; file_name "=a${NBSP}b"; working_set =k
expect_summary "no-break space" "     K" "a b"
check "no-break space: file" "A${NBSP}B 317" "$(file_on_disk)"
beeps_shown && check "no-break space: no beep" 0 "$(bells)"

start_dorva; menu =a; file_name "=x€y"; working_set
expect_summary "euro" "     ANRVC" "xy"
check "euro: file" "XY 317" "$(file_on_disk)"
beeps_shown && check "euro: one beep" 1 "$(bells)"

finish
