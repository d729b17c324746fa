# Ctrl+T's key line in a window made shorter than the screen (80 x 25 at the
# start) while dorva runs. At 80 x 12 the
# cursor's row (the menu's, screen row 20) and the key line's (row 25) fit
# together: the window shows the screen's last 12 rows while the key line is
# on. At 80 x 5 they do not: the key line takes the window's last row, above
# it the rows up to the cursor's. Switched off, the window shows the screen's
# rows again, from the same top row.
source "$(dirname "$0")/tmux_lib.bash" "$1"

KEY_LINE="1       2       3       4       5       6       7       8       9       10"
PROMPT=" $(repeat _ 45) ?  "
NAME_PROMPT=" IMPOSTA Nome FILE di Uscita ...."

# Ctrl+C, and a key at the closing prompt once its pause has dropped type-ahead.
break_key() {
  keys C-c
  wait_for "Premere un tasto per tornare al sistema"
  sleep 0.6
  keys Enter
}

# 80 x 12: screen rows 14 to 25 once the key line is on.
start_dorva
wait_menu
t resize-window -t "$PANE" -x 80 -y 12
expect_row "80x12: the menu's prompt on the last row" 12 "${PROMPT%  }"
keys =a C-t
expect_row "80x12, key line on: the key line" 12 "$KEY_LINE"
expect_row "80x12, key line on: the menu's prompt (screen row 20)" 7 "${PROMPT}a"
wait_cursor "52 7"
keys Enter
expect_row "80x12: the next question (screen row 22)" 9 "$NAME_PROMPT"
check "80x12: the key line stays" "$KEY_LINE" "$(row 12)"
keys C-t
expect_row "80x12, key line off: screen row 25 is blank" 12 ""
check "80x12, key line off: the question stays where it was" "$NAME_PROMPT" "$(row 9)"
break_key
check "80x12: the break" "exit 130" "$(run_status)"

# 80 x 5: the key line on the window's last row, screen rows 17 to 20 above it.
start_dorva
wait_menu
t resize-window -t "$PANE" -x 80 -y 5
expect_row "80x5: the menu's prompt on the last row" 5 "${PROMPT%  }"
keys =b C-t
expect_row "80x5, key line on: the key line" 5 "$KEY_LINE"
expect_row "80x5, key line on: the menu's prompt above it" 4 "${PROMPT}b"
check "80x5, key line on: screen row 17 on top" "                   esame FINALE         [F]" "$(row 1)"
wait_cursor "52 4"
keys C-t
expect_row "80x5, key line off: screen row 21 in its place" 5 ""
check "80x5, key line off: the prompt where it was" "${PROMPT}b" "$(row 4)"
break_key
check "80x5: the break" "exit 130" "$(run_status)"

finish
