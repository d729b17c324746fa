# The start-up screen in a real terminal: the banner and the menu on rows 1 to
# 20 to the character, the cursor after the prompt, and the dialogue at other
# terminal sizes.
source "$(dirname "$0")/tmux_lib.bash" "$1"

# Code page 437 bytes shown as the terminal shows them.
glyphs() { printf "$1" | iconv -f CP437 -t UTF-8; }

# The DORVA logo (rows 2 to 4, columns 3 to 26) and the text of row 4,
# columns 27 to 62, as the program's banner holds them in code page 437.
LOGO_1=$(glyphs '\xC9\xCD\xCD\xB8 \xC9\xCD\xCD\xBB \xC9\xCD\xCD\xBB \xBA  \xBA \xC9\xCD\xCD\xBB')
LOGO_2=$(glyphs '\xBA  \xB3 \xBA  \xBA \xCC\xCD\xCB\xBC \xC8\xBB\xC9\xBC \xCC\xCD\xCD\xB9')
LOGO_3=$(glyphs '\xC8\xCD\xCD\xBE \xC8\xCD\xCD\xBC \xD0 \xC8\xCD  \xC8\xBC  \xD0  \xD0')
ROW_4_TEXT="   ESERCITAZIONI DI RICEZIONE CW    "

# The logo is 24 columns of box-drawing glyphs (U+2500 to U+257F) and blanks.
for logo in "$LOGO_1" "$LOGO_2" "$LOGO_3"; do
  check "logo width" 24 "${#logo}"
  check "logo glyphs are box drawing" "" "$(printf '%s' "$logo" | perl -CS -pe 's/[\x{2500}-\x{257F} ]//g')"
done
check "row 4 middle width" 36 "${#ROW_4_TEXT}"

H61=$(repeat ═ 61)
SPACES=$(repeat ' ' 61)
EXPECTED=(
  ""
  ""
  "╔${H61}╗"
  "║ ${LOGO_1}   *** * *** *    * *** ***         ║╗"
  "║ ${LOGO_2}$(repeat ' ' 36)║║"
  "║ ${LOGO_3}${ROW_4_TEXT}║║"
  "║${SPACES}║║"
  "║ V E L M A R D I __C__W__   VER. 3.0 _ 22/10/1994 ****       ║║"
  "╚${H61}╝║"
  " ║ SPECIALE EDIZIONE PER APPRENDIMENTO  PRO SEZ. KAV TORVALENA ║"
  " ╚${H61}╝"
  ""
  " Gruppi Totali : 48  "
  " _$(repeat _ 46)"
  ""
  "  SCELTA OPZIONI :"
  "                   esame FINALE         [F]"
  "                         APPRENDIMENTO  [A]"
  "                         GRUPPI RANDOM  [R]"
  " $(repeat _ 45) ?  "
)
# The banner rows are 63 or 64 columns wide, the menu lines 43.
for i in 2 3 4 5 6 7 8 9 10; do
  width=${#EXPECTED[$i]}
  [ "$i" -eq 2 ] && check "banner row 1 width" 63 "$width"
  [ "$i" -gt 2 ] && check "banner row $((i - 1)) width" 64 "$width"
done
for i in 16 17 18; do check "menu line width" 43 "${#EXPECTED[$i]}"; done
check "prompt width" 50 "${#EXPECTED[19]}"

# check_start_up SIZE: rows 1 to 20 are the start-up screen, the rows below
# are blank, and the cursor follows the prompt's two trailing blanks.
check_start_up() {
  local size=$1 rows i
  wait_menu && wait_cursor "51 20"
  mapfile -t rows < <(screen)
  for i in "${!EXPECTED[@]}"; do
    # The terminal shows trailing blanks as empty cells.
    check "$size row $((i + 1))" "$(printf '%s' "${EXPECTED[$i]}" | sed 's/ *$//')" "${rows[$i]}"
  done
  check "$size rows below the prompt" "" "$(printf '%s' "${rows[@]:20}")"
  check "$size cursor" "51 20" "$(cursor)"
}

# 80 x 25, then the operator's typical run: Enter three times.
start_dorva 80 25
check_start_up 80x25
beeps_shown && check "no beep at start-up" 0 "$(bells)"
keys Enter
wait_for " IMPOSTA Nome FILE di Uscita ...."
keys Enter
wait_for " IMPOSTA i Gruppi di Numeri .."
keys Enter
close_summary
check "typical run ends" "exit 0" "$(run_status)"
check "typical run writes ESAME, 317 bytes" "ESAME 317" "$(cd "$RUN_DIR" && stat -c '%n %s' *)"
expect_row "typical run" 8 "     GRUPPI DI LETTERE  :    40"
expect_row "typical run" 9 "     GRUPPI DI NUMERI   :    8"
expect_row "typical run" 10 "     NOME FILE DI USCITA:   ESAME"

# 80 x 24: the text window is rows 1 to 23; the dialogue scrolls and runs on.
start_dorva 80 24
check_start_up 80x24
keys =a Enter
wait_for " IMPOSTA Nome FILE di Uscita ...."
keys =prova Enter
wait_for " IMPOSTA i Caratteri che vuoi Usare .."
keys =xyz
wait_for " IMPOSTA i Caratteri che vuoi Usare .. xyz"
keys Enter
close_summary
check "80x24 learning run ends" "exit 0" "$(run_status)"
expect_row "80x24 summary" 9 "     XYZ"
expect_row "80x24 summary" 10 "     NOME FILE DI USCITA:   prova"
check "80x24 file" "PROVA 317" "$(cd "$RUN_DIR" && stat -c '%n %s' *)"
check "80x24 groups" "" "$(tail -n +2 "$RUN_DIR/PROVA" | tr -d 'XYZ \r\n')"

# 120 x 40: the same start-up rows; a random run completes. Items are placed
# on 120-column rows, so a 90-byte name stays on the label's row.
start_dorva 120 40
check_start_up 120x40
keys =r Enter
wait_for " IMPOSTA Nome FILE di Uscita ...."
long_name="sub\\$(repeat x 86)"
mkdir "$RUN_DIR/sub"
keys "=$long_name" Enter
close_summary
check "120x40 random run ends" "exit 0" "$(run_status)"
expect_row "120x40 summary" 10 "     CON TUTTI I CARATTERI DI USO CORRENTE ..."
expect_row "120x40 summary" 12 "     NOME FILE DI USCITA:   $long_name"
expect_row "120x40 summary" 13 "   $(repeat ═ 46)"
check "120x40 file" "XXXXXXXX.XXX" "$(ls "$RUN_DIR/sub")"

finish
