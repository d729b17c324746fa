#!/bin/bash
# dorva.exe under wine beside the Linux build's dorva: for the same answers at
# the same frozen clock, each mode and the file faults that wine can produce,
# both must end with the same status, write the same standard output and
# leave the same files, byte for byte. Status 77 when the Linux binary is
# missing (ctest counts the test as skipped).
# usage: bash tests/wine/same_files.sh DORVA_EXE LINUX_DORVA
source "$(dirname "$0")/beside_linux.bash" "$@"

# The Linux binary's user without privileges, as the Windows one's.
LINUX_UNPRIVILEGED_RUN=()
if [ "$(id -u)" -ne 0 ]; then
  LINUX_UNPRIVILEGED_RUN=(env)
elif [ -n "$UNPRIVILEGED" ]; then
  LINUX_UNPRIVILEGED_RUN=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

# run_side SIDE DIR INPUT AT AS_USER: one run in DIR; the stream and the
# status go beside DIR.
run_side() {
  local side=$1 dir=$2 input=$3 at=$4 as_user=$5
  local -a as=() run=("$LINUX_DORVA")
  [ "$side" == windows ] && run=("${DORVA_RUN[@]}")
  if [ "$as_user" == yes ]; then
    as=("${LINUX_UNPRIVILEGED_RUN[@]}")
    [ "$side" == windows ] && as=("${UNPRIVILEGED_RUN[@]}")
  fi
  # shellcheck disable=SC2059  # the input holds printf escapes
  (cd "$dir" && printf "$input" | "${as[@]}" env TZ=UTC faketime -f "2026-12-23 $at" "${run[@]}" >"$dir.stream")
  echo $? >"$dir.status"
}

# same NAME INPUT [AT] [SETUP] [USER]: runs both in fresh directories that
# SETUP (a function, run in each) prepares, as the unprivileged user when
# USER is "nobody", and compares what they did.
CASES=0
same() {
  local name=$1 input=$2 at=${3:-12:00:00} setup=${4:-} as_user=no
  [ "${5:-}" == nobody ] && as_user=yes
  CASES=$((CASES + 1))
  local base="$SCRATCH/case$CASES" side
  if [ "$as_user" == yes ]; then
    if [ -z "$UNPRIVILEGED" ]; then
      skip "$name" "running as root, and no user to drop to"
      return
    fi
    unprivileged_place
    base="$PLACE/case$CASES"
  fi
  for side in linux windows; do
    mkdir -p "$base/$side"
    if [ -n "$setup" ]; then
      (cd "$base/$side" && "$setup") || { fail "$name: $setup failed"; return; }
    fi
    [ "$as_user" == yes ] && chown -R "$UNPRIVILEGED" "$base/$side"
    run_side "$side" "$base/$side" "$input" "$at" "$as_user"
  done
  local status
  status=$(cat "$base/linux.status")
  check "$name: exit status" "$status" "$(cat "$base/windows.status")"
  check_same "$name: standard output" "$base/linux.stream" "$base/windows.stream"
  local differences
  differences=$(cd "$base" && diff -r linux windows 2>&1)
  check "$name: the files" "" "$differences"
  local files
  files=$(cd "$base/linux" && find . -type f -printf '%P %s, ' | sort)
  printf '%-40s status %3s  output %5s bytes  %s\n' "$name" "$status" \
    "$(wc -c <"$base/linux.stream")" "${files%, }"
}

# ---- every mode: the answers of the README, and the digit-group counts ----
for at in 00:00:00 12:00:00 18:12:16.505 23:59:59.995; do
  same "exam, defaults, at $at" '\n\n\n' "$at"
  same "exam N=1, at $at" '\nuno\n1\n' "$at"
  same "learning, defaults, at $at" 'a\n\n\n' "$at"
  same "random, at $at" 'r\nrandom\n' "$at"
done
same "exam N=12, PROVA.TEX" '\nprova.text\n12\n'
same "exam N=48" '\ntutte\n48\n'
same "exam N=-3" '\nmeno\n-3\n'
same "learning ANRVC, LEZIONE3" 'a\nlezione3\nanrvc\n'
same "learning K, M and the comma" 'a\nkoch\n"K,M"\n'
same "learning, e grave in name and set" 'a\nlez\212\n\212\202\n'
same "retry after a comma" 'a\nx\nk,m\nkm\n'
same "break key" 'a\nx\003'
same "input ends early" '\nx\n'

# ---- file faults ----
make_dir_esame() { mkdir ESAME && printf 'keep\n' >ESAME/inside; }
make_old_esame() { printf 'y%.0s' $(seq 2000) >esame; }
make_read_only() { printf 'old content\n' >ESAME && chmod 444 ESAME; }
make_shut() { mkdir shut && printf 'x\n' >shut/other && chmod 555 shut; }
same "a longer old esame, cut" '\n\n\n' 12:00:00 make_old_esame
same "a directory named ESAME" '\n\n\n' 12:00:00 make_dir_esame
same "a missing directory" '\nnothere\\esame\n\n'
same "a bad name" '\na+b\n\n'
same "another drive" '\nd:x\n\n'
same "a device, COM1" '\nCOM1\n\n' 12:00:00 "" nobody
same "a device, NUL" '\nNUL\n\n' 12:00:00 "" nobody
same "a device, CON" '\nCON\n\n' 12:00:00 "" nobody
same "a read-only ESAME" '\n\n\n' 12:00:00 make_read_only nobody
same "an unwritable directory" '\nshut\\esame\n\n' 12:00:00 make_shut nobody

# A full file system: a tmpfs of one page mounted on each side's directory,
# and filled. Mounting needs root.
fill_tmpfs() {
  mount -t tmpfs -o size=4k,mode=755 dorva-full "$PWD" 2>/dev/null && cd "$PWD" && head -c 4096 /dev/zero >filler
}
if [ "$(id -u)" -eq 0 ]; then
  for side in linux windows; do on_exit "umount '$SCRATCH/case$((CASES + 1))/$side' 2>/dev/null"; done
  same "a full file system" '\n\n\n' 12:00:00 fill_tmpfs
else
  skip "a full file system" "a tmpfs cannot be mounted here (needs root)"
fi

finish
