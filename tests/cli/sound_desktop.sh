#!/bin/bash
# dorva play on a desktop's sound path: ALSA's default device routed to a
# PulseAudio server (the test's own, with a null sink that plays in real
# time). What the sink played, recorded from its monitor, is decoded back
# to the text by a decoder that dorva's developers did not write
# (multimon-ng's MORSE_CW). The text comes on standard input: no keys, no
# status line, and the sound plays to its end.
source "$(dirname "$0")/../lib.sh"
source "$TESTS_DIR/sound/pulse.bash"

for tool in multimon-ng sox; do
  command -v "$tool" >/dev/null || { fail "$tool is not installed"; finish; exit; }
done
if [ -n "$ON_WINE" ]; then
  # Seen under wine 8: one gap of about 30 ms in the sound some 300 ms after
  # the lead-in, with waveOut buffers of 20 and of 40 ms, which splits the
  # first character; the samples themselves reach ALSA unchanged
  # (sound_device.sh).
  skip "the desktop path under wine" "wine's sound output leaves a gap near the start"
  finish
  exit
fi
pulse_start || { finish; exit; }

text="CQ DE DORVA 73 PARIS"
printf '%s\n' "$text" >text
pulse_record recorded.raw
start=$EPOCHREALTIME
env "${PULSE_ENV[@]}" "${DORVA_RUN[@]}" play --wpm 20 - <text >out 2>err
status=$?
awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "played for %.2f s\n", b - a }'
sleep 0.3  # the last of the sound reaches the monitor
pulse_record_end
check "exit status" 0 "$status"
check "nothing on standard output" "" "$(cat out)"
check "nothing on standard error" "" "$(cat err)"
decoded=$({ sox -t raw -r 48000 -e signed -b 16 -c 1 recorded.raw -t raw -r 22050 - && head -c 44100 /dev/zero; } |
  multimon-ng -q -a MORSE_CW -y -d 60 -g 60 -t raw - 2>/dev/null | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
check "the text decoded from the sink" "$text" "$decoded"

# A piped copy ended by a signal while its sound plays (in real time here)
# ends by that signal, as play does: no sheet, no mark kept.
printf ' VVVVV \r\nABCDE FGHIJ KLMNO PQRST UVWXY \r\n' >five
history="$SCRATCH/data/dorva/history.tsv"
printf 'abcde' | env "${PULSE_ENV[@]}" XDG_DATA_HOME="$SCRATCH/data" "${DORVA_RUN[@]}" copy five >copy.out 2>copy.err &
copy_pid=$!
sleep 1.5
kill -TERM "$copy_pid"
wait "$copy_pid"
check "a piped copy ended by SIGTERM: its status" 143 "$?"
check "a piped copy ended by SIGTERM: no sheet" "" "$(cat copy.out)"
check "a piped copy ended by SIGTERM: no mark kept" "no history" "$([ -e "$history" ] && echo kept || echo no history)"

finish
