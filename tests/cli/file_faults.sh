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

# UNPRIVILEGED_RUN: a wrapper that runs a command as a user to whom file
# permissions apply (root ignores them): nobody when we are root.
if [ "$(id -u)" -ne 0 ]; then
  UNPRIVILEGED_RUN=(env)
  UNPRIVILEGED=$(id -un)
elif setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  UNPRIVILEGED_RUN=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  UNPRIVILEGED=nobody
else
  UNPRIVILEGED=""
fi

# exam_with NAME [WRAPPER...]: an exam run (default answers but the name),
# dorva started through the wrapper under the frozen clock (the wrapper sits
# inside faketime, so a size limit does not hit faketime's own files), the
# stream through a pipe so that no limit of the run applies to it.
exam_with() {
  local name=$1
  shift
  printf '\n%s\n\n' "$name" | TZ=UTC faketime -f "2026-12-23 $NOON" "$@" "$DORVA" | cat >"$SCRATCH/stream"
  return "${PIPESTATUS[1]}"
}

# exam_unprivileged NAME: the same run as the unprivileged user; the change of
# user comes first, so that the clock library starts as that user.
exam_unprivileged() {
  printf '\n%s\n\n' "$1" |
    "${UNPRIVILEGED_RUN[@]}" env TZ=UTC faketime -f "2026-12-23 $NOON" "$DORVA" | cat >"$SCRATCH/stream"
  return "${PIPESTATUS[1]}"
}

# ---- disk full in mid-file ----
# The limit is in bytes (prlimit); SIGXFSZ is ignored by dorva, so the write
# comes back short or fails and becomes "Disco pieno". The bytes that fit stay.
# limit | an old file's size before the run ("" for none)
for entry in "200|" "0|" "316|" "200|1000" "0|1000"; do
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

# ---- permissions, as a user they apply to ----
if [ -z "$UNPRIVILEGED" ]; then
  printf 'SKIP: read-only file and unwritable directory: running as root and setpriv cannot drop to nobody\n'
else
  # A directory of our own that the unprivileged user can enter; the
  # scratch directory itself is private to us.
  place=$(mktemp -d /tmp/dorva-perm.XXXXXX)
  trap 'rm -rf "$SCRATCH" "$place"' EXIT
  chmod 755 "$place"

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
