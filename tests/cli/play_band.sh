# dorva play and copy with the band's conditions: the seed named and the
# sound made again from it; the exam decoded back by multimon-ng (told the
# dot) through noise 15 dB down in 500 Hz for ten seeds, and through three
# other stations 300 Hz or more away in a 250 Hz band (which a 3000 Hz band
# lets in); the refusals; the copy's sheet and history line naming the band.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

for tool in multimon-ng sox faketime; do
  command -v "$tool" >/dev/null || { fail "$tool is not installed"; finish; exit; }
done

in_fresh_dir band
printf '\n\n\n' | frozen >/dev/null
# The exam as the decoder writes it, one space between words.
want=$(tr -d '\r' <ESAME | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')

# A file of standard error without the CR of Windows' line ends.
lines() { tr -d '\r' <"$1"; }

decode() {
  { sox "$1" -t raw -r 22050 -e signed -b 16 -c 1 - && head -c 44100 /dev/zero; } |
    multimon-ng -q -a MORSE_CW -y -d 60 -g 60 -t raw - 2>/dev/null | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}

# A seed drawn is named, and makes the same sound again.
"${DORVA_RUN[@]}" play --snr 10 --qsb 10 --fist 10 --wav drawn.wav ESAME 2>drawn.err
check_status "a drawn seed" 0 "$?"
seed=$(lines drawn.err | sed -n "s/^dorva play: the band: seed \([0-9]*\), SNR 10 dB in 500 Hz, QSB 10 dB at 0.20 Hz, fist 10 %$/\1/p")
check "a drawn seed: named with the conditions" 1 "$([ -n "$seed" ] && echo 1)"
"${DORVA_RUN[@]}" play --seed "$seed" --snr 10 --qsb 10 --fist 10 --wav again.wav ESAME 2>/dev/null
check_same "the named seed makes the same sound" drawn.wav again.wav
"${DORVA_RUN[@]}" play --seed $((seed == 999999 ? 0 : seed + 1)) --snr 10 --qsb 10 --fist 10 --wav other.wav ESAME \
  2>/dev/null
check "another seed, another sound" differ "$(cmp -s drawn.wav other.wav && echo same || echo differ)"
"${DORVA_RUN[@]}" play --weight 3.5 --wav weight.wav ESAME 2>weight.err
check "a weight alone draws no seed" "dorva play: the band: weight 3.5" "$(lines weight.err)"
"${DORVA_RUN[@]}" play --wav clean.wav ESAME 2>clean.err
check "a clean band: no note" "" "$(lines clean.err)"

# The header's first V is where the decoder settles on the noise; every
# group after it must come back.
for seed in 1 2 3 4 5 6 7 8 9 10; do
  "${DORVA_RUN[@]}" play --snr 15 --seed "$seed" --wav noisy.wav ESAME 2>/dev/null
  check "SNR 15 dB in 500 Hz, seed $seed: decoded" "${want#V}" "$(decode noisy.wav | sed 's/^[^ ]*V\{4\} /VVVV /')"
done

# Seeds whose three stations are all 300 Hz or more from the tone (their
# offsets are in the note): the copy is exact in 250 Hz, not in 3000 Hz.
for seed in 4 14 22; do
  "${DORVA_RUN[@]}" play --qrm 3 --band 250 --seed "$seed" --wav qrm.wav ESAME 2>qrm.err
  far=1
  for offset in $(lines qrm.err | sed 's/.*(\(.*\) Hz).*/\1/'); do [ "${offset#[+-]}" -ge 300 ] || far=0; done
  check "QRM 3, seed $seed: every station 300 Hz away or more" 1 "$far"
  check "QRM 3 in 250 Hz, seed $seed: decoded" "$want" "$(decode qrm.wav)"
  "${DORVA_RUN[@]}" play --qrm 3 --band 3000 --seed "$seed" --wav wide.wav ESAME 2>/dev/null
  check "QRM 3 in 3000 Hz, seed $seed: not decoded" differ "$([ "$(decode wide.wav)" = "$want" ] && echo same || echo differ)"
done

# option value | the refusal's phrase
refusals=(
  "--snr|-11|--snr wants a whole number from -10 to 30, not '-11'"
  "--snr|31|--snr wants a whole number from -10 to 30, not '31'"
  "--band|249|--band wants a whole number from 250 to 3000, not '249'"
  "--qsb|31|--qsb wants a whole number from 0 to 30, not '31'"
  "--qsb-rate|0.04|--qsb-rate wants a number from 0.05 to 2, not '0.04'"
  "--qsb-rate|2.01|--qsb-rate wants a number from 0.05 to 2, not '2.01'"
  "--qrn|4|--qrn wants a whole number from 0 to 3, not '4'"
  "--qrm|6|--qrm wants a whole number from 0 to 5, not '6'"
  "--fist|31|--fist wants a whole number from 0 to 30, not '31'"
  "--weight|4.6|--weight wants a number from 2.5 to 4.5, not '4.6'"
  "--weight|3.25|--weight wants a number from 2.5 to 4.5, not '3.25'"
  "--seed|1000000|--seed wants a whole number from 0 to 999999, not '1000000'"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -r option value phrase <<<"$entry"
  "${DORVA_RUN[@]}" play "$option" "$value" --wav refused.wav ESAME 2>refused.err
  check_status "play $option $value" 2 "$?"
  check "play $option $value: the line" "dorva play: $phrase; see 'dorva play --help'" "$(lines refused.err)"
  check "play $option $value: nothing written" absent "$([ -e refused.wav ] && echo present || echo absent)"
done
"${DORVA_RUN[@]}" play --qsb-rate .5 --qsb 6 --seed 1 --wav rate.wav ESAME 2>rate.err
check "a rate written .5" "dorva play: the band: seed 1, QSB 6 dB at 0.50 Hz" "$(lines rate.err)"

# The copy's sheet names the band and its history line keeps it.
fresh_history
printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' \
  "$SCRATCH/band/captured.raw" >"$SCRATCH/alsa.conf"
printf ' VVVVV \r\nABCDE \r\n' >one
printf 'abcde' | ALSA_CONFIG_PATH="$SCRATCH/alsa.conf" "${DORVA_RUN[@]}" copy --snr 5 --qrm 1 --seed 42 one >copy.out \
  2>copy.err
check_status "copy with a band" 0 "$?"
offset=$(sed -n 's/.*QRM 1 (\([^ ]*\) Hz).*/\1/p' <(tr -d '\r' <copy.out))
check "copy: the sheet names the band" 1 \
  "$(tr -d '\r' <copy.out | grep -c "^Ascoltato attraverso la banda: seme 42, SNR 5 dB in 500 Hz, QRM 1 ($offset Hz)\.$")"
check "copy: the history line's band field" "seed:42,snr:5,band:500,qrm:1" "$(tail -n 1 "$HISTORY" | awk -F '\t' '{ print $13 }')"
finish
