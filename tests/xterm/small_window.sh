# dorva in a real xterm on a virtual X display, made smaller while it runs: at
# 40 columns the menu's answer (from column 51) shows as it is typed, and at
# 40 x 12 the summary after the clear shows from its first rows. Keys go in
# through the XTEST extension (tests/xterm/xkeys.py); the window is resized by
# xterm's own window operation (ESC [ 8 ; rows ; columns t) written to its
# terminal; what it shows is read back with its print-screen sequence
# (ESC [ i), which hands the screen as text to a printer command. With
# DORVA_XTERM_SHOTS set to a directory, screenshots of the root window go
# there (ImageMagick's import). Skips when Xvfb, xterm or libXtst is missing.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh" "$1"

source "$HERE/xterm_lib.bash" small_window

# dorva in an empty directory; the wrapper leaves its terminal's name, then the
# status, and prints "SHELL$ " after dorva as a shell would.
RUN_DIR="$SCRATCH/run"
mkdir -p "$RUN_DIR"
cat >"$SCRATCH/wrapper.sh" <<EOF
cd '$RUN_DIR' || exit 1
tty >'$SCRATCH/tty.tmp' && mv '$SCRATCH/tty.tmp' '$SCRATCH/tty'
'$DORVA'
echo "exit \$?" >'$SCRATCH/status'
printf 'SHELL\$ '
exec sleep 600
EOF
xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 11 -u8 \
  -xrm 'XTerm*allowWindowOps: true' -xrm 'XTerm*printAttributes: 0' \
  -xrm "XTerm*printerCommand: cat >'$SCRATCH/print.tmp' && mv '$SCRATCH/print.tmp' '$SCRATCH/print'" \
  -e sh "$SCRATCH/wrapper.sh" 2>"$SCRATCH/xterm.log" &
XTERM_PID=$!
poll test -s "$SCRATCH/tty" || { fail "xterm did not start: $(tail -n 1 "$SCRATCH/xterm.log")"; finish; exit; }
TTY=$(cat "$SCRATCH/tty")

# The xterm's screen as text, one line per row, trailing blanks removed.
screen() {
  rm -f "$SCRATCH/print"
  printf '\033[i' >"$TTY"
  poll test -e "$SCRATCH/print" || return 1
  tr -d '\r' <"$SCRATCH/print" | sed 's/ *$//'
}
row_is() { [ "$(screen | sed -n "$1p")" == "$2" ]; }
rows_are() { [ "$(screen | wc -l)" -eq "$1" ]; }
# expect_row NAME N TEXT: waits for row N to read TEXT, then checks it.
expect_row() {
  poll row_is "$2" "$3"
  check "$1 (row $2)" "$3" "$(screen | sed -n "$2p")"
}
keys() { python3 "$HERE/xkeys.py" "$DISPLAY" "$@"; }
resize_to() { printf '\033[8;%d;%dt' "$2" "$1" >"$TTY"; poll rows_are "$2"; }
shot() {
  if [ -n "${DORVA_XTERM_SHOTS:-}" ] && command -v import >/dev/null; then
    import -window root -crop 740x480+0+0 "$DORVA_XTERM_SHOTS/$1.png"
  fi
}

PROMPT=" $(printf '_%.0s' {1..45}) ?  "
RULE="   $(printf '═%.0s' {1..46})"

expect_row "menu at 80 columns" 20 "${PROMPT%  }"
resize_to 40 25
# The answer's column 51 in the middle of the 40 columns: the prompt's end shows.
expect_row "menu at 40 columns" 20 "${PROMPT:30:18}"
keys a b c
expect_row "menu at 40 columns: typed" 20 "${PROMPT:30}abc"
shot menu_40x25
keys Return
# The next question is read from column 1 again.
expect_row "40 columns: the file name question" 22 " IMPOSTA Nome FILE di Uscita ...."
keys h h Return
expect_row "40 columns: the number question" 24 " IMPOSTA i Gruppi di Numeri .."
resize_to 40 12
expect_row "40 x 12: the number question on the last row" 12 " IMPOSTA i Gruppi di Numeri .."
keys Return
poll test -s "$SCRATCH/status"
check "status" "exit 0" "$(cat "$SCRATCH/status" 2>/dev/null)"
expect_row "40 x 12: the shell after the summary" 12 'SHELL$'
shot summary_40x12
want=("" "" "" "" "" "${RULE:0:40}" "     GRUPPI TOTALI :  48" "     GRUPPI DI LETTERE  :    40"
  "     GRUPPI DI NUMERI   :    8" "     NOME FILE DI USCITA:   hh" "${RULE:0:40}" 'SHELL$')
mapfile -t shown < <(screen)
for ((i = 1; i <= 12; i++)); do check "40 x 12 summary: row $i" "${want[i - 1]}" "${shown[i - 1]:-}"; done
check "the file" "HH" "$(ls "$RUN_DIR")"

finish
