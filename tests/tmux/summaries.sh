# The three closing summary screens at 80 x 25, every row, after runs driven
# by keys: the exam counts (default, 0 and negative letter groups), the file
# name as typed, and long names and sets placed on their own rows.
source "$(dirname "$0")/tmux_lib.bash" "$1"

RULE="   $(repeat ═ 46)"
TOTAL="     GRUPPI TOTALI :  48"
LABEL="     NOME FILE DI USCITA:"
HEADING="     GRUPPI formati dai seguenti caratteri :"

# answer PROMPT_TEXT TOKENS...: waits for the prompt, then types the answer
# and Enter.
answer() {
  local prompt=$1
  shift
  wait_for "$prompt" && keys "$@" Enter
}
menu() { wait_menu && keys "$@" Enter; }
file_name() { answer " IMPOSTA Nome FILE di Uscita ...." "$@"; }
digit_groups() { answer " IMPOSTA i Gruppi di Numeri .." "$@"; }
working_set() { answer " IMPOSTA i Caratteri che vuoi Usare .." "$@"; }

# expect_screen NAME ROW=TEXT...: after a normal end, the listed rows read
# TEXT, every other row of the 25 is blank, and the shell's prompt comes on
# the row after the last listed one (under wine, below the closing key prompt).
expect_screen() {
  local name=$1 item last=0 i
  shift
  local -a want
  for ((i = 1; i <= 25; i++)); do want[i]=""; done
  for item in "$@"; do
    want[${item%%=*}]=${item#*=}
    last=${item%%=*}
  done
  local shell_row=$((last + 1))
  if [ -n "$ON_WINE" ]; then
    # The closing key prompt after an empty row (see close_summary).
    want[last + 2]=$CLOSING_PROMPT
    shell_row=$((last + 3))
    close_summary
  fi
  want[shell_row]='SHELL$'
  check "$name: status" "exit 0" "$(run_status)"
  poll row_is "$shell_row" 'SHELL$'
  mapfile -t rows < <(screen)
  for ((i = 1; i <= 25; i++)); do check "$name: row $i" "${want[i]}" "${rows[i - 1]}"; done
}

# file_on_disk: the names and sizes in the run directory.
file_on_disk() { (cd "$RUN_DIR" && stat -c '%n %s' *); }

# The exam screen with the defaults: 40 letter groups, 8 digit groups.
start_dorva; menu; file_name; digit_groups
expect_screen "exam default" 6="$RULE" 7="$TOTAL" 8="     GRUPPI DI LETTERE  :    40" \
  9="     GRUPPI DI NUMERI   :    8" 10="$LABEL   ESAME" 11="$RULE"
check "exam default: file" "ESAME 317" "$(file_on_disk)"

# N = 60: -12 letter groups with the minus sign in the sign place. The name
# is shown as typed, not as the file on disk is named.
start_dorva; menu =F; file_name =esercizio1; digit_groups =60
expect_screen "exam N=60" 6="$RULE" 7="$TOTAL" 8="     GRUPPI DI LETTERE  :   -12" \
  9="     GRUPPI DI NUMERI   :    60" 10="$LABEL   esercizio1" 11="$RULE"
check "exam N=60: file" "ESERCIZI.O1 317" "$(file_on_disk)"

# N = 48: no letter groups.
start_dorva; menu =x; file_name =tutte; digit_groups =48
expect_screen "exam N=48" 6="$RULE" 7="$TOTAL" 8="     GRUPPI DI LETTERE  :    0" \
  9="     GRUPPI DI NUMERI   :    48" 10="$LABEL   tutte" 11="$RULE"

# A file name of 52 bytes fills the label's row to column 80; one of 53
# starts on the row after the label and the rows below move down.
name_52="esame$(repeat x 47)"
start_dorva; menu; file_name "=$name_52"; digit_groups
expect_screen "exam 52-byte name" 6="$RULE" 7="$TOTAL" 8="     GRUPPI DI LETTERE  :    40" \
  9="     GRUPPI DI NUMERI   :    8" 10="$LABEL   $name_52" 11="$RULE"
name_53="esame$(repeat x 48)"
start_dorva; menu; file_name "=$name_53"; digit_groups
expect_screen "exam 53-byte name" 6="$RULE" 7="$TOTAL" 8="     GRUPPI DI LETTERE  :    40" \
  9="     GRUPPI DI NUMERI   :    8" 10="$LABEL" 11="$name_53" 12="$RULE"
check "exam 53-byte name: file" "ESAMEXXX.XXX 317" "$(file_on_disk)"

# The learning screen with the default set, two empty rows after the rule.
start_dorva; menu =a; file_name; working_set
expect_screen "learning default" 6="$RULE" 7="$TOTAL" 8="$HEADING" 9="     ANRVC" \
  10="$LABEL   ESAME" 11="$RULE" 12= 13=

# A set of 75 bytes fits after the five blanks; one of 76 starts on the next
# row; one of 255 runs over four rows.
set_75="$(repeat abcde 15)"
start_dorva; menu =A; file_name =set75; working_set "=$set_75"
expect_screen "learning 75-byte set" 6="$RULE" 7="$TOTAL" 8="$HEADING" 9="     $(repeat ABCDE 15)" \
  10="$LABEL   set75" 11="$RULE" 12= 13=
set_76="${set_75}z"
start_dorva; menu =a; file_name =set76; working_set "=$set_76"
expect_screen "learning 76-byte set" 6="$RULE" 7="$TOTAL" 8="$HEADING" 9= 10="$(repeat ABCDE 15)Z" \
  11="$LABEL   set76" 12="$RULE" 13= 14=
set_255="$(repeat 0123456789 25)vwxyz"
start_dorva; menu =a; file_name =set255; working_set "=$set_255"
expect_screen "learning 255-byte set" 6="$RULE" 7="$TOTAL" 8="$HEADING" 9= \
  10="$(repeat 0123456789 8)" 11="$(repeat 0123456789 8)" 12="$(repeat 0123456789 8)" \
  13="0123456789VWXYZ" 14="$LABEL   set255" 15="$RULE" 16= 17=
check "learning 255-byte set: file" "SET255 317" "$(file_on_disk)"

# The random screen: its two lines framed by empty rows, the name below them.
start_dorva; menu =r; file_name =casuali
expect_screen "random" 6="$RULE" 7="$TOTAL" 8= 9="     SONO STATI CREATI DEI GRUPPI RANDOM" \
  10="     CON TUTTI I CARATTERI DI USO CORRENTE ..." 11= 12="$LABEL   casuali" 13="$RULE" 14= 15=
check "random: one file" "CASUALI" "$(ls "$RUN_DIR")"

finish
