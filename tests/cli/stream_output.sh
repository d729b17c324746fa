#!/bin/bash
# The operator's typical run, Enter three times, with standard output
# redirected: the practice file ESAME and every byte of the dialogue and of
# the exam summary on the stream.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

printf '\n\n\n' | frozen "$NOON" >stream
check_status "typical run" 0 $?

# ---- the practice file ----
check "ESAME size" 317 "$(wc -c <ESAME)"
check "ESAME lines" 11 "$(grep -c '' ESAME)"
check "ESAME header" "$(printf ' VVVVV \r')" "$(head -n 1 ESAME)"
check "ESAME lines end in CR LF" 11 "$(grep -c $'\r$' ESAME)"
check "ESAME ends with space CR LF" 200d0a "$(tail -c 3 ESAME | od -An -tx1 | tr -d ' \n')"
if grep -q $'\x1a' ESAME; then fail "ESAME holds a 1Ah byte"; else pass; fi
check "ESAME is the only file" "ESAME stream" "$(ls | tr '\n' ' ' | sed 's/ $//')"
model exam 0 "$NOON" >"$SCRATCH/expected_file"
check_same "ESAME" "$SCRATCH/expected_file" ESAME

# ---- the stream ----
# The start-up screen, then each prompt with its (empty) answer and CR LF,
# then the summary. The logo (24 columns of banner rows 2 to 4) and the free
# columns of row 4 are the program's own; they are taken from the stream and
# checked to be box-drawing glyphs and plain text.
logo_at() { tail -c +"$1" stream | head -c "$2"; }
LOGO2=$(logo_at 72 24)
LOGO3=$(logo_at 138 24)
LOGO4=$(logo_at 204 24)
ROW4_TEXT=$(logo_at 228 36)
for part in "$LOGO2" "$LOGO3" "$LOGO4"; do
  if [[ "$part" =~ ^[$' \xb3-\xda']{24}$ ]] && [[ "$part" =~ [$'\xb3-\xda'] ]]; then pass
  else fail "logo row is not box drawing: $(printf '%s' "$part" | od -An -tx1)"; fi
done
if [[ "$ROW4_TEXT" =~ ^[\ -~]{36}$ ]]; then pass; else fail "banner row 4 middle: [$ROW4_TEXT]"; fi

CRLF=$'\r\n'
D=$'\xcd'
{
  printf '%s%s' "$CRLF" "$CRLF"
  printf '\xc9%s\xbb%s' "$(rep "$D" 61)" "$CRLF"
  printf '\xba %s   *** * *** *    * *** ***%s\xba\xbb%s' "$LOGO2" "$(rep ' ' 9)" "$CRLF"
  printf '\xba %s%s\xba\xba%s' "$LOGO3" "$(rep ' ' 36)" "$CRLF"
  printf '\xba %s%s\xba\xba%s' "$LOGO4" "$ROW4_TEXT" "$CRLF"
  printf '\xba%s\xba\xba%s' "$(rep ' ' 61)" "$CRLF"
  printf '\xba V E L M A R D I __C__W__   VER. 3.0 _ 22/10/1994 ****       \xba\xba%s' "$CRLF"
  printf '\xc8%s\xbc\xba%s' "$(rep "$D" 61)" "$CRLF"
  printf ' \xba SPECIALE EDIZIONE PER APPRENDIMENTO  PRO SEZ. KAV TORVALENA \xba%s' "$CRLF"
  printf ' \xc8%s\xbc%s' "$(rep "$D" 61)" "$CRLF"
  printf '%s' "$CRLF"
  printf ' Gruppi Totali : 48  %s' "$CRLF"
  printf ' %s%s' "$(rep _ 47)" "$CRLF"
  printf '%s' "$CRLF"
  printf '  SCELTA OPZIONI :%s' "$CRLF"
  printf '%sesame FINALE%s[F]%s' "$(rep ' ' 19)" "$(rep ' ' 9)" "$CRLF"
  printf '%sAPPRENDIMENTO  [A]%s' "$(rep ' ' 25)" "$CRLF"
  printf '%sGRUPPI RANDOM  [R]%s' "$(rep ' ' 25)" "$CRLF"
  printf ' %s ?  %s' "$(rep _ 45)" "$CRLF"
  # exam mode questions
  printf '%s' "$CRLF"
  printf ' IMPOSTA Nome FILE di Uscita ....%s' "$CRLF"
  printf '%s%s' "$CRLF" "$CRLF"
  printf ' IMPOSTA i Gruppi di Numeri .. %s' "$CRLF"
  # summary: clear_screen leaves nothing on the stream
  printf '%s%s%s%s%s' "$CRLF" "$CRLF" "$CRLF" "$CRLF" "$CRLF"
  printf '   %s%s' "$(rep "$D" 46)" "$CRLF"
  printf '     GRUPPI TOTALI :  48%s%s' "$(rep ' ' 16)" "$CRLF"
  printf '     GRUPPI DI LETTERE  :    40 %s' "$CRLF"
  printf '     GRUPPI DI NUMERI   :    8 %s' "$CRLF"
  printf '     NOME FILE DI USCITA:   ESAME%s' "$CRLF"
  printf '   %s%s' "$(rep "$D" 46)" "$CRLF"
} >"$SCRATCH/expected_stream"
check_same "typical run stream" "$SCRATCH/expected_stream" stream
# Line widths the screen layout depends on.
check "banner row widths" "63 64 64 64 64 64 64 64 64" \
  "$(sed -n 3,11p stream | tr -d '\r' | awk '{ printf "%s%d", (NR > 1) ? " " : "", length($0) }')"
check "menu prompt width" 50 "$(sed -n 20p stream | tr -d '\r' | awk '{ print length($0) }')"

# ---- no terminal, nothing of the locale ----
# With both streams redirected there is no terminal to draw on: in a UTF-8
# and in an 8-bit locale the run opens none of the locale's files (the
# archive, its aliases, the character set's tables, iconv's modules), and the
# stream is the C locale's.
if [ -n "$ON_WINE" ]; then
  skip "no terminal, nothing of the locale" "strace shows wine's system calls, not the program's"
else
  locales=(C.UTF-8)
  locale -a | grep -qix 'it_IT\.iso88591' && locales+=(it_IT.ISO-8859-1)
  for locale in "${locales[@]}"; do
    in_fresh_dir "no_terminal_$locale"
    printf '\n\n\n' | LC_ALL=$locale ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
      strace -f -qq -e trace=open,openat -o "$SCRATCH/trace" "$DORVA" >stream
    check_status "no terminal, $locale" 0 $?
    check "no terminal, $locale: locale files opened" "" \
      "$(grep -E '^[0-9]+ +openat?\(.*"[^"]*(locale|gconv)' "$SCRATCH/trace")"
    check_same "no terminal, $locale: stream" "$SCRATCH/stream" stream
  done
fi

# ---- what a piped run opens and allocates ----
# The piped run is the one scripts repeat, so its start stays as small as the
# dialogue needs: the loader's cache and the C library, the time zone, the
# folder (twice: the name's entry is looked for in its listing) and the
# practice file (the look for it, then its making) make 7 openat calls; the
# time zone's (7 for UTC), the C++ runtime's and the run's state make 9
# allocations. What the commands bring with them (a catalogue, the locale,
# iostream) would show here as more of either.
if [ -n "$ON_WINE" ]; then
  skip "a piped run's opens and allocations" "strace shows wine's system calls, not the program's"
elif grep -q -a __asan_init "$DORVA"; then
  skip "a piped run's opens and allocations" "the sanitizers' runtime opens and allocates for itself"
else
  in_fresh_dir piped_start
  printf '\n\n\n' | env LC_ALL=C.UTF-8 TZ=UTC strace -f -qq -e trace=open,openat -o "$SCRATCH/trace" "$DORVA" >/dev/null
  check_status "piped start: strace run" 0 $?
  opened=$(grep -cE '^[0-9]+ +openat?\(' "$SCRATCH/trace")
  if [ "$opened" -le 7 ]; then pass; else fail "a piped run made $opened openat calls (at most 7): $(cat "$SCRATCH/trace")"; fi
  # Again, over the file just written: where the file system finds a name by
  # its listing alone (ext4, btrfs, xfs, tmpfs, f2fs, in a folder that does
  # not fold letter case), the file opened is its name's own, and the listing
  # is not read.
  folder_system=$(stat -f -c %T .)
  case "$folder_system" in
    ext2/ext3 | btrfs | xfs | tmpfs | f2fs)
      printf '\n\n\n' | env LC_ALL=C.UTF-8 TZ=UTC strace -f -qq -e trace=openat,getdents64 -o "$SCRATCH/trace" "$DORVA" >/dev/null
      check_status "piped run over its own file: strace run" 0 $?
      listed=$(grep -cE '^[0-9]+ +getdents64\(' "$SCRATCH/trace")
      if [ "$listed" -eq 0 ]; then pass; else fail "a piped run over its own file read the folder's listing: $(cat "$SCRATCH/trace")"; fi
      ;;
    *) skip "a piped run over its own file" "the folder's file system ($folder_system) may find names by more than their listing" ;;
  esac
  if command -v valgrind >/dev/null 2>&1; then
    rm -f ESAME
    allocations=$(printf '\n\n\n' | env LC_ALL=C.UTF-8 TZ=UTC valgrind "$DORVA" 2>&1 >/dev/null |
      sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' | tr -d ,)
    if [ -n "$allocations" ] && [ "$allocations" -le 9 ]; then pass
    else fail "a piped run made ${allocations:-an unknown number of} allocations (at most 9)"; fi
  else
    skip "a piped run's allocations" "valgrind is not installed"
  fi
fi

# ---- standard output that cannot take the dialogue ----
# A pipe whose reader is gone (closed before dorva starts, or `| true`), a
# full device, a closed descriptor: dorva must not die of it (SIGPIPE, a
# crash, a core), and the practice file is written whole. The stream's
# failure shows only in the exit status: 57, the device I/O error.
# how | exit status (empty: whatever the code gives, but a normal exit)
outputs=("closed-pipe|57" "pipe-to-true|" "dev-full|57" "closed-fd|57")
for entry in "${outputs[@]}"; do
  IFS='|' read -r how want <<<"$entry"
  in_fresh_dir "stdout_$how"
  run=(env TZ=UTC faketime -f "2026-12-23 $NOON" "${DORVA_RUN[@]}")
  case "$how" in
    closed-pipe)
      status=$(printf '\n\n\n' | python3 -c '
import os, subprocess, sys
reader, writer = os.pipe()
os.close(reader)
print(subprocess.run(sys.argv[1:], stdout=writer).returncode)' "${run[@]}") ;;
    pipe-to-true)
      printf '\n\n\n' | "${run[@]}" | true
      status=${PIPESTATUS[1]} ;;
    dev-full)
      printf '\n\n\n' | "${run[@]}" >/dev/full
      status=$? ;;
    closed-fd)
      # Not under faketime: its library takes the free descriptor 1 for its
      # own shared memory before dorva starts, so the clock runs here.
      printf '\n\n\n' | "${DORVA_RUN[@]}" >&-
      status=$? ;;
  esac
  if [ -n "$want" ]; then
    check_status "stdout $how" "$want" "$status"
  elif [ "$status" -eq 0 ] || [ "$status" -eq 57 ]; then
    pass
  else
    fail "stdout $how: exit status $status"
  fi
  if [ "$how" == closed-fd ]; then
    check "stdout $how: practice file size" 317 "$(wc -c <ESAME)"
    if [[ "$(slot_pattern ESAME)" =~ ^[DL]{48}$ ]]; then pass; else fail "stdout $how: slots $(slot_pattern ESAME)"; fi
  else
    check_same "stdout $how: practice file" "$SCRATCH/expected_file" ESAME
  fi
  check "stdout $how: only ESAME, no core" ESAME "$(ls)"
done

finish
