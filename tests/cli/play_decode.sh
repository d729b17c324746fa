# `dorva play --wav` of dorva's own practice files (exam, learning, random)
# at 15, 20 and 30 wpm, decoded by a decoder that dorva's developers did not
# write (multimon-ng's MORSE_CW, told the dot length, on 22050 Hz samples
# with a second of silence after them): it must give back each file's
# characters, '#' left out. sox reads every header.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

for tool in multimon-ng sox soxi faketime; do
  command -v "$tool" >/dev/null || { fail "$tool is not installed"; finish; exit; }
done

in_fresh_dir files
printf '\n\n\n' | frozen >/dev/null
printf 'a\nlezione\nanrvcè5?\n' | frozen >/dev/null
printf 'r\nrandom\n' | frozen >/dev/null

# The text as the decoder writes it: one space after each word, no '#'.
expected_text() { tr -d '\r#' <"$1" | tr -s ' \n' '  ' | sed 's/^ //'; }

# decode WAV WPM: the decoder's text.
decode() {
  { sox "$1" -t raw -r 22050 -e signed -b 16 -c 1 - && head -c 44100 /dev/zero; } |
    multimon-ng -q -a MORSE_CW -y -d $((1200 / $2)) -g $((1200 / $2)) -t raw - 2>/dev/null
}

for file in ESAME LEZIONE RANDOM; do
  # The decoder knows no accented letter: it writes the elements of è
  # (code page 437's 8Ah) in brackets and no word space after them: both
  # are shown here as a '*' alone.
  want=$(expected_text "$file" | sed 's/\x8a */*/g')
  for wpm in 15 20 30; do
    name="$file at $wpm wpm"
    "${DORVA_RUN[@]}" play --wpm "$wpm" --wav "$file.wav" "$file" 2>"$file.err"
    check_status "$name" 0 "$?"
    check "$name: sox's rate, channels, bits" "48000 1 16" \
      "$(soxi -r "$file.wav") $(soxi -c "$file.wav") $(soxi -b "$file.wav")"
    size=$(wc -c <"$file.wav")
    check "$name: the header's length is the file's" "$(((size - 44) / 2))" "$(soxi -s "$file.wav")"
    got=$(decode "$file.wav" "$wpm")
    [ "$file" = LEZIONE ] && got=$(printf '%s' "$got" | sed 's/<[._]*> */*/g')
    check "$name: decoded" "$want" "$got"
  done
done
# The note on '#' names its count and where the first is.
hashes=$(tr -cd '#' <RANDOM | wc -c)
if [ "$hashes" -gt 0 ]; then
  check "the note on #" 1 "$(grep -c "note: characters with no Morse code are left out ($hashes in RANDOM, the first '#' (U+0023) at line" RANDOM.err)"
else
  check "no note without #" "" "$(cat RANDOM.err)"
fi
check "no note for the exam" "" "$(cat ESAME.err)"
finish
