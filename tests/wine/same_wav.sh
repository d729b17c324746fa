#!/bin/bash
# dorva.exe play --wav under wine beside the Linux build's dorva: the same
# texts and options give the same WAV files byte for byte (the tone and the
# edges are made without the C library's sine, whose last bit differs), to a
# file and to standard output. Status 77 when the Linux binary is missing.
# usage: bash tests/wine/same_wav.sh DORVA_EXE LINUX_DORVA
source "$(dirname "$0")/beside_linux.bash" "$@"

in_fresh_dir texts
printf '\n\n\n' | "$LINUX_DORVA" >/dev/null
printf 'r\nrandom\n' | "$LINUX_DORVA" >/dev/null 2>&1
printf 'cq cq de i1abc \xc3\xa8 \xc3\x89 73 ?!\n' >utf8.txt

# same NAME FILE OPTIONS...: both WAV files, written to a file.
same() {
  local name=$1 file=$2
  shift 2
  "$LINUX_DORVA" play "$@" --wav linux.wav "$file" 2>/dev/null
  check_status "$name: Linux" 0 "$?"
  "${DORVA_RUN[@]}" play "$@" --wav windows.wav "$file" 2>/dev/null
  check_status "$name: Windows" 0 "$?"
  check_same "$name" linux.wav windows.wav
  rm -f linux.wav windows.wav
}
same "exam, defaults" ESAME
same "exam, 25/18 wpm, 650 Hz, 14 dB" ESAME --wpm 25 --farnsworth 18 --tone 650 --volume 14
same "random, 40 wpm, 601 Hz, full scale" RANDOM --wpm 40 --tone 601 --volume 0
same "UTF-8 text, 5 wpm, 1500 Hz" utf8.txt --wpm 5 --tone 1500
# The band's conditions, each from its seed.
same "exam, SNR -10 dB in 250 Hz" ESAME --seed 1 --snr -10 --band 250
same "exam, SNR 20 dB in 3000 Hz, 30 dB fading at 2 Hz" ESAME --seed 999999 --snr 20 --band 3000 --qsb 30 --qsb-rate 2
same "random, static 3, five stations, 1000 Hz" RANDOM --seed 7 --qrn 3 --qrm 5 --tone 1000
same "UTF-8 text, a fist of 30 %, weight 4.5, 40 wpm" utf8.txt --seed 123 --fist 30 --weight 4.5 --wpm 40
same "exam, every condition, full scale" ESAME --seed 42 --snr 0 --qsb 12 --qsb-rate 0.35 --qrn 2 --qrm 3 \
  --fist 15 --weight 2.5 --volume 0

"$LINUX_DORVA" play --wav - - <utf8.txt >linux.wav
"${DORVA_RUN[@]}" play --wav - - <utf8.txt >windows.wav
check_same "standard input to standard output" linux.wav windows.wav
finish
