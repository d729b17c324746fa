# A stopped and continued dorva: SIGTSTP gives the terminal back before the
# stop, SIGCONT (after SIGTSTP or after a SIGSTOP, which has no handler) takes
# raw mode again and repaints the whole screen, and the dialogue goes on.
source "$(dirname "$0")/tmux_lib.bash" "$1"

FILE_PROMPT=" IMPOSTA Nome FILE di Uscita ...."
SET_PROMPT=" IMPOSTA i Caratteri che vuoi Usare .."

pane_tty() { t display -p -t "$PANE" '#{pane_tty}'; }
pane_stty() { stty -g <"$(pane_tty)"; }
pane_stty_is() { [ "$(pane_stty)" == "$1" ]; }
pane_stty_is_not() { [ "$(pane_stty)" != "$1" ]; }
# state PID: the process state letter (T stopped, S sleeping, R running).
state() { sed 's/^[^)]*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null; }
state_is() { [ "$(state "$1")" == "$2" ]; }
screen_is() { [ "$(screen)" == "$1" ]; }

# SIGTSTP while an answer is edited, dorva being a job that owns the terminal
# (as under a job-control shell). While it is stopped the terminal has the
# settings found at start and the default cursor shape, and the cursor is on
# a new line below the screen; what a shell writes meanwhile is wiped by the
# repaint after SIGCONT. Raw mode again: Enter ends the answer.
JOB=1 start_dorva
wait_menu
keys =a Enter
wait_for "$FILE_PROMPT"
keys =pro IC
wait_for "${FILE_PROMPT}pro"
before=$(screen)
cursor_before=$(cursor)
pid=$(dorva_pid)
found=$(cat "$(out_file stty.before)")
check "TSTP: raw mode before the stop" yes "$(pane_stty_is_not "$found" && echo yes)"
kill -TSTP "$pid"
if poll state_is "$pid" T; then pass; else fail "TSTP: not stopped (state $(state "$pid"))"; fi
check "TSTP: the settings found, while stopped" "$found" "$(pane_stty)"
# The bytes before the stop: cursor to the last row and a new line (CR LF,
# whose LF the terminal's output settings make CR LF), the default cursor
# shape (the insert shape was on).
if poll raw_ends_with '033[25;1H\r\r\n033[0q'; then pass; else
  fail "TSTP: the terminal not given back before the stop: $(raw_text | tail -c 60)"
fi
printf '\r\n[1]+  Stopped    dorva\r\nSHELL$ fg\r\n' >"$(pane_tty)"
kill -CONT "$pid"
if poll pane_stty_is_not "$found"; then pass; else fail "TSTP: no raw mode after SIGCONT"; fi
if poll screen_is "$before"; then pass; else fail "TSTP: the screen is not repainted"; show_screen; fi
wait_cursor "$cursor_before"
keys =va Enter
wait_for "$SET_PROMPT"
check "TSTP: Enter ended the answer" "${FILE_PROMPT}prova" "$(screen | grep -F "$FILE_PROMPT")"
keys Enter
check "TSTP: status" "exit 0" "$(run_status)"
check_restored TSTP
expect_row "TSTP: summary" 10 "     NOME FILE DI USCITA:   prova"
check "TSTP: the file" "PROVA" "$(ls "$RUN_DIR")"

# SIGSTOP, which no handler sees: the terminal stays in raw mode while dorva
# is stopped. A shell would put back its own settings, with any change the
# user made while the job was stopped (here the erase key); after SIGCONT
# dorva takes raw mode again, repaints, and at the end gives back the
# settings it found when it went on.
start_dorva
wait_menu
keys =xy
wait_for " ?  xy"
before=$(screen)
pid=$(dorva_pid)
found=$(cat "$(out_file stty.before)")
kill -STOP "$pid"
if poll state_is "$pid" T; then pass; else fail "STOP: not stopped"; fi
check "STOP: raw mode while stopped" yes "$(pane_stty_is_not "$found" && echo yes)"
stty "$found" <"$(pane_tty)"
stty erase '^H' <"$(pane_tty)"
changed=$(pane_stty)
printf '\033[H\033[2Jshell output\r\n' >"$(pane_tty)"
kill -CONT "$pid"
if poll pane_stty_is_not "$changed"; then pass; else fail "STOP: no raw mode after SIGCONT"; fi
if poll screen_is "$before"; then pass; else fail "STOP: the screen is not repainted"; show_screen; fi
keys BSpace =z Enter
wait_for "$FILE_PROMPT"
check "STOP: the answer edited after SIGCONT" " $(repeat _ 45) ?  xz" "$(row 20)"
keys Enter
wait_for " IMPOSTA i Gruppi di Numeri .."
keys Enter
check "STOP: status" "exit 0" "$(run_status)"
poll test -s "$(out_file stty.after)"
check "STOP: the settings of the shell given back" "$changed" "$(cat "$(out_file stty.after)" 2>/dev/null)"
check "STOP: the file" "ESAME" "$(ls "$RUN_DIR")"

finish
