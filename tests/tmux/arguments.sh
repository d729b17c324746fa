#!/bin/bash
# The arguments in a real terminal: --help, --version and a bad argument print
# their lines to the terminal and end at once, without opening /dev/tty,
# without a terminal ioctl that sets anything, and with the terminal's
# settings as they were. A run without arguments, traced the same way, shows
# the raw mode that the dialogue sets.
source "$(dirname "$0")/tmux_lib.bash" "$1"

# LeakSanitizer cannot run under ptrace.
TRACED="ASAN_OPTIONS=\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq"

# in_pane SCRIPT: a fresh 80 x 60 pane running SCRIPT (sh) in an empty
# directory, $RUN_DIR, then "SHELL$ " and a long sleep.
in_pane() {
  RUNS=$((RUNS + 1))
  RUN_DIR="$SCRATCH/run$RUNS"
  mkdir -p "$RUN_DIR" "$RUN_DIR.out"
  printf '%s\nprintf "SHELL\\$ "\nexec sleep 600\n' "$1" >"$RUN_DIR.out/pane.sh"
  PANE="args$RUNS"
  # Tall enough for the whole usage, the version and the error line at once.
  t new-session -d -s "$PANE" -x 80 -y 60 -c "$RUN_DIR" "sh '$RUN_DIR.out/pane.sh'"
}

# The three runs one after the other, each traced, the settings taken around them.
out="$SCRATCH/run1.out"
in_pane "cd '$SCRATCH/run1' || exit 1
stty -g >'$out/stty.before'
$TRACED -o '$out/trace.help' '$DORVA' --help; echo \$? >'$out/status.help'
$TRACED -o '$out/trace.version' '$DORVA' --version; echo \$? >'$out/status.version'
$TRACED -o '$out/trace.bad' '$DORVA' --bogus; echo \$? >'$out/status.bad'
stty -g >'$out/stty.after'"
wait_for 'SHELL$'
check "--help: status" 0 "$(cat "$out/status.help")"
check "--version: status" 0 "$(cat "$out/status.version")"
check "--bogus: status" 2 "$(cat "$out/status.bad")"
check "--help: usage on the terminal" 1 "$(screen | grep -c '^Usage: dorva \[--help | --version | --desktop\]$')"
check "--version: version on the terminal" 1 "$(screen | grep -c '^dorva [0-9]')"
check "--bogus: error line on the terminal" 1 "$(screen | grep -cF "dorva: unknown argument '--bogus'")"
for run in help version bad; do
  check "$run: touched nothing" "" "$(trace_touches "$out/trace.$run")"
done
check "terminal settings as they were" "$(cat "$out/stty.before")" "$(cat "$out/stty.after")"
check "nothing made" "" "$(ls -A "$SCRATCH/run1")"

# The control: without arguments the trace shows the terminal being set.
out="$SCRATCH/run2.out"
in_pane "cd '$SCRATCH/run2' || exit 1
$TRACED -o '$out/trace' '$DORVA'"
wait_menu
sets_terminal() { trace_touches "$out/trace" | grep -q 'TCSETS'; }
poll sets_terminal
check "no arguments: raw mode in the trace" 1 "$(trace_touches "$out/trace" | grep -c -m 1 'TCSETS')"
keys C-c
wait_for "Premere un tasto"
# The key that ends it comes after the pause in which type-ahead is dropped.
sleep 0.6
keys =x
wait_for 'SHELL$'

finish
