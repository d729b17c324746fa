# Helpers for the terminal scripts: dorva runs inside a tmux pane on a private
# server, is driven with send-keys and read back with capture-pane.
# usage: source "$(dirname "$0")/tmux_lib.bash" "$1"   (from a tests/tmux script)
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

export LANG=C.UTF-8
unset TMUX
TMUX_SOCKET="dorva-$$"
[ -n "$ON_WINE" ] && TMUX_SOCKET="dorva-wine-$$"
RUNS=0
RUN_DIR=
PANE=
# The program's command words, quoted for the pane's shell.
RUN_WORDS=$(printf "'%s' " "${DORVA_START[@]}")

t() { tmux -L "$TMUX_SOCKET" -f /dev/null "$@"; }
on_exit 't kill-server >/dev/null 2>&1'

# How long a wait may last before it counts as a failure (seconds).
WAIT_LIMIT=${WAIT_LIMIT:-5}

# start_dorva [COLUMNS ROWS]: a fresh pane of that size (80 x 25 unless told)
# running dorva in an empty directory, $RUN_DIR. Beside it, in $RUN_DIR.out/,
# the wrapper leaves: stty.before and stty.after (stty -g around the run),
# status ("exit N" or "signal N"), pid (dorva's process id) and raw (every
# byte that the pane received). After dorva the pane prints "SHELL$ " as a
# shell would, and stays open; a Ctrl+C that the terminal sends as SIGINT to
# the whole job (wine's console leaves the terminal so) does not end the
# wrapper, and dorva starts with the signal's default action. Set for one call:
#   RUN_ENV="TERM=linux"  changes to dorva's environment (env(1) arguments)
#   JOB=1                 dorva runs as a job-control shell runs a job: in a
#                         process group of its own that owns the terminal, so
#                         that SIGTSTP stops it
#   LOG=1                 standard output goes to the file log beside the run
start_dorva() {
  local columns=${1:-80} rows=${2:-25}
  RUNS=$((RUNS + 1))
  RUN_DIR="$SCRATCH/run$RUNS"
  local out="$RUN_DIR.out"
  mkdir -p "$RUN_DIR" "$out"
  cat >"$out/wrapper.sh" <<EOF
cd '$RUN_DIR' || exit 1
ulimit -c 0
n=0
while [ ! -e '$out/go' ]; do n=\$((n + 1)); [ \$n -gt 500 ] && exit 1; sleep 0.01; done
stty -g >'$out/stty.before'
trap : INT
perl -MPOSIX -e '
  \$SIG{INT} = "IGNORE";
  my \$s;
  for (my \$start = 1; ; \$start++) {
    my \$child = fork;
    if (\$child == 0) {
      \$SIG{INT} = "DEFAULT";
      open(my \$f, ">", "$out/pid"); print \$f "\$\$\n"; close \$f;
      if ("${JOB:-}") { setpgrp(0, 0); local \$SIG{TTOU} = "IGNORE"; tcsetpgrp(0, \$\$); }
      if ("${LOG:-}") { open(STDOUT, ">", "$out/log") or exit 127; }
      exec { \$ARGV[0] } @ARGV; exit 127;
    }
    waitpid(\$child, 0);
    \$s = \$?;
    last unless "$ON_WINE" && \$s == 256 && \$start < 3 && nothing_shown();
    open(my \$log, ">>", "${WINE_START_AGAIN_LOG:-/dev/null}");
    print \$log "wine ended a run in the pane at its start with status 1, nothing shown; started again\n";
    close \$log;
  }
  # What the pane received holds no text, escape sequences aside (given a
  # moment to arrive): a run that wine failed to start, see wine/start_again.
  sub nothing_shown {
    select(undef, undef, undef, 0.3);
    open(my \$raw, "<", "$out/raw") or return 0;
    local \$/;
    my \$bytes = <\$raw> // "";
    \$bytes =~ s/\e\[[0-9;?]*[ -\/]*[@-~]|\e\][^\a\e]*(\a|\e\\\\)|\e[()][0-9A-Za-z]|\e.//gs;
    return \$bytes !~ /[[:alnum:]]/;
  }
  if ("${JOB:-}") { local \$SIG{TTOU} = "IGNORE"; tcsetpgrp(0, getpgrp()); }
  open(my \$f, ">", "$out/status.tmp");
  print \$f ((\$s & 127) ? "signal " . (\$s & 127) : "exit " . (\$s >> 8)), "\n";
  close \$f; rename("$out/status.tmp", "$out/status");
' env ${RUN_ENV:-} $RUN_WORDS
stty -g >'$out/stty.after'
printf 'SHELL\$ '
exec sleep 600
EOF
  # Each run has a session of its own; earlier ones end with the server.
  PANE="dorva$RUNS"
  : >"$out/raw"
  t new-session -d -s "$PANE" -x "$columns" -y "$rows" -c "$RUN_DIR" "sh '$out/wrapper.sh'" \; \
    pipe-pane -t "$PANE" -o "cat >> '$out/raw'"
  touch "$out/go"
}

out_file() { printf '%s.out/%s' "$RUN_DIR" "$1"; }

# The screen as text, one line per row, trailing blanks removed.
screen() { t capture-pane -p -t "$PANE"; }
# row N: screen row N (1 is the top row)
row() { screen | sed -n "${1}p"; }
# The cursor as "column row", both counted from 1.
cursor() { t display -p -t "$PANE" '#{cursor_x} #{cursor_y}' | awk '{print $1 + 1, $2 + 1}'; }

# The clock in microseconds. $SECONDS counts whole seconds, so that a wait
# measured with it ends anywhere up to a second early.
now_us() { printf '%s' "${EPOCHREALTIME/[.,]/}"; }

# poll COMMAND...: repeats the command until it succeeds or WAIT_LIMIT whole
# seconds have passed.
poll() {
  local deadline=$(($(now_us) + WAIT_LIMIT * 1000000))
  until "$@"; do
    [ "$(now_us)" -ge "$deadline" ] && return 1
    sleep 0.01
  done
}

has_text() { screen | grep -qF -- "$1"; }
row_is() { [ "$(row "$1")" == "$2" ]; }
cursor_is() { [ "$(cursor)" == "$1" ]; }

# The screen at a failed wait, for the log, and how the run ended if it has.
show_screen() {
  screen | sed 's/^/  | /' >&2
  if status_written; then echo "  the run ended: $(cat "$(out_file status)")" >&2; fi
  return 0
}

# wait_for TEXT: until TEXT is somewhere on the screen (a failure when it
# does not come; the screen trims trailing blanks, so TEXT should not end in one).
wait_for() {
  poll has_text "$1" && return 0
  fail "timed out waiting for [$1] on the screen"; show_screen; return 1
}
# wait_cursor "COLUMN ROW"
wait_cursor() {
  poll cursor_is "$1" && return 0
  fail "timed out waiting for the cursor at $1, it is at $(cursor)"; return 1
}

# expect_row NAME N TEXT: waits for row N to read TEXT, then checks it.
expect_row() {
  poll row_is "$2" "$3"
  check "$1 (row $2)" "$3" "$(row "$2")"
}

# The bell count: BEL bytes among everything sent to the pane.
bells() { tr -cd '\007' <"$(out_file raw)" | wc -c; }
bells_are() { [ "$(bells)" -eq "$1" ]; }

# What the terminal cannot show under wine: wine's console passes neither BEL
# nor the cursor's shape on to it. True when the terminal shows them.
beeps_shown() {
  [ -z "$ON_WINE" ] && return 0
  skip_once beeps "wine's console does not pass BEL on to the terminal"
  return 1
}
shapes_shown() {
  [ -z "$ON_WINE" ] && return 0
  skip_once "cursor shape" "wine's console does not pass the cursor's shape on to the terminal"
  return 1
}

# signal_key KEY: true when KEY reaches dorva as a key. Wine's console leaves
# the terminal's signal keys on, so that Ctrl+C comes as SIGINT and wine makes
# it the console's Ctrl+C; Ctrl+\ and Ctrl+Z then stop wine itself.
signal_key() {
  [ -z "$ON_WINE" ] && return 0
  case "$1" in
    'C-\' | C-z) skip "$1" "under wine it is the terminal's quit or suspend key"; return 1 ;;
  esac
}

# The bytes sent to the pane as one line of od -c names with the blanks
# removed: ESC [ 0 SP q reads 033[0q.
raw_text() { od -An -c -v "$(out_file raw)" | tr -d ' \n'; }
# raw_ends_with TEXT (in raw_text's form)
raw_ends_with() { [[ "$(raw_text)" == *"$1" ]]; }

# check_restored NAME: the terminal's settings (stty -g) after the run are
# those it had before.
check_restored() {
  poll test -s "$(out_file stty.after)"
  check "$1: terminal settings restored" "$(cat "$(out_file stty.before)")" \
    "$(cat "$(out_file stty.after)" 2>/dev/null)"
}

# The run's end as the wrapper saw it: "exit N" or "signal N".
status_written() { [ -e "$(out_file status)" ]; }
run_status() {
  poll status_written
  cat "$(out_file status)" 2>/dev/null || echo "still running"
}
dorva_pid() { poll test -s "$(out_file pid)"; cat "$(out_file pid)"; }

# keys TOKEN...: a token starting with "=" is typed as literal text (the rest
# of the token); any other token is a tmux key name (Left, C-Left, BSpace,
# Space, F1 ...). The keys go out in one tmux command, as fast typing would
# send them. A lone Escape is sent on its own and followed by a pause longer
# than the time in which dorva joins Esc to the bytes after it (and in which
# wine's console makes Esc and the next key one Alt+key). Under wine, Home and
# End go as ESC [ H and ESC [ F: wine's console reads tmux's own ESC [ 1 ~
# and ESC [ 4 ~ as a key without a virtual key code.
keys() {
  local token
  local -a batch=()
  for token in "$@"; do
    [ -n "$ON_WINE" ] && case "$token" in
      Home) token=$'=\e[H' ;;
      End) token=$'=\e[F' ;;
    esac
    case "$token" in
      =*) batch+=(send-keys -t "$PANE" -l -- "${token#=}" ';') ;;
      Escape)
        [ ${#batch[@]} -gt 0 ] && t "${batch[@]}"
        batch=()
        t send-keys -t "$PANE" Escape
        sleep 0.15
        ;;
      *) batch+=(send-keys -t "$PANE" "$token" ';') ;;
    esac
  done
  [ ${#batch[@]} -gt 0 ] && t "${batch[@]}"
  return 0
}

# Waits for the menu's prompt (row 20 at start-up).
wait_menu() {
  wait_for " _____________________________________________ ?" || return 1
  [ -z "$ON_WINE" ] || wine_keys_live
}

# Under wine the first keys sent once the menu shows are now and then lost
# (seen with other tests running beside): a letter is typed and taken back,
# typed again until it shows, and the menu is then as it was.
wine_keys_live() {
  local prompt=" $(repeat _ 45) ?  " i
  typed() { screen | grep -qF -- "${prompt}z"; }
  for ((i = 0; i < 5; i++)); do
    keys =z
    WAIT_LIMIT=1 poll typed && break
    echo "wine: a key typed at the menu did not show within 1 s; typed again"
  done
  for ((i = 0; i < 10; i++)); do
    typed || break
    keys BSpace
    sleep 0.1
  done
  poll cursor_is "51 20" && ! typed && return 0
  fail "wine: the keyboard did not answer at the menu"
  return 1
}

# Under wine, dorva.exe started straight from the shell is the only process
# of its console (as when started from the Start menu): after the summary it
# asks for a key before it ends, so that the window would not close over the
# summary. close_summary waits for that prompt and presses a key; it does
# nothing on Linux. A key sent within 0.3 s of the prompt is thrown away as
# typed ahead, hence the pause.
CLOSING_PROMPT="Premere un tasto per tornare al sistema"
close_summary() {
  [ -z "$ON_WINE" ] && return 0
  wait_for "$CLOSING_PROMPT" || return 1
  sleep 0.6
  keys Space
}

# repeat TEXT COUNT: TEXT written COUNT times.
repeat() { local i out=; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }
