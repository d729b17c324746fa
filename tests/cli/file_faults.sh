#!/bin/bash
# Faults of the practice file, from the real binary: a size limit that fills
# the "disk" in mid-file, names that cannot be opened for writing, a missing
# directory. Each gives its report row and exit status, and leaves the file
# and the start directory as stated.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

NOON_FILE="$SCRATCH/noon_exam"
model exam 0 "$NOON" >"$NOON_FILE"
FULL="Disco pieno"
ACCESS="Errore di accesso al percorso di ricerca del file"
MISSING="Percorso di ricerca non trovato"

# exam_with NAME [WRAPPER...]: an exam run (default answers but the name),
# dorva started through the wrapper under the frozen clock (the wrapper sits
# inside faketime, so a size limit does not hit faketime's own files), the
# stream through a pipe so that no limit of the run applies to it.
exam_with() {
  local name=$1
  shift
  printf '\n%s\n\n' "$name" | TZ=UTC faketime -f "2026-12-23 $NOON" "$@" "${DORVA_RUN[@]}" | cat >"$SCRATCH/stream"
  return "${PIPESTATUS[1]}"
}

# exam_unprivileged NAME: the same run as the unprivileged user; the change of
# user comes first, so that the clock library starts as that user.
exam_unprivileged() {
  printf '\n%s\n\n' "$1" |
    "${UNPRIVILEGED_RUN[@]}" env TZ=UTC faketime -f "2026-12-23 $NOON" "${DORVA_RUN[@]}" | cat >"$SCRATCH/stream"
  return "${PIPESTATUS[1]}"
}

# ---- disk full in mid-file ----
# The limit is in bytes (prlimit); SIGXFSZ is ignored by dorva, so the write
# comes back short or fails and becomes "Disco pieno". The bytes that fit stay.
# Under wine the signal ends wine itself, and with it ignored wine reports the
# write past the limit as a general failure, not as a full disk: the full
# file system below stands for these cases there.
limits=("200|" "0|" "316|" "200|1000" "0|1000")
if [ -n "$ON_WINE" ]; then
  skip "file-size limits" "wine ends on SIGXFSZ, or reports the write past the limit as a general failure"
  limits=()
fi
# limit | an old file's size before the run ("" for none)
for entry in "${limits[@]}"; do
  IFS='|' read -r limit old <<<"$entry"
  in_fresh_dir "full_${limit}_$old"
  [ -n "$old" ] && printf 'z%.0s' $(seq "$old") >ESAME
  # The limit also stops files that are already larger from growing, not from
  # being cut: the old content goes at the first write, as with any open.
  before=$(listing | grep -v ' ./ESAME$')
  exam_with "" prlimit --fsize="$limit"
  check_status "fsize $limit (old ${old:-none})" 61 $?
  check_report "fsize $limit (old ${old:-none})" "$SCRATCH/stream" "$FULL"
  head -c "$limit" "$NOON_FILE" >"$SCRATCH/kept"
  check_same "fsize $limit (old ${old:-none}): the bytes before the limit kept" "$SCRATCH/kept" ESAME
  check "fsize $limit: nothing else touched" "$before" "$(listing | grep -v ' ./ESAME$')"
  # No summary: the report ends the run.
  if grep -q -a "GRUPPI DI NUMERI" "$SCRATCH/stream"; then fail "fsize $limit: summary shown"; else pass; fi
done

# ---- a full file system ----
# A tmpfs of one page, filled up: the file is made, its first write finds no
# room. Mounting needs root.
full_fs="$SCRATCH/full_fs"
mkdir "$full_fs"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=4k,mode=755 dorva-full "$full_fs" 2>/dev/null; then
  on_exit "umount '$full_fs'"
  head -c 4096 /dev/zero >"$full_fs/filler"
  cd "$full_fs" || exit 1
  exam_with ""
  check_status "full file system" 61 $?
  check_report "full file system" "$SCRATCH/stream" "$FULL"
  check "full file system: an empty ESAME" "f 0 ./ESAME|f 4096 ./filler|" "$(listing | grep -v ' \.$' | tr '\n' '|')"
  cd "$SCRATCH" || exit 1
else
  skip "full file system" "a tmpfs cannot be mounted here (needs root)"
fi

# ---- two runs writing one name at once ----
# Random groups into RND from two runs frozen at different times. The first
# run is held for a while just after it cut the old file (strace delays the
# return of its ftruncate, the second of the process: the clock library makes
# the first); the second starts once the cut is seen and runs to its end
# meanwhile. The file must be one run's whole output: without a lock around
# the cut and the write, the first run writes its 339 bytes over the second's
# 349, which keeps its last 10.
together_run() {
  printf 'r\nrnd\n' | frozen "$1" >/dev/null
}
two_runs_at_once() {
  local at first tries
  for at in 10:00:07 10:00:00; do
    in_fresh_dir "alone_$at"
    together_run "$at"
  done
  in_fresh_dir together
  rep z 1000 >RND
  (
    RUN_AS=(strace -f -qq -o /dev/null -e trace=ftruncate -e "inject=ftruncate:delay_exit=1500000:when=2")
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    together_run 10:00:07
  ) &
  first=$!
  for ((tries = 0; tries < 200 && $(wc -c <RND) != 0; tries++)); do sleep 0.05; done
  if [ "$(wc -c <RND)" != 0 ]; then
    wait "$first"
    fail "two runs at once: the first run's cut of the old file was not seen"
    return
  fi
  together_run 10:00:00
  check_status "two runs at once: the second" 0 $?
  wait "$first"
  check_status "two runs at once: the first" 0 $?
  if cmp -s RND "$SCRATCH/alone_10:00:00/RND" || cmp -s RND "$SCRATCH/alone_10:00:07/RND"; then
    pass
  else
    fail "two runs at once: RND ($(wc -c <RND) bytes) is neither run's whole file"
  fi
  check "two runs at once: one file" "RND" "$(ls)"
}
if [ -n "$ON_WINE" ]; then
  # The unit test of the Windows files shows the lock of the cut there.
  skip "two runs at once" "wine cuts a file in its server process, out of reach of strace's delay"
else
  two_runs_at_once
fi

# ---- a file that another program keeps locked ----
# dorva waits for the lock before it cuts the file: a holder that lets go
# after a second leaves dorva's file; one that holds it past 5 seconds gets
# "Permesso negato", 70, and the old content stays.
if [ -n "$ON_WINE" ]; then
  skip "a locked file" "flock(1) takes a POSIX lock, which wine's LockFileEx does not meet"
else
  for hold in 1 7; do
    in_fresh_dir "locked_$hold"
    printf 'old content\n' >ESAME
    # -o: the lock stays with flock itself, which the kill below ends.
    flock -o ESAME sleep "$hold" </dev/null >/dev/null 2>&1 &
    holder=$!
    for ((tries = 0; tries < 100; tries++)); do
      flock -n ESAME true || break
      sleep 0.02
    done
    exam_with ""
    status=$?
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    if [ "$hold" == 1 ]; then
      check_status "locked for 1 s" 0 "$status"
      check_same "locked for 1 s: written after the wait" "$NOON_FILE" ESAME
    else
      check_status "locked for 7 s" 70 "$status"
      check_report "locked for 7 s" "$SCRATCH/stream" "Permesso negato"
      check "locked for 7 s: old content" "old content" "$(cat ESAME)"
    fi
  done
fi

# ---- a directory of that name ----
in_fresh_dir dir_named_esame
mkdir ESAME
printf 'keep\n' >ESAME/inside
before=$(listing)
exam_with ""
check_status "directory ESAME" 75 $?
check_report "directory ESAME" "$SCRATCH/stream" "$ACCESS"
check "directory ESAME: unchanged" "$before" "$(listing)"

# ---- a missing directory ----
in_fresh_dir missing_dir
before=$(listing)
exam_with 'nothere\esame'
check_status "missing directory" 76 $?
check_report "missing directory" "$SCRATCH/stream" "$MISSING"
check "missing directory: nothing made" "$before" "$(listing)"

# ---- no descriptor left ----
# With the descriptor limit at 4 to 6, what runs out is in turn the signal
# pipe, the start directory, the directory read for another letter case and
# the file itself: each time "Troppi file", 67, and nothing made.
if [ -n "$ON_WINE" ]; then
  skip "descriptor limits" "wine needs many descriptors of its own"
elif grep -q -a __asan_init "$DORVA"; then
  skip "descriptor limits" "the sanitizers' runtime needs descriptors of its own for its checks"
else
  for limit in 4 5 6; do
    in_fresh_dir "descriptors_$limit"
    exam_with "" prlimit --nofile="$limit"
    check_status "descriptor limit $limit" 67 $?
    check_report "descriptor limit $limit" "$SCRATCH/stream" "Troppi file"
    check "descriptor limit $limit: nothing made" "" "$(ls -A)"
  done
fi

# ---- a symbolic link to nothing ----
# An existing link is written through (the target keeps the file); one whose
# target does not exist is refused, 75, rather than making a file elsewhere.
if [ -n "$ON_WINE" ]; then
  skip "a link to nothing" "wine creates the target of a host link; the refusal is the Linux build's"
else
  for link in ESAME esame; do
    in_fresh_dir "dangling_$link"
    ln -s missing.txt "$link"
    ln -s nowhere/x.txt other
    before=$(listing)
    exam_with ""
    check_status "link $link to nothing" 75 $?
    check_report "link $link to nothing" "$SCRATCH/stream" "$ACCESS"
    check "link $link to nothing: unchanged" "$before" "$(listing)"
  done
  in_fresh_dir link_to_file
  printf 'old\n' >target.txt
  ln -s target.txt ESAME
  exam_with ""
  check_status "link to a file" 0 $?
  check_same "link to a file: written through" "$NOON_FILE" target.txt
  check "link to a file: still a link" target.txt "$(readlink ESAME)"
fi

# ---- permissions, as a user they apply to ----
if [ -z "$UNPRIVILEGED" ]; then
  skip "read-only file and unwritable directory" "running as root, and no user to drop to"
else
  unprivileged_place
  place=$PLACE

  # A read-only existing file, in a directory the user owns: open fails,
  # the old content stays.
  mkdir "$place/own"
  printf 'old content\n' >"$place/own/ESAME"
  chmod 444 "$place/own/ESAME"
  chown -R "$UNPRIVILEGED" "$place/own" 2>/dev/null
  cd "$place/own" || exit 1
  before=$(listing)
  exam_unprivileged ""
  check_status "read-only ESAME ($UNPRIVILEGED)" 75 $?
  check_report "read-only ESAME" "$SCRATCH/stream" "$ACCESS"
  check "read-only ESAME: unchanged" "$before" "$(listing)"
  check "read-only ESAME: old content" "old content" "$(cat ESAME)"

  # A directory without write permission for the user: the file cannot be
  # created there.
  mkdir "$place/shut"
  printf 'x\n' >"$place/shut/other"
  chmod 555 "$place/shut"
  cd "$place/shut" || exit 1
  before=$(listing)
  exam_unprivileged ""
  check_status "unwritable directory ($UNPRIVILEGED)" 75 $?
  check_report "unwritable directory" "$SCRATCH/stream" "$ACCESS"
  check "unwritable directory: nothing made" "$before" "$(listing)"
  chmod 755 "$place/shut"
  cd "$SCRATCH" || exit 1
fi

finish
