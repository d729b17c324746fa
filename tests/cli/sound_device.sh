#!/bin/bash
# dorva play on the real sound path, with ALSA's `file` plugin as the
# default device: it takes the samples as fast as they come and writes them
# to a file, which must hold exactly the samples of the WAV file that the
# same options make. Without a device or without the sound library, one
# line on standard error that names what is missing and points at --wav,
# and the no-sound status. Under wine the samples go through waveOut and
# wine's ALSA driver to the same plugin.
source "$(dirname "$0")/../lib.sh"

NO_SOUND=69

# file_config NAME: an ALSA configuration whose default device writes NAME.
file_config() {
  printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$1"
}
# wav_data WAV: the samples of a WAV file's data chunk.
wav_data() { python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); sys.stdout.buffer.write(w.readframes(w.getnframes()))' "$1"; }
digest() { printf '%s bytes, md5 %s' "$(wc -c <"$1")" "$(md5sum <"$1" | cut -c1-32)"; }

printf ' VVVVV \r\nABCDE 12345 PARIS /?=+.\r\n' >text
for options in "" "--wpm 30 --farnsworth 12 --tone 800 --volume 10"; do
  name="file device${options:+ ($options)}"
  rm -f captured.raw
  # shellcheck disable=SC2086  # the options are words
  "${DORVA_RUN[@]}" play $options --wav expected.wav text
  file_config "$SCRATCH/captured.raw" >file.conf
  # shellcheck disable=SC2086
  ALSA_CONFIG_PATH="$SCRATCH/file.conf" "${DORVA_RUN[@]}" play $options text </dev/null >out 2>err
  check "$name: exit status" 0 $?
  wav_data expected.wav >expected.raw
  if [ -e captured.raw ] && cmp -s expected.raw captured.raw; then pass; else
    fail "$name: the device got $(digest captured.raw 2>/dev/null), the WAV file holds $(digest expected.raw)"
  fi
  check "$name: no status line without a terminal" "" "$(cat out)"
  check "$name: nothing on standard error" "" "$(cat err)"
done

# no_sound NAME WHAT COMMAND...: the run ends with the no-sound status and
# one line on standard error that names WHAT and points at --wav; the time
# it took is said in the log.
no_sound() {
  local name=$1 what=$2
  shift 2
  local start=$EPOCHREALTIME
  "$@" </dev/null >out 2>err
  local status=$?
  awk -v name="$name" -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%s: ended after %.3f s\n", name, b - a }'
  check "$name: exit status" "$NO_SOUND" "$status"
  check "$name: one line on standard error" 1 "$(wc -l <err)"
  if grep -q "^dorva play: $what (.*).*--wav OUT" err; then pass; else fail "$name: the line is [$(cat err)]"; fi
  check "$name: nothing on standard output" "" "$(cat out)"
}

# Under wine, its driver finds no ALSA device and so offers Windows none.
printf 'pcm.!default { type hw card 31 }\n' >nowhere.conf
no_sound "no device" "no sound device" env ALSA_CONFIG_PATH="$SCRATCH/nowhere.conf" "${DORVA_RUN[@]}" play text
if [ -z "$ON_WINE" ]; then
  # No sound library: libasound.so.2 hidden behind an empty file in a mount
  # namespace of the run's own (root only).
  library=$(ldconfig -p | awk '/libasound\.so\.2 .*x86-64/ { print $NF; exit }')
  if [ "$(id -u)" -ne 0 ] || [ -z "$library" ] || ! unshare -m true 2>/dev/null; then
    skip "no library" "needs root, unshare and an installed libasound.so.2"
  else
    no_sound "no library" "the sound library is not installed" unshare -m sh -c \
      "mount --bind /dev/null '$(readlink -f "$library")' && exec \"\$@\"" sh "${DORVA_RUN[@]}" play text
    # ... while --wav needs no sound library at all.
    unshare -m sh -c "mount --bind /dev/null '$(readlink -f "$library")' && exec \"\$@\"" sh \
      "${DORVA_RUN[@]}" play --wav without.wav text
    check "no library: --wav exit status" 0 $?
    "${DORVA_RUN[@]}" play --wav with.wav text
    check "no library: --wav writes the same file" "$(digest with.wav)" "$(digest without.wav)"
  fi
fi

finish
