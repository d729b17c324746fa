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
PANE=$plain RUN_DIR=$plain_dir run_status >/dev/null
PANE=$logged poll has_text 'SHELL$'
check "the summary as in an interactive run" "$(screen_of "$plain")" "$(screen_of "$logged")"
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
if [ -n "$ON_WINE" ]; then
  skip "both streams redirected: nothing sent to the terminal" \
    "wine's console draws its own empty screen on the terminal it starts from"
else
  check "both streams redirected: nothing sent to the terminal" "" "$(od -An -c "$quiet.raw")"
fi
check "both streams redirected: the log" "$(cat "$SCRATCH/piped/log")" "$(cat "$quiet/log")"

finish
