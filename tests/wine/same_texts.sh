#!/bin/bash
# dorva.exe text under wine beside the Linux build's dorva: the same kind,
# options and seed give the same text byte for byte, to a file and to
# standard output, since the words are drawn by dorva's own generator of
# integers. Status 77 when the Linux binary is missing.
# usage: bash tests/wine/same_texts.sh DORVA_EXE LINUX_DORVA
source "$(dirname "$0")/beside_linux.bash" "$@"

in_fresh_dir texts
printf 'alfa\r\nbravo\ncharlie\n\xc3\xa8cco\n' >list

# same NAME OPTIONS...: both texts, written to a file and to standard output.
same() {
  local name=$1
  shift
  "$LINUX_DORVA" text "$@" -o linux.txt 2>/dev/null
  check_status "$name: Linux" 0 "$?"
  "${DORVA_RUN[@]}" text "$@" -o windows.txt 2>/dev/null
  check_status "$name: Windows" 0 "$?"
  check_same "$name" linux.txt windows.txt
  "${DORVA_RUN[@]}" text "$@" >windows.out 2>/dev/null
  check_same "$name: on standard output" linux.txt windows.out
  rm -f linux.txt windows.txt windows.out
}
for seed in 0 1 4294967295; do
  same "words it, seed $seed" words --language it --count 300 --seed "$seed"
  same "words en, seed $seed" words --language en --count 300 --seed "$seed"
  same "qso it, seed $seed" qso --language it --count 2 --seed "$seed"
  same "qso en, seed $seed" qso --language en --count 2 --seed "$seed"
  same "abbrev, seed $seed" abbrev --count 100 --seed "$seed"
done
same "a list given" words --words list --count 50 --seed 9
finish
