#!/bin/bash
# dorva calls with standard input piped: each call sent, then its copy read
# from a line; the speed following the copies, the score, the history line
# and stats' line of the drills; a seed giving its calls again; the ends
# without a score and the refusals.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

fresh_history
in_fresh_dir calls
# The sound goes to ALSA's file plugin, which takes it as fast as it comes;
# each call opens the device again, so the file holds the last call's sound.
sound_into_file "$SCRATCH/calls/captured.raw"

# drill INPUT ARGS...: dorva calls ARGS with INPUT piped in, at a frozen clock.
drill() {
  local input=$1
  shift
  printf "$input" | TZ=UTC faketime -f "2026-12-23 $NOON" "${DORVA_RUN[@]}" calls "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"
  echo $? >"$SCRATCH/status"
  tr -d '\r' <"$SCRATCH/out" >"$SCRATCH/out.lf"
}
call_lines() { grep -E '^ +[0-9]+  ' "$SCRATCH/out.lf"; }
column_of() { call_lines | awk -v n="$1" '{ printf "%s%s", (NR > 1 ? " " : ""), $n }'; }

# Every copy empty: each call wrong, the speed falling 2 a call.
drill '\n\n\n' --seed 7 --count 3 --no-history
check "all wrong: status" 0 "$(cat "$SCRATCH/status")"
mapfile -t CALLS < <(column_of 2 | tr ' ' '\n')
# The generator is plain integer arithmetic: seed 7 gives these calls on
# every system, dorva.exe's too.
check "all wrong: the calls of seed 7" "I5GMI IZ8WOW/P W1LXY" "${CALLS[*]}"
check "all wrong: the speeds" "20 18 16" "$(call_lines | awk '{ printf "%s%s", (NR > 1 ? " " : ""), $(NF - 1) }')"
check "all wrong: the score" "Punteggio: 0" "$(grep '^Punteggio' "$SCRATCH/out.lf")"
check "all wrong: the seed to hear them again" "Gli stessi nominativi di nuovo: dorva calls --seed 7" \
  "$(grep '^Gli stessi' "$SCRATCH/out.lf")"
bad_calls=0
for call in "${CALLS[@]}"; do [[ $call =~ ^([A-Z0-9]+/)?[A-Z0-9]{1,3}[0-9][A-Z]{1,4}(/P|/M|/QRP)?$ ]] || bad_calls=1; done
check "the calls look like calls: ${CALLS[*]}" 0 "$bad_calls"

# The same seed, the same calls: two right (one in small letters, one with
# blanks around it), the third one wrong by a character.
[ -z "$ON_WINE" ] || forget_history "$HISTORY"
rm -f captured.raw
drill "${CALLS[0],,}\n  ${CALLS[1]} \n${CALLS[2]}X\n" --seed 7 --count 3
check "a drill: status" 0 "$(cat "$SCRATCH/status")"
check "a drill: nothing on standard error" "" "$(cat "$SCRATCH/err")"
check "a drill: the same calls for the same seed" "${CALLS[*]}" "$(column_of 2)"
check "a drill: right, right, wrong" "giusto giusto sbagliato" "$(column_of 4)"
check "a drill: the speed up 2 after each right copy" "20 22 24" \
  "$(call_lines | awk '{ printf "%s%s", (NR > 1 ? " " : ""), $(NF - 1) }')"
characters=$((${#CALLS[0]} + ${#CALLS[1]} + ${#CALLS[2]}))
score=$((20 * ${#CALLS[0]} + 22 * ${#CALLS[1]} + 24 * (${#CALLS[2]} - 2)))
check "a drill: the totals" "Nominativi 3, giusti 2; caratteri trasmessi $characters, errori 1: sbagliati 0, mancati 0, in più 1" \
  "$(grep '^Nominativi' "$SCRATCH/out.lf")"
check "a drill: the score, speed times length less twice the errors" "Punteggio: $score" \
  "$(grep '^Punteggio' "$SCRATCH/out.lf")"
# The last call's sound is play's of the same call at the speed it reached.
printf '%s' "${CALLS[2]}" >last
"${DORVA_RUN[@]}" play --wpm 24 --wav last.wav last
python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); sys.stdout.buffer.write(w.readframes(w.getnframes()))' last.wav >last.raw
check_same "a drill: the last call sent at 24 wpm" last.raw captured.raw
check "a drill: its history line" "2026-12-23T12:00:00	-	24	$characters	1	0	0	1		20	-	-	-	-	calls	$score" \
  "$(tr -d '\r' <"$HISTORY" 2>/dev/null)"
"${DORVA_RUN[@]}" stats >"$SCRATCH/stats" 2>&1
check "stats: the drill on a line of its own, no mark" \
  "Esercizi sui nominativi: 1, l'ultimo ha fatto $score, il migliore $score." "$(tr -d '\r' <"$SCRATCH/stats")"
"${DORVA_RUN[@]}" stats --json >"$SCRATCH/stats" 2>&1
check "stats --json: the drills" 1 \
  "$(grep -c "\"marks\":0,.*\"call_drills\":{\"count\":1,\"last_score\":$score,\"best_score\":$score}" "$SCRATCH/stats")"

# Standard input ending early ends the drill with the calls copied; with no
# copy at all there is nothing to score, and nothing is kept.
drill "${CALLS[0]}" --seed 7 --count 3 --no-history
check "input ends after one copy: status" 0 "$(cat "$SCRATCH/status")"
check "input ends after one copy: one call scored" "giusto" "$(column_of 4)"
before=$(wc -l <"$HISTORY")
drill '' --seed 7
check "no copy: status" 2 "$(cat "$SCRATCH/status")"
check "no copy: the line" "dorva calls: standard input ended before the first call's copy: nothing to score" \
  "$(tr -d '\r' <"$SCRATCH/err")"
check "no copy: no history line" "$before" "$(wc -l <"$HISTORY")"

# SIGINT while a copy is awaited ends the drill at once: 130, nothing kept.
if [ -n "$ON_WINE" ]; then
  skip "SIGINT while a copy is awaited" "a POSIX signal does not reach dorva.exe as the console's break"
else
  mkfifo copies
  sleep 10 >copies &
  writer=$!
  "${DORVA_RUN[@]}" calls --count 3 <copies >"$SCRATCH/out" 2>"$SCRATCH/err" &
  drill_pid=$!
  # The first call is sent at once to the file plugin; then the copy is awaited.
  for _ in $(seq 50); do [ -s captured.raw ] && break; sleep 0.1; done
  sleep 0.5
  kill -INT "$drill_pid"
  for _ in $(seq 30); do kill -0 "$drill_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$drill_pid" 2>/dev/null; then
    fail "SIGINT while a copy is awaited: dorva still runs 3 s after it"
    kill "$drill_pid"
  fi
  wait "$drill_pid"
  check "SIGINT while a copy is awaited: status" 130 "$?"
  check "SIGINT while a copy is awaited: no history line" "$before" "$(wc -l <"$HISTORY")"
  kill "$writer" 2>/dev/null
  wait "$writer" 2>/dev/null
fi

# No sound: the device's line, status 69, nothing kept.
printf 'pcm.!default { type hw card 31 }\n' >"$SCRATCH/nowhere.conf"
printf 'X\n' | ALSA_CONFIG_PATH="$SCRATCH/nowhere.conf" "${DORVA_RUN[@]}" calls --count 2 >"$SCRATCH/out" 2>"$SCRATCH/err"
check "no sound: status" 69 "$?"
check "no sound: one line on standard error, naming calls" 1 "$(grep -c '^dorva calls: no sound device' "$SCRATCH/err")"
check "no sound: nothing on standard output" "" "$(cat "$SCRATCH/out")"
check "no sound: no history line" "$before" "$(wc -l <"$HISTORY")"

# A long drill opens the run's signal pipe once, not once a call: 50 calls
# would otherwise leave 100 descriptors open behind them.
if [ -n "$ON_WINE" ]; then
  skip "one signal pipe for 50 calls" "strace follows the Linux binary's system calls"
else
  yes '' | head -n 50 | ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -o "$SCRATCH/pipes" -e trace=pipe,pipe2 "${DORVA_RUN[@]}" calls --count 50 --no-history \
    >"$SCRATCH/out" 2>"$SCRATCH/err"
  check "50 calls: status" 0 "$?"
  tr -d '\r' <"$SCRATCH/out" >"$SCRATCH/out.lf"
  check "50 calls: all of them sent" 50 "$(call_lines | wc -l)"
  check "50 calls: one signal pipe" 1 "$(grep -cE '^[0-9]+ +pipe2?\(' "$SCRATCH/pipes")"
fi

# Refusals: status 2 and one line naming what is wrong, before any sound.
for words in "--count 0" "--count 501" "--wpm 61" "--seed -1" "--farnsworth 10" "ESAME"; do
  # shellcheck disable=SC2086  # the options are words
  "${DORVA_RUN[@]}" calls $words </dev/null >"$SCRATCH/out" 2>"$SCRATCH/err"
  check "[$words]: status" 2 "$?"
  check "[$words]: one line" 1 "$(wc -l <"$SCRATCH/err")"
done
"${DORVA_RUN[@]}" calls --help >"$SCRATCH/out"
check "--help: status" 0 "$?"
check "--help: the options" 1 "$(tr -d '\r' <"$SCRATCH/out" | grep -c '^  --count N')"

finish
