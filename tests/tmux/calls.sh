# dorva calls in a real terminal: a right and a wrong call typed on the
# drill's screen, each judged at once (the call sent beside a wrong copy),
# the speed following them, the score shown and kept; Ctrl+C leaving with
# nothing kept and the terminal put back.
source "$(dirname "$0")/tmux_lib.bash" "$1"

DATA="$SCRATCH/data"
HISTORY=$(history_file "$DATA")
[ -z "$ON_WINE" ] || forget_history "$HISTORY"
BASE_WORDS=$RUN_WORDS
# ALSA's null device takes each call's sound at once.
printf 'pcm.!default { type null }\n' >"$SCRATCH/alsa-null.conf"

run_calls() {
  RUN_WORDS="$BASE_WORDS$(printf "'%s' " calls "$@")"
  RUN_ENV="XDG_DATA_HOME=$DATA ALSA_CONFIG_PATH=$SCRATCH/alsa-null.conf" start_dorva 80 25
  RUN_WORDS=$BASE_WORDS
}

# The calls of seed 7, as a piped drill names them.
mapfile -t CALLS < <(printf '\n\n' | env ALSA_CONFIG_PATH="$SCRATCH/alsa-null.conf" "${DORVA_RUN[@]}" calls --seed 7 \
  --count 2 --no-history | tr -d '\r' | awk '$1 ~ /^[0-9]+$/ { print $2 }')
check "the calls of seed 7" 2 "${#CALLS[@]}"

run_calls --seed 7 --count 2
wait_for 'nominativo 1 di 2'
check "the header: the call's number and the speed" 1 "$(row 1 | grep -c 'nominativo 1 di 2 .* 20 parole al minuto .* punteggio 0')"
check "the call sent is not shown" 0 "$(screen | grep -cF "${CALLS[0]}")"
keys "=${CALLS[0],,}" Enter
wait_for 'nominativo 2 di 2'
check "a right call: judged at once" 1 "$(screen | grep -c "^ ${CALLS[0],,} *giusto *\$")"
check "a right call: the speed up 2" 1 "$(row 1 | grep -c '22 parole al minuto')"
keys =X1ABC Enter
wait_for 'Punteggio'
check "the drill: status" "exit 0" "$(run_status)"
check "the drill: the wrong call beside its copy" 1 "$(screen | grep -cE "^ +2  ${CALLS[1]} +X1ABC +sbagliato +22 wpm\$")"
score=$((20 * ${#CALLS[0]}))
check "the drill: the score" 1 "$(screen | grep -c "^Punteggio: $score\$")"
check "the drill: its history line" "calls	$score" "$(cut -f 15,16 "$HISTORY" 2>/dev/null)"
check_restored "the drill"

# Between the two calls the screen says at once what the wrong one was.
run_calls --seed 7 --count 2 --no-history
wait_for 'nominativo 1 di 2'
keys =Q1Q Enter
wait_for 'nominativo 2 di 2'
check "a wrong call: the call sent beside the copy" 1 "$(screen | grep -c "^ Q1Q *sbagliato, era ${CALLS[0]}\$")"
check "a wrong call: the speed down 2" 1 "$(row 1 | grep -c '18 parole al minuto')"
# Ctrl+C: status 130, nothing kept, the terminal as it was.
lines=$(wc -l <"$HISTORY")
keys C-c
wait_for 'SHELL$'
check "Ctrl+C: status" "exit 130" "$(run_status)"
check "Ctrl+C: no history line" "$lines" "$(wc -l <"$HISTORY")"
check "Ctrl+C: no score" 0 "$(screen | grep -c 'Punteggio')"
check_restored "Ctrl+C"

# No sound: one line once the terminal is back, status 69, nothing kept.
printf 'pcm.!default { type hw card 31 }\n' >"$SCRATCH/nowhere.conf"
RUN_WORDS="$BASE_WORDS$(printf "'%s' " calls --count 2)"
RUN_ENV="XDG_DATA_HOME=$DATA ALSA_CONFIG_PATH=$SCRATCH/nowhere.conf" start_dorva 80 25
RUN_WORDS=$BASE_WORDS
wait_for 'SHELL$'
check "no sound: status" "exit 69" "$(run_status)"
check "no sound: the line" 1 "$(screen | grep -c '^dorva calls: no sound (')"
check "no sound: no history line" "$lines" "$(wc -l <"$HISTORY")"
check_restored "no sound"

finish
