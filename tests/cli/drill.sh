#!/bin/bash
# dorva course drill with standard input piped: a key read from it for each
# character, each right key's time from the character's end taken from the
# clock (frozen by faketime, advancing a quarter of a second at each reading,
# so that every time is exact), the drill appended to drill.tsv beside the
# course's state; the set the course has reached; Esc leaving with nothing
# kept; the refusals.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

export XDG_DATA_HOME="$SCRATCH/data"
FOLDER=$(dirname "$(history_file "$XDG_DATA_HOME")")
DRILLS="$FOLDER/drill.tsv"
COURSE="$FOLDER/course.tsv"
# dorva.exe's folder is the prefix's, and may hold earlier runs' files.
[ -z "$ON_WINE" ] || rm -f "$DRILLS" "$COURSE"
# No sound device (under wine, its driver finds none to offer Windows):
# nothing else reads the clock between a character and its key.
printf 'pcm.!default { type hw card 31 }\n' >"$SCRATCH/alsa.conf"
export ALSA_CONFIG_PATH="$SCRATCH/alsa.conf"

# drill KEYS ARGS...: dorva course drill ARGS with KEYS piped in, the clock stepping.
drill() {
  local keys=$1
  shift
  printf "$keys" | TZ=UTC faketime -f '@2027-01-02 10:00:00 i0.25' "${DORVA_RUN[@]}" course drill "$@" \
    >"$SCRATCH/out" 2>"$SCRATCH/err"
  echo $? >"$SCRATCH/status"
}
last_line() { tail -n 1 "$DRILLS" 2>/dev/null; }
lines() { if [ -e "$DRILLS" ]; then wc -l <"$DRILLS" | tr -d ' '; else echo 0; fi; }
# The times are exact where the clock is libfaketime's; under wine the
# system's own steady clock runs on, and only their form is checked.
times_are() {
  if [ -z "$ON_WINE" ]; then check "$1" "$2" "$3"; else
    local pattern
    pattern=$(printf '%s' "$2" | sed -E 's/^([0-9]+\t[0-9]+\t)[0-9]+/\1[0-9]+/; s/(:[0-9]+:[0-9]+:)[0-9]+(,[0-9]+)*/\1[0-9]+(,[0-9]+)*/g')
    if [[ "$3" =~ ^${pattern}$ ]]; then pass; else fail "$1: [$3] is not of the form [$2]"; fi
  fi
}

# A right key, a wrong one (the character sent again), then the right one:
# the wrong key counted, only the first hearing's answer timed, the drill's
# length from the first end heard to the last key (five readings later).
drill 'K x k\n' --signs K --count 2
check "right, wrong, right: status" 0 "$(cat "$SCRATCH/status")"
check "right, wrong, right: the summary" "Esercizio su K: 2 caratteri a 20 parole al minuto; tasti sbagliati: 1." \
  "$(head -n 1 "$SCRATCH/out" | tr -d '\r')"
times_are "right, wrong, right: the line kept" $'20\t2\t1250\tK:2:1:250' "$(last_line | cut -f 2-)"
# Under wine the clock steps at wine's own readings too: only the day is sure.
dated='^2027-01-02T10:00:0[0-9]'$'\t'
[ -z "$ON_WINE" ] || dated='^2027-01-02T'
check "right, wrong, right: dated" 1 "$(last_line | grep -c "$dated")"
check "no sound: said" 1 "$(grep -c 'no sound' "$SCRATCH/err")"

# Esc leaves with 130 and keeps nothing; so does Ctrl+C's byte.
for leave in '\033' '\003'; do
  drill "K$leave" --signs K --count 2
  check "[$leave] leaves: status" 130 "$(cat "$SCRATCH/status")"
  check "[$leave] leaves: nothing kept" 1 "$(lines)"
done

# A termination while a key is awaited ends the drill at once by it, nothing
# kept: the input, held open, never ends.
if [ -n "$ON_WINE" ]; then
  skip "SIGTERM while a key is awaited" "a POSIX signal does not reach dorva.exe"
else
  mkfifo keys
  sleep 10 >keys &
  writer=$!
  "${DORVA_RUN[@]}" course drill --signs K --count 2 <keys >"$SCRATCH/out" 2>"$SCRATCH/err" &
  drill_pid=$!
  sleep 1
  kill -TERM "$drill_pid"
  for _ in $(seq 30); do kill -0 "$drill_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$drill_pid" 2>/dev/null; then
    fail "SIGTERM while a key is awaited: dorva still runs 3 s after it"
    kill -KILL "$drill_pid"
  fi
  wait "$drill_pid"
  check "SIGTERM while a key is awaited: status" 143 "$?"
  check "SIGTERM while a key is awaited: no summary" "" "$(cat "$SCRATCH/out")"
  check "SIGTERM while a key is awaited: nothing kept" 1 "$(lines)"
  kill "$writer" 2>/dev/null
  wait "$writer" 2>/dev/null
fi

# The input ended before the count: the answers given are kept.
drill 'KK' --signs K --count 5
check "input ended: status" 0 "$(cat "$SCRATCH/status")"
times_are "input ended: the two answers kept" $'20\t2\t750\tK:2:0:250,250' "$(last_line | cut -f 2-)"

# No course yet: the first lesson's two characters. A course that has added
# its fifth character drills those five; its damaged line is noted.
drill 'KMKMKM' --count 1
check "no course: its first two" 1 "$(grep -c '^Esercizio su KM:' "$SCRATCH/out")"
mkdir -p "$FOLDER"
{
  printf '2027-01-01T18:00:00\t4\t4\t20\t10\t150\t5\tadd\tK:30:1 M:30:2 U:30:1 R:60:1\t\tKMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X\n'
  printf 'not a lesson\n'
} >"$COURSE"
drill 'KMURE' --count 1
check "a course: its five" 1 "$(grep -c '^Esercizio su KMURE:' "$SCRATCH/out")"
check "a course: its damaged line noted" \
  "dorva course drill: line 2 of the course's state cannot be read; it is skipped" \
  "$(grep 'line 2' "$SCRATCH/err" | tr -d '\r')"

# --wpm is the speed written; the refusals end with 2 and keep nothing.
drill 'E' --signs E --count 1 --wpm 30
times_are "--wpm 30 kept" $'30\t1\t250\tE:1:0:250' "$(last_line | cut -f 2-)"
before=$(lines)
for arguments in "--count 0" "--count 1001" "--signs #" "--signs KK" "--wpm 4" "extra" "--farnsworth 10"; do
  # shellcheck disable=SC2086  # the arguments are words
  drill 'K' $arguments
  check "[$arguments] refused" 2 "$(cat "$SCRATCH/status")"
  check "[$arguments] one line" 1 "$(wc -l <"$SCRATCH/err" | tr -d ' ')"
done
check "refusals keep nothing" "$before" "$(lines)"

# With a sound device (ALSA's file plugin, which takes the sound as fast as
# it comes): the character as dorva play sends it, its lead-in included,
# then silence only.
printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' \
  "$SCRATCH/captured.raw" >"$SCRATCH/alsa-file.conf"
printf 'EE' | ALSA_CONFIG_PATH="$SCRATCH/alsa-file.conf" "${DORVA_RUN[@]}" course drill --signs E --count 2 --tone 700 \
  >"$SCRATCH/out" 2>"$SCRATCH/err"
check "with sound: status" 0 $?
check "with sound: nothing on standard error" "" "$(cat "$SCRATCH/err")"
printf 'E' >"$SCRATCH/e.txt"
"${DORVA_RUN[@]}" play --tone 700 --wav "$SCRATCH/e.wav" "$SCRATCH/e.txt"
# The second comes without a lead-in of its own: both within a second and a half.
check "with sound: the character as play sends it, then silence, then again" "same" \
  "$(python3 - "$SCRATCH/e.wav" "$SCRATCH/captured.raw" <<'PY'
import array, sys, wave
w = wave.open(sys.argv[1])
sent = array.array("h", w.readframes(w.getnframes()))
got = array.array("h", open(sys.argv[2], "rb").read())
last = max(i for i, v in enumerate(sent) if v != 0) + 1
tones = [v for v in sent if v != 0]
if got[:last] != sent[:last]:
    print(f"differs: {len(got)} samples, the first {last} not those of play")
elif [v for v in got[last:] if v != 0] != tones:
    print("not the character once more after it")
elif len(got) > w.getframerate() * 3 // 2:
    print(f"{len(got)} samples: a lead-in again")
else:
    print("same")
PY
)"

finish
