#!/bin/bash
# The live player on the real sound path, with ALSA's `file` plugin as the
# default device: it takes the samples as fast as they come and writes them
# to a file, which must hold exactly the samples played. Without a device or
# without the sound library, one line on standard error and the no-sound
# status. Under wine the same samples go through waveOut and wine's ALSA
# driver to the same plugin.
source "$(dirname "$0")/../lib.sh"

NO_SOUND=3
player_dir=$(dirname "$DORVA")/tests
if [ -n "$ON_WINE" ]; then
  PLAYER=(env LC_ALL=C.UTF-8 wine "$player_dir/dorva_tone_play.exe")
else
  PLAYER=("$player_dir/dorva_tone_play")
fi

# file_config NAME: an ALSA configuration whose default device writes NAME.
file_config() {
  printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$1"
}

file_config "$SCRATCH/captured.raw" >file.conf
ALSA_CONFIG_PATH="$SCRATCH/file.conf" "${PLAYER[@]}" 2.5 "$SCRATCH/expected.raw" </dev/null >out 2>err
check "file device: exit status" 0 $?
check "file device: the samples captured" "$(wc -c <expected.raw) $(md5sum <expected.raw)" \
  "$(wc -c <captured.raw 2>/dev/null) $(md5sum <captured.raw 2>/dev/null)"
check "file device: no status line without a terminal" "" "$(cat out)"
check "file device: nothing on standard error" "" "$(cat err)"

# no_sound NAME WHAT COMMAND...: the run ends with the no-sound status and
# one line on standard error that names WHAT and suggests --wav.
no_sound() {
  local name=$1 what=$2
  shift 2
  local start=$EPOCHREALTIME
  "$@" </dev/null >out 2>err
  local status=$?
  awk -v name="$name" -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%s: ended after %.3f s\n", name, b - a }'
  check "$name: exit status" "$NO_SOUND" "$status"
  check "$name: one line on standard error" 1 "$(wc -l <err)"
  if grep -q "^dorva: $what.*--wav OUT" err; then pass; else fail "$name: the line is [$(cat err)]"; fi
  check "$name: nothing on standard output" "" "$(cat out)"
}

printf 'pcm.!default { type hw card 31 }\n' >nowhere.conf
# Under wine, its driver finds no ALSA device and so offers Windows none.
no_sound "no device" "no sound device" env ALSA_CONFIG_PATH="$SCRATCH/nowhere.conf" "${PLAYER[@]}" 1
if [ -z "$ON_WINE" ]; then
  # No sound library: libasound.so.2 hidden behind an empty file in a mount
  # namespace of the run's own (root only).
  library=$(ldconfig -p | awk '/libasound\.so\.2 .*x86-64/ { print $NF; exit }')
  if [ "$(id -u)" -ne 0 ] || [ -z "$library" ] || ! unshare -m true 2>/dev/null; then
    skip "no library" "needs root, unshare and an installed libasound.so.2"
  else
    no_sound "no library" "no sound library" unshare -m sh -c \
      "mount --bind /dev/null '$(readlink -f "$library")' && exec \"\$@\"" sh "${PLAYER[@]}" 1
  fi
fi

finish
