# Signals that reach dorva while an answer is being edited: SIGTERM and SIGHUP
# end it by that signal with the terminal restored, the pane closing under it
# ends it, SIGINT from outside takes the break key's way, and a resized
# terminal is redrawn while the dialogue goes on.
source "$(dirname "$0")/tmux_lib.bash" "$1"

PROMPT=" $(repeat _ 45) ?  "
SET_PROMPT=" IMPOSTA i Caratteri che vuoi Usare .."

# gone PID: the process has ended (a zombie that nobody reaps counts as ended).
gone() { [ ! -e "/proc/$1" ] || grep -q '^[^)]*) Z' "/proc/$1/stat" 2>/dev/null; }

# SIGTERM and SIGHUP while editing, in insert mode (a block cursor): the
# process dies by the signal, after putting the terminal back, cursor shape
# included, and ending the answer's row for the shell's prompt.
for signal in TERM HUP; do
  start_dorva
  wait_menu
  keys =abc IC =d
  wait_for "${PROMPT}abcd"
  pid=$(dorva_pid)
  kill -s "$signal" "$pid"
  number=$(kill -l "$signal")
  check "SIG$signal: dies by the signal" "signal $number" "$(run_status)"
  check_restored "SIG$signal"
  if poll raw_ends_with '033[0q\r\r\nSHELL$'; then pass; else
    fail "SIG$signal: the default cursor shape and a line break are not the last things sent"
  fi
done

# SIGTERM while the closing key prompt waits: the same death by the signal.
start_dorva
wait_menu
keys =abc C-c
wait_for "Premere un tasto per tornare al sistema"
kill -TERM "$(dorva_pid)"
check "SIGTERM at the closing key prompt" "signal 15" "$(run_status)"
check_restored "SIGTERM at the closing key prompt"

# The pane killed under dorva: the terminal hangs up, and dorva ends.
start_dorva
wait_menu
keys =abc
wait_for "${PROMPT}abc"
pid=$(dorva_pid)
t kill-pane -t "$PANE"
if poll gone "$pid"; then pass; else fail "dorva still runs after its terminal closed"; fi

# SIGINT from outside acts as the break key: the answer, "*Interruzione*",
# the closing key prompt, one key, status 130.
start_dorva
wait_menu
keys =abc Left
wait_for "${PROMPT}abc"
kill -INT "$(dorva_pid)"
expect_row "SIGINT" 20 "${PROMPT}abc*Interruzione*"
expect_row "SIGINT" 21 "Premere un tasto per tornare al sistema"
sleep 0.6
keys =k
check "SIGINT: status" "exit 130" "$(run_status)"
check_restored SIGINT

# Resizing while an answer is edited. The screen keeps its start-up size: a
# larger terminal shows it whole in its top left corner, a smaller one the
# part that fits (here without the answer's row); after each resize it is
# drawn again, and the answer goes on.
repaints() { grep -c "SCELTA OPZIONI" "$(out_file raw)"; }
repaints_are() { [ "$(repaints)" -eq "$1" ]; }
# top_is N TEXT: the first N rows, trailing blanks removed, read TEXT.
top_is() { [ "$(screen | head -"$1" | sed 's/ *$//')" == "$2" ]; }
start_dorva 80 25
wait_menu
keys =a Enter
wait_for " IMPOSTA Nome FILE di Uscita ...."
keys =prova Enter
wait_for "$SET_PROMPT"
keys =xy
wait_for "$SET_PROMPT xy"
before=$(screen)
t resize-window -t "$PANE" -x 100 -y 30
poll repaints_are 2
check "resize to 100x30: drawn again" 2 "$(repaints)"
check "resize to 100x30: pane size" "100 30" "$(t display -p -t "$PANE" '#{pane_width} #{pane_height}')"
poll top_is 25 "$before"
check "resize to 100x30: the screen" "$before" "$(screen | head -25)"
check "resize to 100x30: below it" "" "$(screen | tail -n +26 | tr -d '\n')"
check "resize to 100x30: cursor" "42 24" "$(cursor)"
t resize-window -t "$PANE" -x 60 -y 20
poll repaints_are 3
check "resize to 60x20: drawn again" 3 "$(repaints)"
# A shorter terminal shows the 20 rows that end with the answer's row.
answer_row=$(printf '%s\n' "$before" | grep -n -F "$SET_PROMPT" | tail -1 | cut -d: -f1)
first=$((answer_row > 20 ? answer_row - 19 : 1))
clipped="$(printf '%s\n' "$before" | sed -n "${first},$((first + 19))p" |
  perl -CS -pe 's/^(.{0,60}).*/$1/; s/ *$//')"
poll top_is 20 "$clipped"
check "resize to 60x20: screen rows $first to $((first + 19)) clipped at column 60" "$clipped" \
  "$(screen | sed 's/ *$//')"
keys =z
t resize-window -t "$PANE" -x 80 -y 25
poll repaints_are 4
wait_cursor "43 24"
check "back to 80x25: the screen" "$(printf '%s\n' "$before" | sed '24s/$/z/')" "$(screen)"
keys Enter
check "resized run: status" "exit 0" "$(run_status)"
expect_row "resized run: summary" 9 "     XYZ"
expect_row "resized run: summary" 10 "     NOME FILE DI USCITA:   prova"

finish
