# Alt with a key in a real xterm with its default settings, which send Alt+A
# as the 8-bit character á: while dorva runs it has asked xterm to send Alt
# as an ESC prefix instead, so Alt+A is refused and enters nothing; after
# dorva xterm sends á again, so the mode went back to xterm's default. Keys go
# in through XTEST (tests/xterm/xkeys.py), the screen is read back with
# xterm's print-screen sequence, as in small_window.sh. Skips when Xvfb, xterm
# or libXtst is missing.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh" "$1"

source "$HERE/xterm_lib.bash" alt_key

# After dorva the wrapper reads the next two bytes the keyboard sends, in raw
# mode, into the file after.
RUN_DIR="$SCRATCH/run"
mkdir -p "$RUN_DIR"
cat >"$SCRATCH/wrapper.sh" <<EOF
cd '$RUN_DIR' || exit 1
tty >'$SCRATCH/tty.tmp' && mv '$SCRATCH/tty.tmp' '$SCRATCH/tty'
'$DORVA'
echo "exit \$?" >'$SCRATCH/status'
stty raw -echo
dd bs=1 count=2 2>/dev/null | od -An -tx1 | tr -d ' \n' >'$SCRATCH/after.tmp'
mv '$SCRATCH/after.tmp' '$SCRATCH/after'
exec sleep 600
EOF
xterm -geometry 80x25+0+0 -u8 -xrm 'XTerm*printAttributes: 0' \
  -xrm "XTerm*printerCommand: cat >'$SCRATCH/print.tmp' && mv '$SCRATCH/print.tmp' '$SCRATCH/print'" \
  -e sh "$SCRATCH/wrapper.sh" 2>"$SCRATCH/xterm.log" &
XTERM_PID=$!
poll test -s "$SCRATCH/tty" || { fail "xterm did not start: $(tail -n 1 "$SCRATCH/xterm.log")"; finish; exit; }
TTY=$(cat "$SCRATCH/tty")

screen() {
  rm -f "$SCRATCH/print"
  printf '\033[i' >"$TTY"
  poll test -e "$SCRATCH/print" || return 1
  tr -d '\r' <"$SCRATCH/print" | sed 's/ *$//'
}
row_is() { [ "$(screen | sed -n "$1p")" == "$2" ]; }
expect_row() {
  poll row_is "$2" "$3"
  check "$1 (row $2)" "$3" "$(screen | sed -n "$2p")"
}
keys() { python3 "$HERE/xkeys.py" "$DISPLAY" "$@"; }

PROMPT=" $(printf '_%.0s' {1..45}) ?  "
expect_row "the menu" 20 "${PROMPT%  }"
keys b Alt_L+a c
expect_row "Alt+A enters nothing" 20 "${PROMPT}bc"
keys Escape
sleep 0.1
keys Return
expect_row "the file name question" 22 " IMPOSTA Nome FILE di Uscita ...."
keys Return
expect_row "the number question" 24 " IMPOSTA i Gruppi di Numeri .."
keys Return
poll test -s "$SCRATCH/status"
check "status" "exit 0" "$(cat "$SCRATCH/status" 2>/dev/null)"
sleep 0.2
keys Alt_L+a
poll test -e "$SCRATCH/after"
check "after dorva, xterm's own Alt+A (á in UTF-8)" "c3a1" "$(cat "$SCRATCH/after" 2>/dev/null)"

finish
