# The ends of a run in a real terminal: the break key, a run-time error and
# the normal end, each leaving the terminal's settings as they were.
source "$(dirname "$0")/tmux_lib.bash" "$1"

PROMPT=" $(repeat _ 45) ?  "

# The terminal's settings seen from outside while dorva runs.
pane_stty() { stty -g <"$(t display -p -t "$PANE" '#{pane_tty}')"; }

# The bytes sent: the cursor shape goes back to the terminal's default at the
# end, and no alternate screen is ever used (the summary stays visible).
check_raw() {
  poll raw_ends_with 'SHELL$'
  local raw
  raw=$(raw_text)
  if shapes_shown; then
    case "$raw" in *'033[0q'*) pass ;; *) fail "$1: default cursor shape not restored" ;; esac
  fi
  case "$raw" in *'033[?1049'* | *'033[?47'* | *'033[?1047'*) fail "$1: alternate screen used" ;; *) pass ;; esac
}

# Ctrl+C while editing: the answer is shown whole, "*Interruzione*" right
# after it, the closing key prompt on the next row; one key press ends with
# status 130. Home first: the message goes after the answer, not at the edit
# position; Ins first: the cursor shape is put back.
start_dorva 80 25
wait_menu
check "the answer is edited in raw mode" "different" \
  "$([ "$(pane_stty)" != "$(cat "$(out_file stty.before)")" ] && echo different)"
# Ctrl+C goes once the keys before it have shown: wine's console delivers it
# as a signal, which can overtake keys still waiting in the input queue.
keys =abcdef
wait_for "${PROMPT}abcdef"
keys Home IC
wait_cursor "51 20"
keys C-c
expect_row "break" 20 "${PROMPT}abcdef*Interruzione*"
expect_row "break" 21 "$CLOSING_PROMPT"
wait_cursor "40 21"
# The key press is awaited after a short pause that drops type-ahead.
sleep 0.6
check "break: waits for a key" "" "$(cat "$(out_file status)" 2>/dev/null)"
keys =x
check "break: status" "exit 130" "$(run_status)"
check_restored break
check_raw break
expect_row "break: the key is not echoed" 22 'SHELL$'
check "break: no file written" "" "$(ls "$RUN_DIR")"

# Ctrl+C at a later question, with the answer running over two rows: the
# message follows the answer's end on its second row.
start_dorva 80 25
wait_menu
keys =a Enter
wait_for " IMPOSTA Nome FILE di Uscita ...."
keys "=$(repeat b 50)"
wait_cursor "4 23"
keys Home
wait_cursor "34 22"
keys C-c
expect_row "break after a wrapped answer" 22 " IMPOSTA Nome FILE di Uscita ....$(repeat b 47)"
expect_row "break after a wrapped answer" 23 "bbb*Interruzione*"
expect_row "break after a wrapped answer" 24 "$CLOSING_PROMPT"
sleep 0.6
keys Enter
check "break after a wrapped answer: status" "exit 130" "$(run_status)"
check_restored "break after a wrapped answer"

# A run-time error: a bad file name is reported when the file is opened, after
# the number question; the report row has an empty row above it, the closing
# key prompt two rows below it; the status is the error's code.
start_dorva 80 25
wait_menu
keys Enter
wait_for " IMPOSTA Nome FILE di Uscita ...."
keys =a+b Enter
wait_for " IMPOSTA i Gruppi di Numeri .."
keys Enter
wait_for "$CLOSING_PROMPT"
mapfile -t rows < <(screen)
report=$(printf '%s\n' "${rows[@]}" | grep -n "Nome del file errato" | cut -d: -f1)
check "error: report row" "Nome del file errato nel modulo DORVA    all'indirizzo XXXX:XXXX" \
  "$(printf '%s' "${rows[report - 1]}" | sed 's/[0-9A-F]\{4\}:[0-9A-F]\{4\}$/XXXX:XXXX/')"
check "error: the report follows the number question" " IMPOSTA i Gruppi di Numeri .." "${rows[report - 3]}"
check "error: an empty row above the report" "" "${rows[report - 2]}"
# The report ends in a line break, and the closing key prompt starts with one.
check "error: an empty row below the report" "" "${rows[report]}"
check "error: the closing key prompt below it" "$CLOSING_PROMPT" "${rows[report + 1]}"
# Ctrl+C is only a key press here: the status stays the error's.
sleep 0.6
keys C-c
check "error: status" "exit 64" "$(run_status)"
check_restored error
check "error: no file written" "" "$(ls "$RUN_DIR")"

# The normal end, answered at the keyboard.
normal_end_run() {
  start_dorva 80 25
  wait_menu
  keys Enter
  wait_for " IMPOSTA Nome FILE di Uscita ...."
  keys =prova Enter
  wait_for " IMPOSTA i Gruppi di Numeri .."
  keys =3 Enter
}
SUMMARY_NAME_ROW="     NOME FILE DI USCITA:   prova"
SUMMARY_RULE="   $(repeat ═ 46)"

# expect_no_wait NAME: no key is awaited, the summary stays on the screen
# with the shell's prompt right below it.
expect_no_wait() {
  check "$1: status" "exit 0" "$(run_status)"
  check_restored "$1"
  check_raw "$1"
  expect_row "$1" 10 "$SUMMARY_NAME_ROW"
  expect_row "$1" 11 "$SUMMARY_RULE"
  expect_row "$1: the shell's prompt below" 12 'SHELL$'
  check "$1: no closing key prompt" "" "$(screen | grep -F "$CLOSING_PROMPT")"
  check "$1: the file" "PROVA 317" "$(cd "$RUN_DIR" && stat -c '%n %s' *)"
}

if [ -z "$ON_WINE" ]; then
  normal_end_run
  expect_no_wait "normal end"
else
  # Started straight from the shell, dorva.exe is the only process of wine's
  # console, as it is of the window a Start-menu entry opens: the summary
  # stays, the closing key prompt below it, until a key is pressed.
  normal_end_run
  wait_for "$CLOSING_PROMPT"
  check "own console: the summary kept" "$SUMMARY_NAME_ROW" "$(row 10)"
  check "own console: an empty row below the summary" "" "$(row 12)"
  check "own console: the closing key prompt" "$CLOSING_PROMPT" "$(row 13)"
  sleep 1
  check "own console: running until a key comes" "" "$(cat "$(out_file status)" 2>/dev/null)"
  check "own console: the file written before the key" "PROVA 317" "$(cd "$RUN_DIR" && stat -c '%n %s' *)"
  keys Space
  check "own console: status" "exit 0" "$(run_status)"
  check_restored "own console"
  expect_row "own console: the shell's prompt below" 14 'SHELL$'
  # Started by cmd, which holds the console too, as from a Command Prompt
  # or a batch file: no wait.
  RUN_WORDS="'env' 'LC_ALL=C.UTF-8' 'wine' 'cmd' '/c' '$(winepath -w "$DORVA" 2>/dev/null)'" normal_end_run
  expect_no_wait "started from cmd"
fi

finish
