# dorva in a real xterm in a Latin-1 locale (LANG=it_IT.ISO-8859-1, xterm in
# its 8-bit mode): the banner and the menu show their frames through xterm's
# line-drawing set (double lines as single ones) and Latin-1's letters as
# themselves; a typed e grave reaches the answer as the code page 437 byte
# 8Ah, and an E grave, which code page 437 lacks, is refused; after dorva
# the terminal shows ASCII letters as letters again. What xterm
# shows is read back with its print-screen sequence, with printAttributes 1,
# which marks the line-drawing cells with SO and SI (printed_screen.py turns
# them into the lines they show). Skips when Xvfb, xterm or libXtst is
# missing, or the locale is not generated (scripts/test generates it).
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh" "$1"

source "$HERE/xterm_lib.bash" latin1_locale
LATIN1=it_IT.ISO-8859-1
locale -a | grep -qix 'it_IT\.iso88591' || skip "no $LATIN1 locale (localedef -i it_IT -f ISO-8859-1 $LATIN1)"

RUN_DIR="$SCRATCH/run"
mkdir -p "$RUN_DIR"
cat >"$SCRATCH/wrapper.sh" <<EOF
cd '$RUN_DIR' || exit 1
locale charmap >'$SCRATCH/charmap'
tty >'$SCRATCH/tty.tmp' && mv '$SCRATCH/tty.tmp' '$SCRATCH/tty'
'$DORVA'
echo "exit \$?" >'$SCRATCH/status'
printf 'SHELL\$ lqqk'
exec sleep 600
EOF
env -u LC_ALL -u LC_CTYPE LANG=$LATIN1 xterm -geometry 80x25+0+0 -xrm 'XTerm*printAttributes: 1' \
  -xrm "XTerm*printerCommand: cat >'$SCRATCH/print.tmp' && mv '$SCRATCH/print.tmp' '$SCRATCH/print'" \
  -e sh "$SCRATCH/wrapper.sh" 2>"$SCRATCH/xterm.log" &
XTERM_PID=$!
poll test -s "$SCRATCH/tty" || { fail "xterm did not start: $(tail -n 1 "$SCRATCH/xterm.log")"; finish; exit; }
TTY=$(cat "$SCRATCH/tty")
check "the terminal's locale" "ISO-8859-1" "$(cat "$SCRATCH/charmap")"

# The xterm's screen as UTF-8 text, one line per row, trailing blanks removed.
screen() {
  rm -f "$SCRATCH/print"
  printf '\033[i' >"$TTY"
  poll test -e "$SCRATCH/print" || return 1
  python3 "$HERE/printed_screen.py" <"$SCRATCH/print" | sed 's/ *$//'
}
row_is() { [ "$(screen | sed -n "$1p")" == "$2" ]; }
expect_row() {
  poll row_is "$2" "$3"
  check "$1 (row $2)" "$3" "$(screen | sed -n "$2p")"
}
keys() { python3 "$HERE/xkeys.py" "$DISPLAY" "$@"; }
# Code page 437 text as UTF-8 with its double lines made single, as the
# line-drawing set shows them.
single_lines() {
  iconv -f CP437 -t UTF-8 | tr -d '\r' | sed 's/ *$//' |
    python3 -c 'import sys; sys.stdout.write(sys.stdin.read().translate(str.maketrans(
      "═║╔╗╚╝╒╓╕╖╘╙╛╜╞╟╠╡╢╣╤╥╦╧╨╩╪╫╬", "─│┌┐└┘┌┌┐┐└└┘┘├├├┤┤┤┬┬┬┴┴┴┼┼┼")))'
}

# What the same answers show, from the log of a piped run in a place of its
# own: the banner and the menu first, the summary's rows last.
mkdir "$SCRATCH/piped"
(cd "$SCRATCH/piped" && printf 'a\nlat\n\212\n' | "$DORVA" | single_lines >"$SCRATCH/expected")

PROMPT=" $(printf '_%.0s' {1..45}) ?  "
expect_row "the menu" 20 "${PROMPT%  }"
mapfile -t shown < <(screen)
mapfile -t expected <"$SCRATCH/expected"
for i in $(seq 1 19); do check "banner and menu: row $i" "${expected[i - 1]}" "${shown[i - 1]:-}"; done
check "the frames are lines" "┌" "${shown[2]:0:1}"

keys a Return
expect_row "the file name question" 22 " IMPOSTA Nome FILE di Uscita ...."
keys l a t Return
CHARACTERS=" IMPOSTA i Caratteri che vuoi Usare .. "
expect_row "the characters question" 24 "${CHARACTERS% }"
keys egrave Egrave
expect_row "e grave typed, E grave refused" 24 "${CHARACTERS}è"
keys Return
poll test -s "$SCRATCH/status"
check "status" "exit 0" "$(cat "$SCRATCH/status" 2>/dev/null)"
check "the practice file" "LAT" "$(ls "$RUN_DIR")"
check "its groups are of 8Ah, e grave in code page 437" "VVVVV$(printf '\212%.0s' {1..240})" \
  "$(tr -d '\r\n ' <"$RUN_DIR/LAT" 2>/dev/null)"
check "the piped run's file is the same" "$(od -An -tx1 "$SCRATCH/piped/LAT")" "$(od -An -tx1 "$RUN_DIR/LAT" 2>/dev/null)"
shows_line() { screen | grep -qxF -- "$1"; }
poll shows_line 'SHELL$ lqqk' && pass || fail "after dorva the terminal does not show ASCII letters as letters"
summary=$(screen)
while IFS= read -r want; do
  if grep -qxF -- "$want" <<<"$summary"; then pass; else fail "summary row '$want' not on the screen"; fi
done < <(tail -n 6 "$SCRATCH/expected" | grep -v '^$')

finish
