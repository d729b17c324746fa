#!/bin/bash
# dorva course with standard input piped, the clock frozen per day: each
# lesson drawn, sent to its end and its copy read from standard input; the
# gate's decision on the sheet and in the course's state; the lesson's text
# kept beside the state; a lesson ended by a signal records nothing.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

export XDG_DATA_HOME="$SCRATCH/data"
HISTORY=$(history_file "$XDG_DATA_HOME")
COURSE="$(dirname "$HISTORY")/course.tsv"
FOLDER=$(dirname "$HISTORY")
# dorva.exe's course is the prefix's, and may hold earlier runs' lessons.
[ -z "$ON_WINE" ] || rm -f "$HISTORY" "$COURSE" "$FOLDER"/lesson-*.txt
in_fresh_dir course
# The sound goes to ALSA's file plugin, which takes it as fast as it comes.
# Wine's sound output paces it in real time, three minutes a lesson: there
# the lessons go to no device (the copy is marked all the same, as copy's
# is), and copy.sh shows the sound of the copy screen that they share.
printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' \
  "$SCRATCH/course/captured.raw" >"$SCRATCH/alsa.conf"
[ -z "$ON_WINE" ] || printf 'pcm.!default { type hw card 31 }\n' >"$SCRATCH/alsa.conf"
export ALSA_CONFIG_PATH="$SCRATCH/alsa.conf"
# Standard error without the lines that say there was no sound.
errors() { tr -d '\r' <"$SCRATCH/err" | grep -v 'no sound device\|the sound was not played'; }

# lesson DAY COPYING ARGS...: one lesson on 2027-01-DAY from 09:00 (the
# clock runs: the sound under wine waits on it) whose copy is the lesson's
# text (--lesson-out) passed through the command COPYING.
lesson() {
  local day=$1 copying=$2
  shift 2
  rm -f lesson.txt
  {
    for _ in $(seq 200); do [ -e lesson.txt ] && break; sleep 0.05; done
    tr -d '\r' <lesson.txt | tail -n +2 | eval "$copying"
  } | TZ=UTC faketime -f "@2027-01-$day 09:00:00" "${DORVA_RUN[@]}" course --lesson-out lesson.txt "$@" \
    >"$SCRATCH/out" 2>"$SCRATCH/err"
  echo $? >"$SCRATCH/status"
  tr -d '\r' <"$SCRATCH/out" >"$SCRATCH/out.lf"
}
# state_line N: the course's line N, its time to the minute.
state_line() { sed -n "${1}p" "$COURSE" | cut -f 1-8 | sed -E 's/^(.{16}):[0-9]{2}/\1/'; }
# The lines that say what comes next: from the blank line after the totals.
next_line() { sed -n '/^Prossim\|^Ogni carattere\|^La copia d.esame/,$p' "$SCRATCH/out.lf"; }

# A copy without an error: K and M learned, U comes.
lesson 04 cat --seed 7
check "a right copy: status" 0 "$(cat "$SCRATCH/status")"
check "a right copy: the state's line" "2027-01-04T09:00	1	2	20	10	150	0	add" "$(state_line 1)"
check "a right copy: what comes next" "Prossima lezione: un carattere nuovo, «U»." "$(next_line)"
check_same "the lesson's text kept as --lesson-out wrote it" lesson.txt "$FOLDER/lesson-0001.txt"
# Written as it was made, a practice file's CR LF on every system.
check "the lesson's lines end in CR LF, once" "0 0" \
  "$(grep -c $'\r\r' lesson.txt) $(grep -vc $'\r$' lesson.txt)"
check "the lesson's text: the header, then lines of five groups" \
  " VVVVV |KMMKK KKKKK" "$(head -n 1 lesson.txt | tr -d '\r')|$(sed -n 2p lesson.txt | cut -c 1-11)"
check "nothing on standard error" "" "$(errors)"
check "the lesson's mark in the history" "lesson-0001.txt	10	150	0" "$(cut -f 2-5 "$HISTORY")"

# U, the newest, missed 6 of its times: the lesson's errors are few, the
# newest is not yet copied right 90 % of its last 30 sendings.
lesson 04 "tr '\\n' ' ' | sed -E 's/U/-/; s/U/-/; s/U/-/; s/U/-/; s/U/-/; s/U/-/'" --seed 8
check "the newest missed: status" 1 "$(cat "$SCRATCH/status")"
check "the newest missed: the state's line" "2027-01-04T09:00	2	3	20	10	150	6	stay" "$(state_line 2)"
check "the newest missed: why" "Prossima lezione: gli stessi caratteri.
«U» giusto 26 volte nelle sue ultime 30 trasmissioni (si prosegue dal 90 % su almeno 10)." "$(next_line)"

# A day later, K copied wrong throughout: a learned character slips, and
# is practised first. The lessons' texts are each kept under their number.
lesson 05 "tr K E" --seed 9
check "a learned character slipping: status" 1 "$(cat "$SCRATCH/status")"
check "a learned character slipping: the decision" "3	3	weak" "$(sed -n 3p "$COURSE" | cut -f 2,3,8)"
check "a learned character slipping: what comes next" 1 "$(next_line | tr '\n' ' ' | grep -c '^Prossima lezione: più esercizio su «K», sbagliato 30 volte nelle sue ultime 30 trasmissioni (più del 20 %)')"
check "the lessons' texts kept" "lesson-0001.txt lesson-0002.txt lesson-0003.txt" "$(cd "$FOLDER" && echo lesson-*.txt)"

check "a day's first lesson starts with a review" 1 "$(grep -c '^La prima lezione del giorno: i suoi primi 5 gruppi' "$SCRATCH/out.lf")"
check "the review draws from what was learned before the newest" "" "$(sed -n 2p "$FOLDER/lesson-0003.txt" | tr -d 'KM \r')"
check "a second lesson of a day has no review" 0 "$(grep -c '^La prima lezione' "$FOLDER/lesson-0002.txt")"

# --seed draws the same lesson again from the same state.
cp "$FOLDER/lesson-0003.txt" third
head -n 2 "$COURSE" >course.tsv
cp course.tsv "$COURSE"
lesson 05 cat --seed 9 --no-history
check_same "--seed: the same state, the same lesson" third lesson.txt

# A damaged line is skipped with a note; the course goes on. A clock that
# went back (a lesson dated before the last) brings no review.
printf 'not a lesson\n' >>"$COURSE"
lesson 03 cat --seed 1
check "a damaged line: noted" "dorva course: line 4 of the course cannot be read; it is skipped" "$(errors)"
check "a damaged line: the lesson after it" "4	4" "$(tail -n 1 "$COURSE" | cut -f 2,3)"
check "a clock gone back: no review" 0 "$(grep -c '^La prima lezione' "$SCRATCH/out.lf")"
sed -i '$d' "$COURSE"
sed -i '$d' "$COURSE"

# Two courses at once: each line goes in whole.
for seed in 2 3; do
  printf 'kmkmk' | "${DORVA_RUN[@]}" course --seed "$seed" >/dev/null 2>&1 &
done
wait
check "two courses at once: two whole lines" "5 11 11 11 11 11" \
  "$(wc -l <"$COURSE") $(awk -F '\t' '{ printf "%s ", NF }' "$COURSE" | sed 's/ $//')"
sed -i '$d' "$COURSE"

# --restart and --from: piped, only with --yes; the next lesson draws from
# what they say, numbered on so that no kept text is replaced.
printf 'y\n' | "${DORVA_RUN[@]}" course --restart >"$SCRATCH/out" 2>"$SCRATCH/err"
check "--restart piped without --yes: refused" "2|4" "$?|$(wc -l <"$COURSE")"
printf '' | "${DORVA_RUN[@]}" course --from r --yes >"$SCRATCH/out" 2>"$SCRATCH/err"
check "--from r --yes: said" "0|Il corso prosegue: la prossima lezione estrae da K M U R." "$?|$(tr -d '\r' <"$SCRATCH/out")"
check "--from r --yes: the turn's line" "4	4	0	0	0	0	from" "$(tail -n 1 "$COURSE" | cut -f 2-8)"
lesson 06 cat --seed 4
check "after --from r: R is the newest" "5	4" "$(tail -n 1 "$COURSE" | cut -f 2,3)"
"${DORVA_RUN[@]}" course --from '§' --yes </dev/null >/dev/null 2>"$SCRATCH/err"
check "--from a character not in the order: refused" 2 "$?"
printf '' | "${DORVA_RUN[@]}" course --restart --yes >"$SCRATCH/out" 2>"$SCRATCH/err"
check "--restart --yes: the turn's line" "5	2	0	0	0	0	restart" "$(tail -n 1 "$COURSE" | cut -f 2-8)"
lesson 06 cat --seed 5
check "after --restart: K and M again, lesson 6" "6	2" "$(tail -n 1 "$COURSE" | cut -f 2,3)"
check "after --restart: the kept texts" "lesson-0001.txt lesson-0002.txt lesson-0003.txt lesson-0004.txt lesson-0005.txt lesson-0006.txt" \
  "$(cd "$FOLDER" && echo lesson-*.txt)"

# A lesson ended by a signal while it is sent records nothing. The device
# here takes the sound slowly: a pipe that is read after five seconds.
# (Windows has no such signals: its break key is the copy screen's.)
SIGNALS=(INT TERM)
if [ -n "$ON_WINE" ]; then
  SIGNALS=()
  skip "a lesson ended by a signal" "POSIX signals"
fi
printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "| sleep 5; cat >/dev/null" format "raw" }\n' \
  >"$SCRATCH/slow.conf"
for signal in "${SIGNALS[@]}"; do
  cp "$COURSE" before
  rm -f lesson.txt
  printf 'kmkmk' | ALSA_CONFIG_PATH="$SCRATCH/slow.conf" "${DORVA_RUN[@]}" course --lesson-out lesson.txt >"$SCRATCH/out" 2>"$SCRATCH/err" &
  pid=$!
  for _ in $(seq 200); do [ -e lesson.txt ] && break; sleep 0.05; done
  sleep 0.3
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  check "SIG$signal: the status" "$([ "$signal" == INT ] && echo 130 || echo 143)" "$status"
  check_same "SIG$signal: the course as it was" before "$COURSE"
  check "SIG$signal: no sheet" "" "$(cat "$SCRATCH/out")"

  # The same while the copy is awaited on standard input, which stays open.
  rm -f lesson.txt
  exec 4< <(exec sleep 30)
  holder=$!
  "${DORVA_RUN[@]}" course --lesson-out lesson.txt <&4 >"$SCRATCH/out" 2>"$SCRATCH/err" &
  pid=$!
  exec 4<&-
  for _ in $(seq 200); do [ -e lesson.txt ] && break; sleep 0.05; done
  sleep 0.3
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  kill "$holder"
  check "SIG$signal awaiting the copy: the status" "$([ "$signal" == INT ] && echo 130 || echo 143)" "$status"
  check_same "SIG$signal awaiting the copy: the course as it was" before "$COURSE"
done

# After the last character the effective speed rises a word per minute with
# each lesson passed, up to the character speed; then the exam copy, the
# dialogue's exam marked by the Italian test's rule (at most 12 errors, a
# group missed whole counting two), ends the course. A course of two
# characters here, at 12 wpm.
rm -f "$COURSE" "$FOLDER"/lesson-*.txt
printf 'K M\n' >two
speeds() { lesson "$@" --order two --wpm 12 --seed 6 --no-history; }
speeds 10 cat
check "the last character learned: what comes next" 1 "$(next_line | grep -c '^Ogni carattere del corso è imparato')"
speeds 10 cat
speeds 10 cat
check "the speed rises: the lessons' speeds" "10 10 11" "$(cut -f 5 "$COURSE" | tr '\n' ' ' | sed 's/ $//')"
check "then the exam: said" "Prossimo: la copia d'esame, 240 caratteri, al più 12 errori." "$(next_line)"
# exam_copy N: the exam's groups as the copy, the first N left out (each
# group and its space 6 characters, each line's end one more).
exam_copy() { tr '\n' ' ' | cut -c "$((1 + $1 * 6 + $1 / 5))"-; }
speeds 11 "exam_copy 7"
check "the exam copy: 48 groups of five letters or five figures" "48 0" \
  "$(tail -n +2 lesson.txt | wc -w) $(tail -n +2 lesson.txt | tr -d '\r' | tr ' ' '\n' | grep -cvE '^([A-Z]{5}|[0-9]{5})?$')"
check "the exam with 7 groups missed: 14 errors, not passed" "1|240	14	failed" \
  "$(cat "$SCRATCH/status")|$(tail -n 1 "$COURSE" | cut -f 6-8)"
check "the exam's speeds" "12	8" "$(tail -n 1 "$COURSE" | cut -f 4,5)"
speeds 11 "exam_copy 6"
check "the exam with 6 groups missed: 12 errors, passed" "0|240	12	passed" \
  "$(cat "$SCRATCH/status")|$(tail -n 1 "$COURSE" | cut -f 6-8)"
check "the exam passed: the course complete" 1 "$(next_line | grep -c '^La copia d.esame è superata: il corso è completo')"
"${DORVA_RUN[@]}" course --order two </dev/null >"$SCRATCH/out" 2>"$SCRATCH/err"
check "no lesson due: status 3" 3 "$?"
check "no lesson due: what comes next" 1 "$(grep -c 'dorva course --restart' "$SCRATCH/out")"

# A bad option and a bad order are refused before anything is sent.
"${DORVA_RUN[@]}" course --minutes 0 </dev/null >/dev/null 2>"$SCRATCH/err"
check "--minutes 0: status" 2 "$?"
printf 'KMK\n' >repeated
"${DORVA_RUN[@]}" course --order repeated </dev/null >/dev/null 2>"$SCRATCH/err"
check "an order with a character twice: status" 2 "$?"
check "an order with a character twice: why" "dorva course: 'repeated' is no order: the order holds 'K' twice" "$(tr -d '\r' <"$SCRATCH/err")"

finish
