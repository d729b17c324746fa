# Every answer-editing key, pressed in a real terminal. Each case types its
# keys at the learning mode's character-set question (row 24, the answer from
# column 40), then checks the answer as shown, the cursor (the edit
# position), the beeps and row 25; after Enter, the summary's working-set row
# shows what the answer really held (upper-cased, trimmed by the text rule).
source "$(dirname "$0")/tmux_lib.bash" "$1"

# The prompt ends in one blank, which the screen does not show.
SET_PROMPT=" IMPOSTA i Caratteri che vuoi Usare .."
ANSWER_COLUMN=40
KEY_LINE="1       2       3       4       5       6       7       8       9       10"

# at_set_question: a fresh dorva, menu answer "a", default file name.
at_set_question() {
  start_dorva 80 25
  wait_menu
  keys =a Enter
  wait_for " IMPOSTA Nome FILE di Uscita ...."
  keys Enter
  wait_for "$SET_PROMPT"
  wait_cursor "$ANSWER_COLUMN 24"
}

# run_case NAME KEYS SHOWN POSITION BELLS SET [KEY_LINE]
#   KEYS: tokens for `keys`; SHOWN: the answer on the screen (trailing blanks
#   not visible); POSITION: the edit position after the keys; BELLS: beeps;
#   SET: the summary's working set; KEY_LINE: "on" when row 25 shows it.
run_case() {
  local name=$1 tokens=$2 shown=$3 position=$4 bells=$5 set=$6 key_line=${7:-off}
  local row_25=""
  [ "$key_line" == on ] && row_25=$KEY_LINE
  local token
  for token in $tokens; do signal_key "$token" || return 0; done
  at_set_question
  # shellcheck disable=SC2086  # the tokens are split on purpose
  keys $tokens
  local want="$(printf '%s' "$SET_PROMPT $shown" | sed 's/ *$//')"
  poll row_is 24 "$want"
  check "$name: answer shown" "$want" "$(row 24)"
  poll cursor_is "$((ANSWER_COLUMN + position)) 24"
  check "$name: cursor" "$((ANSWER_COLUMN + position)) 24" "$(cursor)"
  if beeps_shown; then
    poll bells_are "$bells"
    check "$name: beeps" "$bells" "$(bells)"
  fi
  check "$name: row 25 while editing" "$row_25" "$(row 25)"
  keys Enter
  close_summary
  check "$name: ends" "exit 0" "$(run_status)"
  expect_row "$name: summary set" 9 "$(printf '     %s' "$set" | sed 's/ *$//')"
  check "$name: summary row 25" "$row_25" "$(row 25)"
}

# name | keys | shown | position | beeps | summary set | key line
while IFS='|' read -r name tokens shown position bells set key_line; do
  [ -z "$name" ] && continue
  run_case "$name" "$tokens" "$shown" "$position" "$bells" "$set" "$key_line"
done <<'CASES'
typing overwrites|=abcd Home =XY|XYcd|2|0|XYCD
Insert inserts|=abcd Home IC =XY|XYabcd|2|0|XYABCD
Insert twice overwrites again|=abcd Home IC IC =XY|XYcd|2|0|XYCD
Ctrl+R is Insert|=abcd Home C-r =XY|XYabcd|2|0|XYABCD
Left moves left|=abcd Left Left =X|abXd|3|0|ABXD
Left at the start stays|=ab Home Left =X|Xb|1|0|XB
Left ends insert|=abcd Home IC =X Left =Y|Yabcd|1|0|YABCD
Ctrl+] is Left|=abcd C-] C-] =X|abXd|3|0|ABXD
Right moves right|=abcd Home Right =X|aXcd|2|0|AXCD
Right at the end appends a blank|=ab Right Right =c|ab  c|5|0|AB  C
Right at the end shown by the cursor|=ab Right|ab|3|0|AB
Right ends insert|=abcd Home IC Right =X|aXcd|2|0|AXCD
Ctrl+\ is Right|=abcd Home C-\ =X|aXcd|2|0|AXCD
Home and End|=abcd Home End =X|abcdX|5|0|ABCDX
Ctrl+K is Home, Ctrl+N is End|=abcd C-k =X C-n =Y|XbcdY|5|0|XBCDY
End ends insert|=abcd Home IC End Left =X|abcX|4|0|ABCX
Ctrl+Left to the previous word|=ab Space =cd12 Space =ef C-Left C-Left =X|ab Xd12 ef|4|0|AB XD12 EF
Ctrl+Left skips signs|=ab.cd C-Left C-Left =X|Xb.cd|1|0|XB.CD
Ctrl+Left from inside a word|=abcdef Left Left C-Left =X|Xbcdef|1|0|XBCDEF
Ctrl+B is Ctrl+Left|=ab Space =cd C-b =X|ab Xd|4|0|AB XD
Ctrl+Right to the next word|=ab Space =cd Space =ef Home C-Right =X|ab Xd ef|4|0|AB XD EF
Ctrl+Right skips signs|=ab-.-cd Home C-Right =X|ab-.-Xd|6|0|AB-.-XD
Ctrl+F is Ctrl+Right|=ab Space =cd Home C-f C-f =X|ab cdX|6|0|AB CDX
Ctrl+Right ends insert|=ab Space =cd Home IC C-Right =X|ab Xd|4|0|AB XD
Ctrl+End cuts to the end|=abcdef Left Left Left C-End =X|abcX|4|0|ABCX
Ctrl+E is Ctrl+End|=abcdef Home Right C-e|a|1|0|A
Esc erases the answer|=abcd Escape =X|X|1|0|X
Esc ends insert|=abcd Home IC Escape =xy Home =Z|Zy|1|0|ZY
Ctrl+U is Esc|=abcd C-u =X|X|1|0|X
Backspace deletes before the position|=abcd Left Left BSpace|acd|1|0|ACD
Ctrl+H is Backspace|=abcd Left C-h|abd|2|0|ABD
Backspace at the end|=abcd BSpace BSpace|ab|2|0|AB
Backspace at position 0 deletes the character there|=abcd Home BSpace =X|Xcd|1|0|XCD
Backspace keeps insert|=abcd Home IC =X BSpace =Y|Yabcd|1|0|YABCD
Del deletes at the position|=abcd Home Right DC|acd|1|0|ACD
Del at the end changes nothing|=abcd DC =X|abcdX|5|0|ABCDX
Del keeps insert|=abcd Home IC DC =X|Xbcd|1|0|XBCD
Tab to position 8|=ab Tab =X|ab      X|9|0|AB      X
Tab from 8 to 16|=abcdefgh Tab =X|abcdefgh        X|17|0|ABCDEFGH        X
Tab at 0 gives 8 blanks|Tab =X|        X|9|0|X
Tab overwrites in overwrite mode|=abcdefghij Home Tab =X|        Xj|9|0|XJ
Tab inserts in insert mode|=abcd Home IC Tab =X|        Xabcd|9|0|XABCD
Ctrl+T shows the key line|=ab C-t =c|abc|3|0|ABC|on
Ctrl+T twice hides it|=ab C-t C-t =c|abc|3|0|ABC
Ctrl+T keeps insert|=abcd Home IC C-t =X|Xabcd|1|0|XABCD|on
F1 to F12 are ignored|=ab F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 =c|abc|3|0|ABC
F1 keeps insert|=abcd Home IC F1 =X|Xabcd|1|0|XABCD
Ctrl+J is ignored and ends insert|=abcd Home IC =X C-j =Y|XYbcd|2|0|XYBCD
a refused key keeps insert|=abcd Home IC Up =X|Xabcd|1|1|XABCD
control keys enter their byte|=a C-a C-d C-o C-p C-q C-s C-v C-w C-x C-y =b|a☺♦☼►◄‼▬↨↑↓b|12|0|A☺♦☼►◄‼▬↨↑↓B
Ctrl+Z enters its byte|=a C-z =b|a→b|3|0|A→B
accented letters are code page 437|=perché Space =città|perché città|12|0|PERCHé CITTà
a character outside code page 437 beeps|=a€b|ab|2|1|AB
CASES

# The answer holds 255 bytes: a 256th is refused with a beep, wherever it
# would go; overwriting inside a full answer is allowed. At the menu prompt
# (row 20, from column 51) 255 bytes run to column 65 of row 23.
# full_answer_rows LAST: rows 20 to 23 with LAST as the 255th byte.
full_answer_rows() {
  printf '%s\n' " $(repeat _ 45) ?  $(repeat a 30)" "$(repeat a 80)" "$(repeat a 80)"
  printf '%s' "$(repeat a 64)$1"
}
# name | keys after 254 bytes | the 255th byte shown | cursor | beeps
while IFS='|' read -r name tokens last at bells; do
  start_dorva 80 25
  wait_menu
  keys "=$(repeat a 254)"
  wait_cursor "65 23"
  # shellcheck disable=SC2086
  keys $tokens
  poll row_is 23 "$(repeat a 64)$last"
  if beeps_shown; then
    poll bells_are "$bells"
    check "$name: beeps" "$bells" "$(bells)"
  fi
  check "$name: answer rows" "$(full_answer_rows "$last")" "$(screen | sed -n '20,23p')"
  check "$name: cursor" "$at" "$(cursor)"
  check "$name: row 24 stays blank" "" "$(row 24)"
done <<'CASES'
255 bytes fill the answer|=a|a|66 23|0
a 256th byte at the end beeps|=a =b|a|66 23|1
Right at the end of a full answer beeps|=a Right|a|66 23|1
Tab at the end of a full answer beeps|=a Tab|a|66 23|1
inserting into a full answer beeps|=a Left IC =b|a|65 23|1
overwriting in a full answer is allowed|=a Left =b|b|66 23|0
CASES

# An answer that runs past the text window's last row scrolls it by one,
# row 25 keeps the key line, and the cursor follows the edit position across
# the rows of the answer.
at_set_question
keys C-t "=$(repeat abcdefghij 5)"
expect_row "wrapped answer" 23 "$SET_PROMPT $(repeat abcdefghij 4)a"
expect_row "wrapped answer" 24 "bcdefghij"
expect_row "wrapped answer: key line kept" 25 "$KEY_LINE"
wait_cursor "10 24"
keys Home
wait_cursor "40 23"
keys End Left Left Left Left Left Left Left Left Left
wait_cursor "1 24"
keys Left
wait_cursor "80 23"
keys =Z Enter
close_summary
check "wrapped answer: ends" "exit 0" "$(run_status)"
expect_row "wrapped answer: summary set" 9 "     $(repeat ABCDEFGHIJ 4)ZBCDEFGHIJ"

# The cursor's shape shows the mode: a block in insert mode (ESC [ 2 SP q),
# an underline in overwrite mode (ESC [ 4 SP q).
last_shape() { raw_text | grep -o '033\[[0-9]q' | tail -1; }
shape_is() { [ "$(last_shape)" == "$1" ]; }
if shapes_shown; then
  at_set_question
  poll shape_is "033[4q"
  check "overwrite cursor at the start of an answer" "033[4q" "$(last_shape)"
  keys IC
  poll shape_is "033[2q"
  check "Insert: block cursor" "033[2q" "$(last_shape)"
  keys Left
  poll shape_is "033[4q"
  check "Left ends insert: underline cursor" "033[4q" "$(last_shape)"
fi

# Each refused key beeps once and changes nothing: keys sent one at a time,
# since beeps that fall into one screen update go out as one BEL.
at_set_question
keys =ab
refused=(Up Down PPage NPage C-g C-l C-Home C-NPage C-PPage S-F1 C-F5 M-F2 M-a M-Z BTab)
count=0
for key in "${refused[@]}"; do
  count=$((count + 1))
  keys "$key"
  if beeps_shown; then
    poll bells_are "$count"
    check "refused key $key beeps" "$count" "$(bells)"
  fi
done
keys =c
poll row_is 24 "$SET_PROMPT abc"
check "refused keys: answer unchanged" "$SET_PROMPT abc" "$(row 24)"
check "refused keys: cursor" "43 24" "$(cursor)"
keys Enter
close_summary
check "refused keys: ends" "exit 0" "$(run_status)"
expect_row "refused keys: summary set" 9 "     ABC"

# Keys that arrive together (typed ahead or pasted) all take effect.
at_set_question
keys =abcd Left Left BSpace Home IC =XY Space End C-Left =Z Up Down =e
poll row_is 24 "$SET_PROMPT XY Zed"
check "keys typed ahead: answer" "$SET_PROMPT XY Zed" "$(row 24)"
some_bell() { [ "$(bells)" -ge 1 ]; }
if beeps_shown; then
  poll some_bell
  check "keys typed ahead: a beep" yes "$(some_bell && echo yes)"
fi
keys Enter
expect_row "keys typed ahead: summary set" 9 "     XY ZED"

# The insert mode is off at the start of every answer: switched on at the
# file-name question, the character-set question still overwrites.
start_dorva 80 25
wait_menu
keys =a Enter
wait_for " IMPOSTA Nome FILE di Uscita ...."
keys =prova Home IC =x Enter
wait_for "$SET_PROMPT"
keys =abc Home =Z Enter
close_summary
check "insert off at each answer: ends" "exit 0" "$(run_status)"
expect_row "insert off at each answer" 9 "     ZBC"
expect_row "insert off at each answer" 10 "     NOME FILE DI USCITA:   xprova"

finish
