# dorva course drill in a real terminal: a wrong key shows the character and its
# code and sends it again, a right one brings the next with its time, the
# summary below the prompt at the end and the drill kept; Esc leaves with 130,
# nothing kept and the terminal put back.
source "$(dirname "$0")/tmux_lib.bash" "$1"

DATA="$SCRATCH/data"
DRILLS="$(dirname "$(history_file "$DATA")")/drill.tsv"
[ -z "$ON_WINE" ] || rm -f "$DRILLS"
BASE_WORDS=$RUN_WORDS
# ALSA's null device takes the sound at once.
printf 'pcm.!default { type null }\n' >"$SCRATCH/alsa-null.conf"
printf 'pcm.!default { type hw card 31 }\n' >"$SCRATCH/alsa-none.conf"

run_drill() {
  RUN_WORDS="$BASE_WORDS$(printf "'%s' " course drill "$@")"
  RUN_ENV="XDG_DATA_HOME=$DATA ALSA_CONFIG_PATH=$SCRATCH/${ALSA_CONF:-alsa-null.conf}" start_dorva 80 25
  RUN_WORDS=$BASE_WORDS
}
lines() { if [ -e "$DRILLS" ]; then wc -l <"$DRILLS" | tr -d ' '; else echo 0; fi; }

run_drill --signs K --count 2
wait_for 'Carattere 1 di 2, tasti sbagliati 0'
check "the key line" 1 "$(row 25 | grep -c 'Premi il tasto del carattere che senti')"
keys =m
wait_for 'Era K  -.-  (non M): ascolta di nuovo'
check "a wrong key counted" 1 "$(row 2 | grep -c 'Carattere 1 di 2, tasti sbagliati 1')"
keys =k
wait_for 'Giusto: K in '
check "a right key: the next" 1 "$(row 2 | grep -c 'Carattere 2 di 2')"
keys =k
wait_for 'SHELL$'
check "the end: status" "exit 0" "$(run_status)"
check "the end: the summary" 1 "$(screen | grep -c 'Esercizio su K: 2 caratteri a 20 parole al minuto; tasti sbagliati: 1\.')"
check "the end: kept" 1 "$(grep -c $'\tK:2:1:[0-9]*$' "$DRILLS")"
check_restored "the end"

run_drill --signs KM
wait_for 'Carattere 1 di 50'
keys Escape
wait_for 'SHELL$'
check "Esc: status" "exit 130" "$(run_status)"
check "Esc: nothing kept" 1 "$(lines)"
check_restored "Esc"

# No sound device: said above the key line, and the keys still answer.
ALSA_CONF=alsa-none.conf run_drill --signs E --count 1
wait_for 'Suono non disponibile'
check "no sound: the progress still shown" 1 "$(row 2 | grep -c 'Carattere 1 di 1')"
keys =e
wait_for 'SHELL$'
check "no sound: status" "exit 0" "$(run_status)"
check "no sound: kept" 1 "$(grep -c $'\tE:1:0:[0-9]*$' "$DRILLS")"

finish
