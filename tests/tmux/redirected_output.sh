# `dorva > out.log` in a terminal: the terminal shows the whole screen as in
# an interactive run (banner, menu, prompts, editing, key line, beeps, the
# summary), while standard output gets the log, byte for byte the one that a
# run with piped answers writes. With piped answers as well, the terminal
# gets nothing.
source "$(dirname "$0")/tmux_lib.bash" "$1"

FILE_PROMPT=" IMPOSTA Nome FILE di Uscita ...."
SET_PROMPT=" IMPOSTA i Caratteri che vuoi Usare .."

screen_of() { t capture-pane -p -t "$1"; }
pane_stty() { stty -g <"$(t display -p -t "$PANE" '#{pane_tty}')"; }

# The same keys in an interactive run and in one with standard output in a
# file; their screens are compared at each step.
start_dorva
wait_menu
plain=$PANE plain_dir=$RUN_DIR
LOG=1 start_dorva
wait_menu
logged=$PANE
check "the start-up screen as in an interactive run" "$(screen_of "$plain")" "$(screen_of "$logged")"
check "raw mode while the log is written" different \
  "$([ "$(pane_stty)" != "$(cat "$(out_file stty.before)")" ] && echo different)"

both() { local pane; for pane in "$plain" "$logged"; do PANE=$pane keys "$@"; done; }
both =a Enter
PANE=$plain wait_for "$FILE_PROMPT"
PANE=$logged wait_for "$FILE_PROMPT"
both =prova Up C-t
PANE=$plain wait_for "1       2"
PANE=$logged wait_for "1       2"
check "editing, the key line" "$(screen_of "$plain")" "$(screen_of "$logged")"
check "the prompt and the answer being typed" "${FILE_PROMPT}prova" "$(screen | grep -F "$FILE_PROMPT")"
beeps_shown && check "the refused key beeps" 1 "$(bells)"
both Enter
PANE=$logged wait_for "$SET_PROMPT"
both =xyz Enter
check "log run: status" "exit 0" "$(run_status)"
check_restored "log run"
PANE=$plain close_summary
PANE=$plain RUN_DIR=$plain_dir run_status >/dev/null
PANE=$logged poll has_text 'SHELL$'
# Under wine only the interactive run, whose standard output is the console,
# asks for a key after the summary: the screens match down to the summary.
summary_screen() { if [ -n "$ON_WINE" ]; then screen_of "$1" | head -11; else screen_of "$1"; fi; }
check "the summary as in an interactive run" "$(summary_screen "$plain")" "$(summary_screen "$logged")"
expect_row "the summary" 10 "     NOME FILE DI USCITA:   prova"

# The log: what the same answers piped write to standard output.
mkdir "$SCRATCH/piped" && (cd "$SCRATCH/piped" && printf 'a\nprova\nxyz\n' | "${DORVA_RUN[@]}" >log)
if cmp -s "$SCRATCH/piped/log" "$(out_file log)"; then pass; else
  fail "the log differs from a piped run's: $(cmp "$SCRATCH/piped/log" "$(out_file log)" 2>&1)"
fi
check "the log holds the answers" 1 "$(grep -c "^${FILE_PROMPT}prova"$'\r$' "$(out_file log)")"
check "no escape sequence in the log" 0 "$(tr -cd '\033' <"$(out_file log)" | wc -c)"
check "the file" "PROVA" "$(ls "$RUN_DIR")"

# Neither stream a terminal: a script's run sends nothing to the terminal it
# was started from (no clear, no cursor shape).
quiet="$SCRATCH/quiet"
mkdir "$quiet"
: >"$quiet.raw"
t new-session -d -s quiet -x 80 -y 25 -c "$quiet" \
  "while [ ! -e go ]; do sleep 0.01; done; printf 'a\nprova\nxyz\n' | $RUN_WORDS >log; echo \"exit \$?\" >status; exec sleep 600" \; \
  pipe-pane -t quiet -o "cat >> '$quiet.raw'"
touch "$quiet/go"
poll test -s "$quiet/status"
check "both streams redirected: status" "exit 0" "$(cat "$quiet/status" 2>/dev/null)"
if [ -z "$ON_WINE" ]; then
  check "both streams redirected: nothing sent to the terminal" "" "$(od -An -c "$quiet.raw")"
fi
check "both streams redirected: the log" "$(cat "$SCRATCH/piped/log")" "$(cat "$quiet/log")"

# The screen a script leaves: earlier output in colour, then a run with both
# streams redirected. Under wine, whose console paints the terminal itself,
# the screen after dorva must be the one after a trivial program (cmd's rem)
# started the same way: earlier output, colours and cursor as they were.
# quiet_screen NAME COMMAND: the screen (with its colours) and the cursor.
quiet_screen() {
  local dir="$SCRATCH/$1"
  mkdir "$dir"
  t new-session -d -s "$1" -x 80 -y 25 -c "$dir" \
    "while [ ! -e go ]; do sleep 0.01; done; for i in 1 2 3 4 5 6; do echo earlier output \$i; done; \
     printf '\033[33mcoloured\033[0m\n'; printf 'a\nprova\nxyz\n' | $2 >log; echo \"exit \$?\" >status; exec sleep 600"
  touch "$dir/go"
  poll test -s "$dir/status"
  sleep 0.3
  t capture-pane -e -p -t "$1"
  t display -p -t "$1" 'cursor #{cursor_x} #{cursor_y}'
}
after_dorva=$(quiet_screen after_dorva "$RUN_WORDS")
check "both streams redirected: the earlier output still shown" 1 \
  "$(grep -c '^earlier output 6$' <<<"$after_dorva")"
if [ -n "$ON_WINE" ]; then
  check "both streams redirected: the screen as a trivial program leaves it" \
    "$(quiet_screen after_trivial "env LC_ALL=C.UTF-8 wine cmd /c rem")" "$after_dorva"
else
  check "both streams redirected: the screen as it was" "cursor 0 7" "$(tail -1 <<<"$after_dorva")"
fi

finish
