# What TERM changes: the Linux console's own cursor-shape sequence, xterm's
# Alt-as-ESC mode while dorva runs, and no escape sequence at all on a dumb
# terminal (or without TERM), where dorva writes the log and reads the
# answers one a line as the terminal sends them.
source "$(dirname "$0")/tmux_lib.bash" "$1"

FILE_PROMPT=" IMPOSTA Nome FILE di Uscita ...."
NUMBER_PROMPT=" IMPOSTA i Gruppi di Numeri .."

pane_stty() { stty -g <"$(t display -p -t "$PANE" '#{pane_tty}')"; }
# has_raw TEXT: TEXT (in raw_text's form) is among the bytes sent.
has_raw() { [[ "$(raw_text)" == *"$1"* ]]; }
# last_sent REGEX: the last of the bytes sent that match (in raw_text's form).
last_sent() { raw_text | grep -oE "$1" | tail -1; }
# The three runs of a normal exam: menu, name, number.
exam_run() {
  keys Enter
  wait_for "$FILE_PROMPT"
  keys "=$1" Enter
  wait_for "$NUMBER_PROMPT"
  keys Enter
}

# TERM=linux: underline (overwrite) and block (insert) as ESC [ ? 2 c and
# ESC [ ? 8 c, the default again with ESC [ ? 0 c at the end; never the
# ESC [ n SP q of the others, which the Linux console would print as a q.
RUN_ENV="TERM=linux" start_dorva
wait_menu
keys IC =f
wait_for " ?  f"
exam_run linux
check "TERM=linux: status" "exit 0" "$(run_status)"
check_restored "TERM=linux"
poll raw_ends_with 'SHELL$'
if has_raw '033[?2c' && has_raw '033[?8c'; then pass; else fail "TERM=linux: no underline and block cursor"; fi
check "TERM=linux: the default cursor at the end" '033[?0c' "$(last_sent '033\[\?[0-9]+c')"
if [[ "$(raw_text)" =~ 033\[[0-9]q ]]; then fail "TERM=linux: a cursor sequence of ESC [ n SP q sent"; else pass; fi
if has_raw '1036'; then fail "TERM=linux: the xterm Alt mode sent"; else pass; fi

# TERM=xterm: Alt as an ESC prefix (DECSET 1036) from the first update on,
# so that Alt+A comes as ESC a and is refused with a beep; the setting found
# is saved before and restored at the end. Other terminals are not asked.
RUN_ENV="TERM=xterm" start_dorva
wait_menu
if poll has_raw '033[?1036s033[?1036h'; then pass; else fail "TERM=xterm: Alt mode not saved and asked for"; fi
keys =b M-a
poll bells_are 1
check "TERM=xterm: Alt+A beeps" 1 "$(bells)"
check "TERM=xterm: Alt+A enters nothing" " $(repeat _ 45) ?  b" "$(row 20)"
keys BSpace
exam_run xterm
check "TERM=xterm: status" "exit 0" "$(run_status)"
check_restored "TERM=xterm"
poll raw_ends_with 'SHELL$'
check "TERM=xterm: Alt mode restored at the end" '033[?1036r' "$(last_sent '033\[\?1036[hlsr]')"
check "TERM=xterm: the default cursor at the end" '033[0q' "$(last_sent '033\[[0-9]q')"
start_dorva
wait_menu
kill -TERM "$(dorva_pid)"
run_status >/dev/null
poll raw_ends_with 'SHELL$'
if has_raw '1036'; then fail "TERM=$(t show-options -gv default-terminal): the xterm Alt mode sent"; else pass; fi

# TERM=dumb: no raw mode (the settings stay those found), the log on the
# terminal with its glyphs in UTF-8, the answers edited by the terminal's
# own line editing (Backspace here), echoed by it and read at Enter; no
# escape byte at all.
RUN_ENV="TERM=dumb" start_dorva
wait_for "SCELTA OPZIONI"
wait_menu
check "TERM=dumb: the settings found" "$(cat "$(out_file stty.before)")" "$(pane_stty)"
check "TERM=dumb: the banner's frame" 1 "$(screen | grep -c "^╔═══")"
keys =a Enter
wait_for "$FILE_PROMPT"
keys =provx BSpace =a Enter
wait_for " IMPOSTA i Caratteri che vuoi Usare .."
keys =kmr Enter
check "TERM=dumb: status" "exit 0" "$(run_status)"
check_restored "TERM=dumb"
wait_for "NOME FILE DI USCITA:   prova"
# The terminal echoed each answer after its prompt; the log adds no copy.
check "TERM=dumb: the answer after its prompt" 1 "$(screen | grep -cxF "${FILE_PROMPT}prova")"
check "TERM=dumb: no second copy of it" 0 "$(screen | grep -cx prova)"
check "TERM=dumb: the file" "PROVA" "$(ls "$RUN_DIR")"
check "TERM=dumb: no escape byte sent" 0 "$(tr -cd '\033' <"$(out_file raw)" | wc -c)"

# Without TERM, the same; Ctrl+C is then the terminal's interrupt, which
# dorva (a job of its own here, as under a shell) takes as the break key,
# and a key ends the closing prompt.
JOB=1 RUN_ENV="-u TERM" start_dorva
wait_menu
keys =xy C-c
wait_for "Premere un tasto per tornare al sistema"
sleep 0.6
keys Enter
check "TERM unset: the break" "exit 130" "$(run_status)"
check_restored "TERM unset"
wait_for "*Interruzione*"
check "TERM unset: no escape byte sent" 0 "$(tr -cd '\033' <"$(out_file raw)" | wc -c)"

finish
