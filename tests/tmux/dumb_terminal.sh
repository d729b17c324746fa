# A dumb terminal (TERM=dumb or no TERM), where dorva writes the dialogue line
# by line and the terminal's own line mode reads and echoes the answers: with
# standard output redirected the dialogue still shows on the keyboard's
# terminal while the file gets the log; the closing key prompt after the
# break or an error; the last line ended before the shell's prompt (on the
# full screen too); and the pending question shown again after a stop.
source "$(dirname "$0")/tmux_lib.bash" "$1"

MENU_PROMPT=" $(repeat _ 45) ?"
FILE_PROMPT=" IMPOSTA Nome FILE di Uscita ...."
SET_PROMPT=" IMPOSTA i Caratteri che vuoi Usare .."
CLOSING_PROMPT="Premere un tasto per tornare al sistema"

# state PID: the process state letter (T stopped).
state_is() { [ "$(sed 's/^[^)]*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null)" == "$2" ]; }
no_escape_sent() { check "$1: no escape byte sent" 0 "$(tr -cd '\033' <"$(out_file raw)" | wc -c)"; }
# The row below the first one that reads TEXT exactly.
row_after() { screen | grep -A1 -xF -- "$1" | sed -n 2p; }
# A key at the closing prompt, once its pause has dropped type-ahead.
key_at_closing_prompt() {
  wait_for "$CLOSING_PROMPT"
  sleep 0.6
  keys =x
}

# Standard output to a file (dorva > log): the terminal shows the dialogue,
# each answer once (the terminal's echo); the file holds the log of piped
# answers, byte for byte.
for term in "TERM=dumb" "-u TERM"; do
  name="$term > log"
  LOG=1 RUN_ENV="$term" start_dorva
  wait_for "$MENU_PROMPT"
  check "$name: the banner's frame" 1 "$(screen | grep -c "^╔═══")"
  keys =a Enter
  wait_for "$FILE_PROMPT"
  keys =provx BSpace =a Enter
  wait_for "$SET_PROMPT"
  keys =kmr Enter
  check "$name: status" "exit 0" "$(run_status)"
  check_restored "$name"
  wait_for "NOME FILE DI USCITA:   prova"
  check "$name: the answer after its prompt" 1 "$(screen | grep -cxF "${FILE_PROMPT}prova")"
  check "$name: no second copy of it" 0 "$(screen | grep -cx prova)"
  no_escape_sent "$name"
  mkdir "$RUN_DIR.piped"
  (cd "$RUN_DIR.piped" && printf 'a\nprova\nkmr\n' | env $term "${DORVA_RUN[@]}" >log)
  if cmp -s "$RUN_DIR.piped/log" "$(out_file log)"; then pass; else fail "$name: the log differs from a piped run's"; fi
  check "$name: the file" "PROVA" "$(ls "$RUN_DIR")"
done

# The break with both streams on the terminal: *Interruzione* after the
# answer, the closing key prompt on the next line, and after the key the
# shell's prompt on a line of its own. Ctrl+C is the terminal's interrupt
# here, so dorva runs as a job that owns the terminal.
JOB=1 RUN_ENV="TERM=dumb" start_dorva
wait_for "$MENU_PROMPT"
keys =xy C-c
wait_for "*Interruzione*"
check "break: the closing prompt below" "$CLOSING_PROMPT" "$(row_after "$(screen | grep -F '*Interruzione*')")"
sleep 0.6
check "break: a key is awaited" "" "$(cat "$(out_file status)" 2>/dev/null)"
keys =x
check "break: status" "exit 130" "$(run_status)"
check_restored "break"
poll has_text 'SHELL$'
check "break: the shell's prompt on a line of its own" 'SHELL$' "$(row_after "$CLOSING_PROMPT")"
check "break: the key not echoed" 0 "$(screen | grep -c "${CLOSING_PROMPT}x")"
no_escape_sent "break"

# A stop at the closing prompt: after SIGCONT the prompt comes again and one
# key still ends it.
JOB=1 RUN_ENV="TERM=dumb" start_dorva
wait_for "$MENU_PROMPT"
keys C-c
wait_for "$CLOSING_PROMPT"
sleep 0.6
keys C-z
pid=$(dorva_pid)
if poll state_is "$pid" T; then pass; else fail "stop at the closing prompt: not stopped"; fi
kill -CONT "$pid"
poll test "$(screen | grep -cxF "$CLOSING_PROMPT")" -eq 2
check "stop at the closing prompt: shown again" 2 "$(screen | grep -cxF "$CLOSING_PROMPT")"
sleep 0.2
keys =x
check "stop at the closing prompt: one key ends it" "exit 130" "$(run_status)"
check_restored "stop at the closing prompt"

# An error (a missing directory, 76): the report, the closing key prompt.
RUN_ENV="TERM=dumb" start_dorva
wait_for "$MENU_PROMPT"
keys Enter
wait_for "$FILE_PROMPT"
keys =x/prova Enter
wait_for " IMPOSTA i Gruppi di Numeri .."
keys Enter
key_at_closing_prompt
check "error: status" "exit 76" "$(run_status)"
check_restored "error"
check "error: the report, an empty row, the prompt" "|$CLOSING_PROMPT" \
  "$(screen | grep -A2 -F "Percorso di ricerca non trovato nel modulo" | sed -n '2,3p' | paste -sd'|')"

# Piped answers shown on the terminal, dumb or full screen: *Interruzione*
# ends the output (piped output would end so), and the shell's prompt still
# comes on a line of its own.
printf "printf '\\\\003' | exec \"\$@\"\n" >"$SCRATCH/piped_break.sh"
saved_words=$RUN_WORDS
RUN_WORDS="sh '$SCRATCH/piped_break.sh' $RUN_WORDS"
for term in dumb xterm; do
  RUN_ENV="TERM=$term" start_dorva
  check "piped break, TERM=$term: status" "exit 130" "$(run_status)"
  poll has_text 'SHELL$'
  check "piped break, TERM=$term: the shell's prompt on a line of its own" 'SHELL$' \
    "$(row_after "$MENU_PROMPT  *Interruzione*")"
done
RUN_WORDS=$saved_words

# Ctrl+Z while an answer is typed, then SIGCONT as fg sends it: the terminal
# dropped what was typed, and the question comes again on a new line.
JOB=1 RUN_ENV="TERM=dumb" start_dorva
wait_for "$MENU_PROMPT"
keys Enter
wait_for "$FILE_PROMPT"
keys =pro C-z
pid=$(dorva_pid)
if poll state_is "$pid" T; then pass; else fail "Ctrl+Z: not stopped"; fi
kill -CONT "$pid"
poll row_is "$(($(cursor | cut -d' ' -f2)))" "$FILE_PROMPT"
check "Ctrl+Z: the question again on the cursor's row" "$FILE_PROMPT" "$(row "$(cursor | cut -d' ' -f2)")"
check "Ctrl+Z: the cursor after it" "${#FILE_PROMPT}" "$(($(cursor | cut -d' ' -f1) - 1))"
keys =prova Enter
wait_for " IMPOSTA i Gruppi di Numeri .."
keys Enter
check "Ctrl+Z: status" "exit 0" "$(run_status)"
check "Ctrl+Z: the file" "PROVA" "$(ls "$RUN_DIR")"
no_escape_sent "Ctrl+Z"

finish
