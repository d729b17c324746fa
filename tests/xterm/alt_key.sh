# Alt with a key in a real xterm. While dorva runs it has asked xterm to send
# Alt as an ESC prefix, so Alt+A is refused and enters nothing; afterwards
# xterm sends Alt+A as it did before dorva, whatever its setting was: the
# 8-bit character á with xterm's defaults, ESC a with metaSendsEscape, after
# the normal end and after a crash alike. Keys go in through XTEST
# (tests/xterm/xkeys.py), the screen is read back with xterm's print-screen
# sequence, as in small_window.sh. Skips when Xvfb, xterm or libXtst is missing.
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh" "$1"

source "$HERE/xterm_lib.bash" alt_key

keys() { python3 "$HERE/xkeys.py" "$DISPLAY" "$@"; }
PROMPT=" $(printf '_%.0s' {1..45}) ?  "
RUNS=0

# start_xterm XRM...: an xterm with those resources whose shell reads the two
# bytes that Alt+A sends into before, runs dorva (its process id in pid, its
# status in status), then reads the two bytes again into after, each time in
# raw mode with the settings found put back.
start_xterm() {
  RUNS=$((RUNS + 1))
  OUT="$SCRATCH/run$RUNS"
  mkdir -p "$OUT/dir"
  cat >"$OUT/wrapper.sh" <<EOF
cd '$OUT/dir' || exit 1
ulimit -c 0
read_alt() {
  saved=\$(stty -g); stty raw -echo
  dd bs=1 count=2 2>/dev/null | od -An -tx1 | tr -d ' \n' >"$OUT/\$1.tmp"
  stty "\$saved"; mv "$OUT/\$1.tmp" "$OUT/\$1"
}
tty >'$OUT/tty.tmp' && mv '$OUT/tty.tmp' '$OUT/tty'
read_alt before
sh -c 'echo \$\$ >"\$1"; exec "\$2"' sh '$OUT/pid' '$DORVA'
echo "exit \$?" >'$OUT/status'
read_alt after
exec sleep 600
EOF
  local -a resources=()
  local resource
  for resource in "$@"; do resources+=(-xrm "$resource"); done
  xterm -geometry 80x25+0+0 -u8 -xrm 'XTerm*printAttributes: 0' "${resources[@]}" \
    -xrm "XTerm*printerCommand: cat >'$OUT/print.tmp' && mv '$OUT/print.tmp' '$OUT/print'" \
    -e sh "$OUT/wrapper.sh" 2>"$OUT/xterm.log" &
  XTERM_PID=$!
  poll test -s "$OUT/tty" || { fail "xterm did not start: $(tail -n 1 "$OUT/xterm.log")"; return 1; }
  TTY=$(cat "$OUT/tty")
}

end_xterm() {
  kill "$XTERM_PID" 2>/dev/null
  wait "$XTERM_PID" 2>/dev/null
  XTERM_PID=
}

screen() {
  rm -f "$OUT/print"
  printf '\033[i' >"$TTY"
  poll test -e "$OUT/print" || return 1
  tr -d '\r' <"$OUT/print" | sed 's/ *$//'
}
row_is() { [ "$(screen | sed -n "$1p")" == "$2" ]; }
expect_row() {
  poll row_is "$2" "$3"
  check "$1 (row $2)" "$3" "$(screen | sed -n "$2p")"
}
# alt_a FILE: Alt+A typed while the shell reads it into FILE; what came.
alt_a() {
  sleep 0.2
  keys Alt_L+a
  poll test -e "$OUT/$1"
  cat "$OUT/$1" 2>/dev/null
}

# menu_alt NAME: at the menu, Alt+A between two letters enters nothing.
menu_alt() {
  expect_row "$1: the menu" 20 "${PROMPT%  }"
  keys b Alt_L+a c
  expect_row "$1: Alt+A enters nothing" 20 "${PROMPT}bc"
}

# exam NAME: the menu's answer taken back, and Enter at every question.
exam() {
  keys Escape
  sleep 0.1
  keys Return
  expect_row "$1: the file name question" 22 " IMPOSTA Nome FILE di Uscita ...."
  keys Return
  expect_row "$1: the number question" 24 " IMPOSTA i Gruppi di Numeri .."
  keys Return
  poll test -s "$OUT/status"
  check "$1: status" "exit 0" "$(cat "$OUT/status" 2>/dev/null)"
}

# xterm's defaults: Alt+A is á (C3 A1 in UTF-8) before dorva and after it.
if start_xterm; then
  check "defaults: before dorva, Alt+A is á" "c3a1" "$(alt_a before)"
  menu_alt defaults
  exam defaults
  check "defaults: after dorva, Alt+A is á again" "c3a1" "$(alt_a after)"
fi
end_xterm

# metaSendsEscape: Alt+A is ESC a before dorva, and still after its end.
if start_xterm 'XTerm*metaSendsEscape: true'; then
  check "metaSendsEscape: before dorva, Alt+A is ESC a" "1b61" "$(alt_a before)"
  menu_alt metaSendsEscape
  exam metaSendsEscape
  check "metaSendsEscape: after dorva, Alt+A is ESC a again" "1b61" "$(alt_a after)"
fi
end_xterm

# The same after a crash (SIGSEGV at the menu), whose handler restores the
# setting: with the defaults the mode dorva asked for is gone again, with
# metaSendsEscape it is the user's own.
for setting in defaults metaSendsEscape; do
  if [ "$setting" = defaults ]; then start_xterm; else start_xterm 'XTerm*metaSendsEscape: true'; fi || continue
  expected=$([ "$setting" = defaults ] && echo c3a1 || echo 1b61)
  check "crash, $setting: before dorva" "$expected" "$(alt_a before)"
  menu_alt "crash, $setting"
  poll test -s "$OUT/pid"
  kill -SEGV "$(cat "$OUT/pid")"
  poll test -s "$OUT/status"
  check "crash, $setting: status" "exit 139" "$(cat "$OUT/status" 2>/dev/null)"
  check "crash, $setting: after dorva, Alt+A as before" "$expected" "$(alt_a after)"
  end_xterm
done

finish
