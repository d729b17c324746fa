# An answer whose last byte lands in the last column of a row, in a real
# terminal: the cursor stays on that column, the next byte typed starts the
# next row (and only then scrolls, on the last text row), Backspace brings the
# cursor back onto the full row, and Enter goes to the row right below the
# answer with no empty row between.
source "$(dirname "$0")/tmux_lib.bash" "$1"

MENU_PROMPT=" $(repeat _ 45) ?  "
FILE_PROMPT=" IMPOSTA Nome FILE di Uscita ...."
SET_PROMPT=" IMPOSTA i Caratteri che vuoi Usare .."
RETRY="Ricominciare da capo"

# rows FIRST LAST: screen rows FIRST to LAST, one a line.
rows() { screen | sed -n "$1,$2p"; }

# menu_full_row COLUMNS: the menu answer that fills row 20 (the prompt takes
# 50 columns), typed, with the cursor checked on the row's last column.
menu_full_row() {
  local columns=$1 name="menu, $1 columns"
  start_dorva "$columns" 25
  wait_menu
  FULL=$(repeat x $((columns - 50)))
  keys "=$FULL"
  expect_row "$name: full row" 20 "$MENU_PROMPT$FULL"
  wait_cursor "$columns 20"
  check "$name: cursor on the last column" "$columns 20" "$(cursor)"
  check "$name: row 21 still blank" "" "$(row 21)"
}

for columns in 80 100; do
  name="menu, $columns columns"
  menu_full_row "$columns"
  # The next byte goes to column 1 of row 21; Backspace takes it back and the
  # cursor returns to the last column of row 20.
  keys =y
  expect_row "$name: next byte" 21 "y"
  wait_cursor "2 21"
  check "$name: cursor after the next byte" "2 21" "$(cursor)"
  keys BSpace
  expect_row "$name: Backspace" 21 ""
  wait_cursor "$columns 20"
  check "$name: cursor back on the last column" "$columns 20" "$(cursor)"
  # Enter: the empty row that the dialogue prints comes on row 21, the
  # file-name question right after it on row 22.
  keys Enter
  wait_for "$FILE_PROMPT"
  check "$name: after Enter" "$(printf '%s\n\n%s' "$MENU_PROMPT$FULL" "$FILE_PROMPT")" "$(rows 20 22)"
  wait_cursor "34 22"
  check "$name: cursor after Enter" "34 22" "$(cursor)"
  keys Enter Enter
  close_summary
  check "$name: ends" "exit 0" "$(run_status)"
done

# The break key after such an answer: "*Interruzione*" starts row 21, right
# after the answer's last byte, and the closing prompt follows on row 22.
menu_full_row 80
keys C-c
expect_row "break after a full row" 21 "*Interruzione*"
expect_row "break after a full row" 22 "$CLOSING_PROMPT"
check "break after a full row: answer kept" "$MENU_PROMPT$FULL" "$(row 20)"
sleep 0.6
keys Enter
check "break after a full row: status" "exit 130" "$(run_status)"

# Learning mode: the character-set question is on row 24, its answer from
# column 40, so 41 bytes fill the last text row. Nothing scrolls for the
# cursor: the file-name question stays on row 22.
at_full_last_row() {
  start_dorva 80 25
  wait_menu
  keys =a Enter
  wait_for "$FILE_PROMPT"
  keys Enter
  wait_for "$SET_PROMPT"
  wait_cursor "40 24"
  keys "=$1"
  expect_row "$2: full row" 24 "$SET_PROMPT $1"
  wait_cursor "80 24"
  check "$2: cursor on the last column" "80 24" "$(cursor)"
  check "$2: not scrolled" "$FILE_PROMPT" "$(row 22)"
}

SET=$(repeat abcdefghij 4)k
at_full_last_row "$SET" "last row"
# The next byte is the first below the window: now it scrolls, once.
keys =z
expect_row "last row: next byte" 24 "z"
wait_cursor "2 24"
check "last row: scrolled once for it" "$(printf '%s\n\n%s' "$FILE_PROMPT" "$SET_PROMPT $SET")" "$(rows 21 23)"
keys BSpace
expect_row "last row: Backspace" 24 ""
wait_cursor "80 23"
check "last row: cursor back on the last column" "80 23" "$(cursor)"
check "last row: no scroll back" "$SET_PROMPT $SET" "$(row 23)"
keys Enter
close_summary
check "last row: ends" "exit 0" "$(run_status)"
expect_row "last row: summary set" 9 "     $(repeat ABCDEFGHIJ 4)K"

# The same answer refused by the text rule shows what Enter did: the answer's
# row, one empty row, the retry message and the question again, on
# consecutive rows.
BAD="a,$(repeat b 39)"
at_full_last_row "$BAD" "refused answer on the last row"
keys Enter
expect_row "refused answer on the last row: question again" 24 "$SET_PROMPT"
check "refused answer on the last row: after Enter" \
  "$(printf '%s\n\n%s\n%s' "$SET_PROMPT $BAD" "$RETRY" "$SET_PROMPT")" "$(rows 21 24)"
wait_cursor "40 24"
check "refused answer on the last row: cursor" "40 24" "$(cursor)"
keys =anrvc Enter
close_summary
check "refused answer on the last row: ends" "exit 0" "$(run_status)"

finish
