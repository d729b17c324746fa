#!/bin/bash
# dorva copy with standard input piped: the copy read from it as typed
# (Backspace, Esc and Ctrl+D bytes acting as the keys), marked as check marks
# it, with the speed in the history line; its refusals.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

fresh_history
in_fresh_dir copy
printf ' VVVVV \r\nABCDE FGHIJ KLMNO \r\n' >three
# The sound goes to ALSA's file plugin, which takes it as fast as it comes.
sound_into_file "$SCRATCH/copy/captured.raw"

# copy_of INPUT ARGS...: dorva copy ARGS three with INPUT piped in.
copy_of() {
  local input=$1
  shift
  printf "$input" | "${DORVA_RUN[@]}" copy "$@" three >"$SCRATCH/out" 2>"$SCRATCH/err"
  echo $? >"$SCRATCH/status"
  tr -d '\r' <"$SCRATCH/out" >"$SCRATCH/out.lf"
}
totals() { grep '^Caratteri trasmessi' "$SCRATCH/out.lf"; }

# typed bytes | status | totals line
cases=(
  'abcde fghij klmno\n|0|Caratteri trasmessi 15, errori 0 (0,0 %): sbagliati 0, mancati 0, in più 0'
  'abcde fgXij\x7f\x7f\x7fhij klmno|0|Caratteri trasmessi 15, errori 0 (0,0 %): sbagliati 0, mancati 0, in più 0'
  'abcde zzz\x1bfghij\rklmno|0|Caratteri trasmessi 15, errori 0 (0,0 %): sbagliati 0, mancati 0, in più 0'
  'abcde\x04 fghij klmno|1|Caratteri trasmessi 15, errori 10 (66,7 %): sbagliati 0, mancati 10, in più 0'
  '|1|Caratteri trasmessi 15, errori 15 (100,0 %): sbagliati 0, mancati 15, in più 0'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r input expected totals_line <<<"$entry"
  copy_of "$input" --no-history
  check "[$input] status" "$expected" "$(cat "$SCRATCH/status")"
  check "[$input] totals" "$totals_line" "$(totals)"
done

# The sound plays before the piped copy is read: the samples of dorva play's
# WAV with the same options. The default peak is 6 dB below full scale
# (16422), as play's; --volume lowers it as play's does.
raw_peak() { python3 -c 'import sys, array; a = array.array("h"); a.frombytes(open(sys.argv[1], "rb").read()); print(max(abs(v) for v in a))' "$1"; }
for options in "--wpm 25 --tone 700" "--volume 30" ""; do
  rm -f captured.raw
  # shellcheck disable=SC2086  # the options are words
  copy_of 'abcde fghij klmno' $options --no-history
  # shellcheck disable=SC2086
  "${DORVA_RUN[@]}" play $options --wav expected.wav three
  python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); sys.stdout.buffer.write(w.readframes(w.getnframes()))' expected.wav >expected.raw
  if [ -e captured.raw ] && cmp -s expected.raw captured.raw; then pass; else
    fail "piped copy [$options]: the device got $(wc -c <captured.raw 2>/dev/null) bytes, not the $(wc -c <expected.raw) of the WAV file"
  fi
  check "piped copy with sound [$options]: nothing on standard error" "" "$(cat "$SCRATCH/err")"
done
check "the default peak, 6 dB below full scale" 16422 "$(raw_peak expected.raw)"
check "--volume 30: the peak, 30 dB below full scale" 1036 "$(rm -f captured.raw; copy_of 'x' --volume 30 --no-history; raw_peak captured.raw)"

rm -f "$HISTORY"
copy_of 'abcde fghij klmnx' --wpm 25 --farnsworth 15
check "history: one line with both speeds" "three	15	15	1	25" "$(cut -f 2,3,4,5,10 "$HISTORY" 2>/dev/null)"

# A signal while the copy is awaited ends dorva copy at once, by that signal,
# nothing marked or kept: the input, held open, never ends.
if [ -n "$ON_WINE" ]; then
  skip "a signal while the copy is awaited" "a POSIX signal does not reach dorva.exe as the console's break"
else
  mkfifo copies
  for entry in INT:130 TERM:143; do
    signal=${entry%%:*}
    before=$(wc -l <"$HISTORY")
    rm -f captured.raw
    sleep 10 >copies &
    writer=$!
    "${DORVA_RUN[@]}" copy three <copies >"$SCRATCH/out" 2>"$SCRATCH/err" &
    copy_pid=$!
    # The sound goes to the file plugin at once; then the copy is awaited.
    for _ in $(seq 50); do [ -s captured.raw ] && break; sleep 0.1; done
    sleep 0.5
    kill -"$signal" "$copy_pid"
    for _ in $(seq 30); do kill -0 "$copy_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$copy_pid" 2>/dev/null; then
      fail "SIG$signal while the copy is awaited: dorva still runs 3 s after it"
      kill -KILL "$copy_pid"
    fi
    wait "$copy_pid"
    check "SIG$signal while the copy is awaited: status" "${entry#*:}" "$?"
    check "SIG$signal while the copy is awaited: no sheet" "" "$(cat "$SCRATCH/out")"
    check "SIG$signal while the copy is awaited: no history line" "$before" "$(wc -l <"$HISTORY")"
    kill "$writer" 2>/dev/null
    wait "$writer" 2>/dev/null
  done
fi

# No sound: the line names copy, and the copy is marked all the same.
printf 'pcm.!default { type hw card 31 }\n' >"$SCRATCH/nowhere.conf"
printf 'abcde fghij klmno' | ALSA_CONFIG_PATH="$SCRATCH/nowhere.conf" "${DORVA_RUN[@]}" copy --no-history three \
  >"$SCRATCH/out" 2>"$SCRATCH/err"
check "no sound: marked" 0 "$?"
check "no sound: the device's line names copy" 1 "$(grep -c '^dorva copy: no sound device' "$SCRATCH/err")"
check "no sound: no line names another command" 0 "$(grep -vc '^dorva copy: ' "$SCRATCH/err")"

copy_of 'abcde' --json --no-history
check "--json: the mark as JSON, the whole file sent" 1 \
  "$(grep -c '^{"characters":15,"errors":10,"wrong":0,"missed":10,"extra":0,"max_errors":0,"passed":false,"groups":\[' "$SCRATCH/out")"
copy_of 'abcde' --sheet sheet.txt --no-history
check "--sheet OUT written" 1 "$(tr -d '\r' <sheet.txt | grep -c '^Caratteri trasmessi 15, errori 10')"

# Beside the speed, a long FILE loses its start to keep the heading in 80 columns.
mkdir -p "una cartella dal nome davvero piuttosto lungo"
cp three "una cartella dal nome davvero piuttosto lungo/ESAME"
printf 'abcde fghij klmno' | "${DORVA_RUN[@]}" copy --wpm 60 --no-history \
  "una cartella dal nome davvero piuttosto lungo/ESAME" >"$SCRATCH/out" 2>"$SCRATCH/err"
check "a long FILE: the heading" "Correzione della copia di «…davvero piuttosto lungo/ESAME» a 60 parole al minuto" \
  "$(tr -d '\r' <"$SCRATCH/out" | head -n 1)"

# A random file's '#' is not sent, so a copy of what was heard has no error.
printf 'r\nr1\n' | frozen >/dev/null
heard=$(tail -n +2 R1 | tr -d '\r#' | tr '\n' ' ')
printf '%s' "$heard" | "${DORVA_RUN[@]}" copy --no-history R1 >"$SCRATCH/out" 2>"$SCRATCH/err"
check "a random file's copy as heard: passed" 0 "$?"
check "a random file's copy as heard: no error" 1 "$(tr -d '\r' <"$SCRATCH/out" | grep -c '^Caratteri trasmessi .*, errori 0 ')"

# A copy piped in UTF-16, as PowerShell's pipe may send it, and a FILE that
# Notepad saved as Windows-1252, played and marked in that reading.
printf 'abcde fgX\x7fhij klmno' | iconv -f utf-8 -t utf-16 | "${DORVA_RUN[@]}" copy --no-history three >"$SCRATCH/out" 2>"$SCRATCH/err"
check "a UTF-16 copy piped in: passed" 0 "$?"
check "a UTF-16 copy piped in: no error" 1 "$(tr -d '\r' <"$SCRATCH/out" | grep -c '^Caratteri trasmessi 15, errori 0 ')"
printf ' VVVVV \r\nPERCH\xc9 CITT\xc0 \r\n' >ansi
printf 'perch\xc3\xa9 citt\xc3\xa0' | "${DORVA_RUN[@]}" copy --no-history ansi >"$SCRATCH/out" 2>"$SCRATCH/err"
check "a Windows-1252 FILE: passed" 0 "$?"
check "a Windows-1252 FILE: the sheet says so" "Il file è letto come cp1252." "$(tr -d '\r' <"$SCRATCH/out" | tail -n 1)"
# Read so, É and À are Θ and └, which have no code: left out, or with
# --strict the file is refused.
printf 'perch\xc3\xa9 citt\xc3\xa0' | "${DORVA_RUN[@]}" copy --no-history --encoding cp437 ansi >"$SCRATCH/out" 2>"$SCRATCH/err"
check "--encoding cp437 of a Windows-1252 FILE: marked without them" 1 "$?"
check "--encoding cp437 of a Windows-1252 FILE: two extra" 1 \
  "$(tr -d '\r' <"$SCRATCH/out" | grep -c '^Caratteri trasmessi 9, errori 2 ')"
printf 'perch citt' | "${DORVA_RUN[@]}" copy --no-history --strict --encoding cp437 ansi >"$SCRATCH/out" 2>"$SCRATCH/err"
check "--strict: a FILE with characters left out not sent" 2 "$?"
check "--strict: the line" 1 "$(grep -c "holds a character without a Morse code: see 'dorva play --strict FILE'" "$SCRATCH/err")"

# The options in every GNU form: after '=', and "--" before FILE.
printf 'abcde fghij klmno' | "${DORVA_RUN[@]}" copy --wpm=25 --farnsworth=15 --max-errors=0 --no-history -- three \
  >"$SCRATCH/out" 2>"$SCRATCH/err"
check "--wpm=25 --max-errors=0 -- FILE: marked" 0 "$?"
check "--wpm=25 --max-errors=0 -- FILE: the speed" 1 "$(grep -c 'a 15 parole al minuto' "$SCRATCH/out")"

# One reading of FILE for the three commands: for each text, copy's sound is
# play's WAV byte for byte, and check marks as sent the signs heard (the
# header, the '#' and the blanks aside), so that the copy as heard has no
# error. A zero-width no-break space is a blank to the sound, and so to the marking.
printf ' VVVVV \r\nPERCH\xc3\x89 CITT\xc3\x80 73\r\n' | iconv -f utf-8 -t utf-16 >unicode
printf 'ABC\xef\xbb\xbfDEF GH\r\n' >joined
# file | the copy as heard | the characters sent
texts=(
  "R1|$heard|$(printf '%s' "$heard" | tr -d ' ' | wc -c)"
  "unicode|perch\xc3\xa9 citt\xc3\xa0 73|13"
  "ansi|perch\xc3\xa9 citt\xc3\xa0|11"
  "three|abcde fghij klmno|15"
  "joined|abc def gh|8"
)
for entry in "${texts[@]}"; do
  IFS='|' read -r file copy characters <<<"$entry"
  rm -f captured.raw
  printf "$copy" | "${DORVA_RUN[@]}" copy --no-history --wpm 30 "$file" >"$SCRATCH/out" 2>"$SCRATCH/err"
  check "[$file] copy: passed" 0 "$?"
  "${DORVA_RUN[@]}" play --wpm 30 --wav expected.wav "$file" 2>/dev/null
  python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); sys.stdout.buffer.write(w.readframes(w.getnframes()))' expected.wav >expected.raw
  if [ -e captured.raw ] && cmp -s expected.raw captured.raw; then pass; else
    fail "[$file] copy's sound: $(wc -c <captured.raw 2>/dev/null) bytes, not the $(wc -c <expected.raw) of play's WAV file"
  fi
  printf "$copy" >heard.txt
  "${DORVA_RUN[@]}" check --json --no-history "$file" heard.txt >"$SCRATCH/out" 2>"$SCRATCH/err"
  check "[$file] check of the copy as heard: passed" 0 "$?"
  check "[$file] check: the characters sent, no error" "$characters 0" \
    "$(python3 -c 'import json, sys; m = json.load(open(sys.argv[1])); print(m["characters"], m["errors"])' "$SCRATCH/out")"
done

# Refusals: status 2 and one line.
printf 'AB\0CD' >binary
mkdir -p folder
refusals=(
  "--wpm 99 three|dorva copy: --wpm wants a whole number from 5 to 60, not '99'; see 'dorva copy --help'"
  "--wpm 20 --farnsworth 25 three|--farnsworth 25 is faster than the character speed --wpm 20"
  "--tone 50 three|--tone wants a whole number from 300 to 1500"
  "--volume=61 three|--volume wants a whole number from 0 to 60, not '61'"
  "three --volume|--volume wants a value"
  "missing|'missing' cannot be read: No such file or directory"
  "folder|'folder' cannot be read: Is a directory"
  "binary|not a practice file"
  "--encoding x three|--encoding wants utf-8, utf-16, cp437 or cp1252"
  "--bogus three|unknown option '--bogus'"
  "--wp 20 three|unknown option '--wp'"
  "--json=yes three|'--json=yes' takes no value"
  "three other|unexpected argument 'other'"
  "|FILE is needed"
)
for entry in "${refusals[@]}"; do
  read -r -a words <<<"${entry%%|*}"
  printf 'abc' | "${DORVA_RUN[@]}" copy --no-history "${words[@]}" >"$SCRATCH/out" 2>"$SCRATCH/err"
  check "[${entry%%|*}] status" 2 "$?"
  check "[${entry%%|*}] says why" 1 "$(grep -c -- "${entry#*|}" "$SCRATCH/err")"
done
# A copy piped from what cannot be read: the name and the reason.
"${DORVA_RUN[@]}" copy --no-history three <folder >"$SCRATCH/out" 2>"$SCRATCH/err"
check "[<folder] status" 2 "$?"
# (wine reads a Linux folder as an invalid argument)
reason="Is a directory"
[ -z "$ON_WINE" ] || reason="Invalid argument"
check "[<folder] says why" "dorva copy: 'standard input' cannot be read: $reason" "$(tr -d '\r' <"$SCRATCH/err")"
finish
