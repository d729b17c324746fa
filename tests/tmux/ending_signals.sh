# Every signal whose default action ends the process ends dorva by that
# signal, with the terminal restored first: its settings, and the default
# cursor shape (each run is in insert mode, with the block cursor, when the
# signal comes). The signals sent from outside take the way of SIGTERM (the
# last screen update gives the shape back, and a line break after it puts
# the shell's prompt on a line of its own); the faults, sent here with kill,
# are handled inside their handler, which sends the visible cursor and the
# default shape itself.
source "$(dirname "$0")/tmux_lib.bash" "$1"

PROMPT=" $(repeat _ 45) ?  "

# signal | way: "update" (the way of SIGTERM) or "handler" (a fault)
CASES="QUIT|update
USR1|update
USR2|update
ALRM|update
VTALRM|update
PROF|update
XCPU|update
IO|update
STKFLT|update
PWR|update
RTMIN|update
RTMAX|update
SEGV|handler
BUS|handler
FPE|handler
ILL|handler
ABRT|handler
TRAP|handler
SYS|handler"

# All runs at once, each in its own pane; then one signal to each.
declare -A run_of pane_of
while IFS='|' read -r signal _; do
  start_dorva
  run_of[$signal]=$RUN_DIR
  pane_of[$signal]=$PANE
done <<<"$CASES"
while IFS='|' read -r signal _; do
  RUN_DIR=${run_of[$signal]} PANE=${pane_of[$signal]}
  wait_menu
  keys =abc IC
  wait_for "${PROMPT}abc"
  kill -s "$signal" "$(dorva_pid)"
done <<<"$CASES"

while IFS='|' read -r signal way; do
  RUN_DIR=${run_of[$signal]} PANE=${pane_of[$signal]}
  check "SIG$signal: dies by the signal" "signal $(kill -l "$signal")" "$(run_status)"
  check_restored "SIG$signal"
  case $way in
    update) last='033[0q\r\r\nSHELL$' ;;
    handler) last='033[?25h033[0qSHELL$' ;;
  esac
  if poll raw_ends_with "$last"; then pass; else
    fail "SIG$signal: the end sent $(raw_text | tail -c 40), not ...$last"
  fi
done <<<"$CASES"

finish
