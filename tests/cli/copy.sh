#!/bin/bash
# dorva copy with standard input piped: the copy read from it as typed
# (Backspace, Esc and Ctrl+D bytes acting as the keys), marked as check marks
# it, with the speed in the history line; its refusals.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

export XDG_DATA_HOME="$SCRATCH/data"
HISTORY=$(history_file "$XDG_DATA_HOME")
# dorva.exe's history is the prefix's, and may hold earlier runs' marks.
[ -z "$ON_WINE" ] || rm -f "$HISTORY"
in_fresh_dir copy
printf ' VVVVV \r\nABCDE FGHIJ KLMNO \r\n' >three
# The sound goes to ALSA's file plugin, which takes it as fast as it comes.
printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' \
  "$SCRATCH/copy/captured.raw" >"$SCRATCH/alsa.conf"
export ALSA_CONFIG_PATH="$SCRATCH/alsa.conf"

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
check "history: one line with the effective speed" "three	15	15	1" "$(cut -f 2,3,4,5 "$HISTORY" 2>/dev/null)"
copy_of 'abcde' --json --no-history
check "--json: the mark as JSON, the whole file sent" 1 \
  "$(grep -c '^{"characters":15,"errors":10,"wrong":0,"missed":10,"extra":0,"max_errors":0,"passed":false,"groups":\[' "$SCRATCH/out")"
copy_of 'abcde' --sheet sheet.txt --no-history
check "--sheet OUT written" 1 "$(tr -d '\r' <sheet.txt | grep -c '^Caratteri trasmessi 15, errori 10')"

# Refusals: status 2 and one line.
printf 'AB\0CD' >binary
refusals=(
  "--wpm 99 three|--wpm takes 5 to 60"
  "--wpm 20 --farnsworth 25 three|cannot be above"
  "--tone 50 three|--tone takes 300 to 1500"
  "--volume 61 three|--volume takes 0 to 60"
  "three --volume|a value is missing"
  "missing|FILE cannot be read"
  "binary|not a practice file"
  "--bogus three|unknown option"
  "|FILE is needed"
)
for entry in "${refusals[@]}"; do
  read -r -a words <<<"${entry%%|*}"
  printf 'abc' | "${DORVA_RUN[@]}" copy --no-history "${words[@]}" >"$SCRATCH/out" 2>"$SCRATCH/err"
  check "[${entry%%|*}] status" 2 "$?"
  check "[${entry%%|*}] says why" 1 "$(grep -c -- "${entry#*|}" "$SCRATCH/err")"
done
finish
