# A window made smaller than the screen while dorva runs: the summary after
# the clear shows from its first rows, and typing far to the right of a narrow
# window shows what is typed. Growing the window back shows the whole screen.
source "$(dirname "$0")/tmux_lib.bash" "$1"

RULE="   $(repeat ═ 46)"
PROMPT=" $(repeat _ 45) ?  "
NAME_PROMPT=" IMPOSTA Nome FILE di Uscita ...."
NUMBER_PROMPT=" IMPOSTA i Gruppi di Numeri .."

# The exam's summary fills screen rows 6 to 11 and leaves the cursor on row 12,
# where the shell's prompt then comes.
summary_row() {
  case $1 in
    6 | 11) printf '%s' "$RULE" ;;
    7) printf '     GRUPPI TOTALI :  48' ;;
    8) printf '     GRUPPI DI LETTERE  :    40' ;;
    9) printf '     GRUPPI DI NUMERI   :    8' ;;
    10) printf '     NOME FILE DI USCITA:   hh' ;;
    12) printf 'SHELL$' ;;
  esac
}

# How many times the number question went to the pane.
questions_sent() { grep -o -F "Gruppi di Numeri" "$(out_file raw)" | wc -l; }
questions_sent_are() { [ "$(questions_sent)" -eq "$1" ]; }

# Window heights and the screen row on the window's first row: from row 1
# while the summary and the cursor's row fit, else the lowest rows that keep
# the cursor's row on view.
for case in "12 1" "15 1" "8 5" "5 8"; do
  read -r height top <<<"$case"
  name="exam summary at 80x$height"
  start_dorva
  wait_menu
  keys Enter
  wait_for "$NAME_PROMPT"
  keys =hh Enter
  wait_for "$NUMBER_PROMPT"
  question_row=$(screen | grep -n -F "$NUMBER_PROMPT" | cut -d: -f1)
  t resize-window -t "$PANE" -x 80 -y "$height"
  # dorva draws the smaller window again, with the question's row its last.
  poll questions_sent_are 2
  check "$name: drawn again" 2 "$(questions_sent)"
  expect_row "$name: the question on view" "$((question_row < height ? question_row : height))" "$NUMBER_PROMPT"
  keys Enter
  check "$name: status" "exit 0" "$(run_status)"
  poll row_is $((12 - top + 1)) 'SHELL$'
  mapfile -t rows < <(screen)
  for ((i = 1; i <= height; i++)); do
    check "$name: row $i" "$(summary_row $((top + i - 1)))" "${rows[i - 1]}"
  done
  check "$name: file" "HH" "$(ls "$RUN_DIR")"
done

# The menu at 40 columns: the answer starts at column 51, and the window pans
# to put it in its middle, the prompt's end in view. The next question starts
# from column 1 again, and 80 columns show the whole screen.
start_dorva
wait_menu
t resize-window -t "$PANE" -x 40 -y 25
expect_row "menu at 40 columns: the prompt's end" 20 "${PROMPT:30:18}"
keys =abc
expect_row "menu at 40 columns: typed" 20 "${PROMPT:30}abc"
wait_cursor "24 20"
keys Enter
expect_row "40 columns: the next question from column 1" 22 "$NAME_PROMPT"
wait_cursor "34 22"
# The name runs past column 40: its end, column 44, goes to the middle.
keys =provalunga
expect_row "40 columns: the file name typed" 22 "${NAME_PROMPT:23}provalunga"
wait_cursor "21 22"
t resize-window -t "$PANE" -x 80 -y 25
expect_row "back to 80 columns: the menu's row" 20 "${PROMPT}abc"
expect_row "back to 80 columns: the name's row" 22 "${NAME_PROMPT}provalunga"
wait_cursor "44 22"

finish
