# dorva course in a real terminal: the lesson typed on the copy screen, its
# text never shown before the copy ends, the sheet with what comes next and
# the closing prompt; Ctrl+C leaving the course as it was; --restart asking
# first, a key that is no yes leaving the course alone.
source "$(dirname "$0")/tmux_lib.bash" "$1"

DATA="$SCRATCH/data"
COURSE="$(dirname "$(history_file "$DATA")")/course.tsv"
BASE_WORDS=$RUN_WORDS
# ALSA's null device takes the sound at once: it has ended by the first key.
printf 'pcm.!default { type null }\n' >"$SCRATCH/alsa-null.conf"

# run_command ARGS...: dorva ARGS in a fresh pane of 80 x 25.
run_command() {
  RUN_WORDS="$BASE_WORDS$(printf "'%s' " "$@")"
  RUN_ENV="XDG_DATA_HOME=$DATA ALSA_CONFIG_PATH=$SCRATCH/alsa-null.conf" start_dorva 80 25
  RUN_WORDS=$BASE_WORDS
}

# ---- a lesson typed and marked ----
run_command course --seed 3 --lesson-out lesson.txt
wait_for 'F10: fine'
lesson=$(tail -n +2 "$RUN_DIR/lesson.txt" | tr -d '\r' | tr '\n' ' ')
check "the header names the lesson and the speed" 1 "$(row 1 | grep -c 'lesson-0001.txt .* 20 parole al minuto (spazi a 10)')"
check "the lesson's text is not shown" 0 "$(screen | grep -c "${lesson:0:11}")"
keys "=$lesson"
wait_for 'Trasmissione finita'
keys F10
wait_for 'Premere un tasto per tornare al sistema'
check "the sheet: no error" 1 "$(screen | grep -c 'errori 0 (0,0 %)')"
check "the sheet: what comes next" 1 "$(screen | grep -c '^Prossima lezione: un carattere nuovo, «U».')"
check "the prompt waits for a key" "" "$(status_written && echo ended)"
keys =x
wait_for 'SHELL$'
check "a lesson passed: status" "exit 0" "$(run_status)"
check "the course's line" "1	2	add" "$(cut -f 2,3,8 "$COURSE" 2>/dev/null)"
check_restored "a lesson"

# ---- Ctrl+C while copying: nothing recorded ----
cp "$COURSE" "$SCRATCH/before"
run_command course --seed 4
wait_for 'F10: fine'
keys =kmu C-c
wait_for 'SHELL$'
check "Ctrl+C: status" "exit 130" "$(run_status)"
check "Ctrl+C: the course as it was" "" "$(cmp "$SCRATCH/before" "$COURSE" 2>&1)"
check_restored "Ctrl+C"

# ---- --restart asks first ----
run_command course --restart
wait_for '(s/n)'
check "--restart: the question" 1 "$(screen | grep -c 'Ricominciare il corso dai suoi primi due caratteri? (s/n)')"
keys =n
wait_for 'SHELL$'
check "--restart, n: status" "exit 1" "$(run_status)"
check "--restart, n: said" 1 "$(screen | grep -c "Il corso resta com'era.")"
check "--restart, n: the course as it was" "" "$(cmp "$SCRATCH/before" "$COURSE" 2>&1)"
run_command course --restart
wait_for '(s/n)'
keys =s
wait_for 'SHELL$'
check "--restart, s: status" "exit 0" "$(run_status)"
check "--restart, s: the turn's line" "restart" "$(tail -n 1 "$COURSE" | cut -f 8)"
check_restored "--restart"

finish
