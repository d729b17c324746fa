#!/bin/bash
# File names as the operator types them, and what lands on disk: the DOS
# name rules (upper case, 8.3, . and .., drive C: = the start directory),
# existing entries found whatever their case, device names, and the names
# that are refused with their report row and exit status. Nothing else in
# the start directory is ever touched.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

mkdir -p "$SCRATCH/streams"
NOON_FILE="$SCRATCH/noon_exam"
model exam 0 "$NOON" >"$NOON_FILE"

# Under wine the device names are tried as a user without rights to the
# host's devices: a name that slipped through would reach one (COM1 is the
# serial port there). The start directories of those runs are that user's.
PLACE=$SCRATCH
DEVICE_USER=""
if [ -n "$ON_WINE" ] && [ "$(id -u)" -eq 0 ]; then
  if [ -n "$UNPRIVILEGED" ]; then
    unprivileged_place
    DEVICE_PLACE=$PLACE
    PLACE=$SCRATCH
    DEVICE_USER=$UNPRIVILEGED
  else
    DEVICE_USER=none
  fi
fi

# as_device_user yes|no: the runs that follow try device names (yes) or not.
# False when device names cannot be tried here.
as_device_user() {
  RUN_AS=()
  PLACE=$SCRATCH
  [ "$1" == yes ] || return 0
  case "$DEVICE_USER" in
    "") ;;
    none) return 1 ;;
    *) RUN_AS=("${UNPRIVILEGED_RUN[@]}"); PLACE=$DEVICE_PLACE ;;
  esac
}

# start_dir NAME: a fresh start directory holding a few bystanders: a file,
# a directory "sub" with a file in it, and a lower-case directory "deep".
start_dir() {
  mkdir -p "$PLACE/$1"
  cd "$PLACE/$1" || exit 1
  printf 'keep me\n' >other.txt
  mkdir sub deep
  printf 'old\n' >sub/keep
  [ "$PLACE" == "$SCRATCH" ] || chown -R "$DEVICE_USER" .
}

# name_run NAME STREAM: an exam run with the given file-name answer.
name_run() { printf '\n%s\n\n' "$1" | frozen "$NOON" >"$2"; }

# ---- names that make a file ----
# answer | the file on disk, relative to the start directory (the byte 82h is
# é in code page 437, and é1 in UTF-8 on disk)
made=(
  "esame|ESAME" "ESAME|ESAME" '.\ESAME|ESAME' "./esame|ESAME" 'c:esame|ESAME' 'C:\esame|ESAME'
  "prova.text|PROVA.TEX" "esercizio1|ESERCIZI.O1" "abcdefghijkl|ABCDEFGH.IJK"
  'sub\prova|sub/PROVA' "SUB/prova|sub/PROVA" 'sub\..\esame|ESAME' 'deep\.\x.y|deep/X.Y'
  "prova.|PROVA" $'\x82'"1|é1" "$(rep '.\' 25)esame|ESAME"
)
for entry in "${made[@]}"; do
  IFS='|' read -r answer path <<<"$entry"
  start_dir "made_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
  before=$(listing)
  stream="$SCRATCH/streams/made_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
  name_run "$answer" "$stream"
  check_status "name [$answer]" 0 $?
  check_same "name [$answer] makes $path" "$NOON_FILE" "$path"
  # The directory changed by exactly that one file.
  after=$(listing | grep -v -F -x "f 317 ./$path")
  check "name [$answer]: nothing else touched" "$before" "$after"
  # The summary shows the name as typed (on a row of its own when it is
  # longer than the 52 columns after the label).
  { printf '\r\n\r\n%s%s\r\n\r\n\r\n%s\r\n' "$FILE_PROMPT" "$answer" "$NUMBER_PROMPT"
    exam_summary 40 8 "$answer"; } >"$stream.want"
  after_menu "$stream" >"$stream.got"
  check_same "name [$answer]: dialogue and summary" "$stream.want" "$stream.got"
done

# Three spellings of one file, one after the other in one directory: one
# file, rewritten each time.
start_dir same_file
before=$(listing)
for answer in esame ESAME '.\ESAME'; do
  printf 'x%.0s' $(seq 1000) >>ESAME
  name_run "$answer" "$SCRATCH/streams/same"
  check_same "same file via [$answer], longer old content cut" "$NOON_FILE" ESAME
done
check "same file: the only change" "$before" "$(listing | grep -v -F -x 'f 317 ./ESAME')"

# An existing lower-case file "esame" is the file ESAME: it is reused, cut
# from its longer old content, and no ESAME appears beside it.
start_dir lower_case_file
printf 'y%.0s' $(seq 2000) >esame
before=$(listing | grep -v ' ./esame$')
name_run "" "$SCRATCH/streams/lower"
check_same "existing esame reused" "$NOON_FILE" esame
check "existing esame: no ESAME made" "$before" "$(listing | grep -v -F -x 'f 317 ./esame')"

# ---- names that are refused ----
# answer | exit status | message
refused=(
  "a+b|64|Nome del file errato" "r?|64|Nome del file errato" "a.b.c|64|Nome del file errato"
  '..\x|64|Nome del file errato' 'sub\..\..\x|64|Nome del file errato' "a*|64|Nome del file errato"
  "a;b|64|Nome del file errato" ".x|64|Nome del file errato" "[x]|64|Nome del file errato"
  "$(rep abcdefgh\\ 15)x|64|Nome del file errato"
  "D:X|68|Periferica non disponibile" 'D:\X|68|Periferica non disponibile'
  'a:..\esame|68|Periferica non disponibile'
  "PRN|68|Periferica non disponibile" "AUX|68|Periferica non disponibile"
  "COM1|68|Periferica non disponibile" "lpt1|68|Periferica non disponibile"
  "LPT1:|68|Periferica non disponibile" "PIPE:|68|Periferica non disponibile"
  "kybd:|68|Periferica non disponibile" 'sub\prn.txt|68|Periferica non disponibile'
  'missing\x|76|Percorso di ricerca non trovato' 'sub\keep\x|76|Percorso di ricerca non trovato'
)
for entry in "${refused[@]}"; do
  IFS='|' read -r answer status message <<<"$entry"
  if ! as_device_user "$([ "$status" == 68 ] && echo yes || echo no)"; then
    skip "name [$answer] under wine" "running as root, and no user to drop to"
    continue
  fi
  start_dir "refused_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
  before=$(listing)
  stream="$SCRATCH/streams/refused_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
  name_run "$answer" "$stream"
  check_status "name [${answer:0:30}]" "$status" $?
  check_report "name [${answer:0:30}]" "$stream" "$message"
  check "name [${answer:0:30}]: nothing touched" "$before" "$(listing)"
  # The report follows the last answer's line directly.
  { printf '\r\n\r\n%s%s\r\n\r\n\r\n%s\r\n' "$FILE_PROMPT" "$answer" "$NUMBER_PROMPT"; } >"$stream.want"
  after_menu "$stream" | head -c "$(wc -c <"$stream.want")" >"$stream.got"
  check_same "name [${answer:0:30}]: dialogue before the report" "$stream.want" "$stream.got"
done

# ---- names that only Windows refuses ----
# dorva.exe refuses the ports' names COM5 to COM9 and LPT4 to LPT9 (COM1 to
# COM4 and LPT1 to LPT3 are refused above, on both systems) and a name
# ending in a blank or a point, which Windows programs cannot open or
# remove. The Linux build writes them as ordinary files.
# answer | status on Windows | the file on Linux
system_names=(
  "com5|68|COM5" "Lpt9.txt|68|LPT9.TXT" 'sub\com7.x|68|sub/COM7.X' "lpt4|68|LPT4"
  "x .|64|X " '"x "|64|X ' '"x. "|64|X. ' '"d \x"|64|D /X'
)
for entry in "${system_names[@]}"; do
  IFS='|' read -r answer status path <<<"$entry"
  tag="system_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
  if [ -n "$ON_WINE" ]; then
    if ! as_device_user "$([ "$status" == 68 ] && echo yes || echo no)"; then
      skip "name [$answer] under wine" "running as root, and no user to drop to"
      continue
    fi
    start_dir "$tag"
    before=$(listing)
    name_run "$answer" "$SCRATCH/streams/$tag"
    check_status "name [$answer]" "$status" $?
    if [ "$status" == 68 ]; then message="Periferica non disponibile"; else message="Nome del file errato"; fi
    check_report "name [$answer]" "$SCRATCH/streams/$tag" "$message"
    check "name [$answer]: nothing touched" "$before" "$(listing)"
  else
    start_dir "$tag"
    [[ "$path" == */* ]] && mkdir -p "${path%/*}"
    before=$(listing)
    name_run "$answer" "$SCRATCH/streams/$tag"
    check_status "name [$answer]" 0 $?
    check_same "name [$answer] makes [$path]" "$NOON_FILE" "$path"
    check "name [$answer]: nothing else touched" "$before" "$(listing | grep -v -F -x "f 317 ./$path")"
  fi
done
as_device_user no

# ---- an entry that only answers to the name ----
# Windows finds "Appunti importanti.txt" by its short alias APPU~DR2.TXT, and
# LEZÉ by lezé (it folds É, the program folds a to z only). dorva.exe leaves
# such an entry alone and reports no access (75); on Linux the names are
# other files, and the new one is made beside the old.
# existing entry | answer | the new file on Linux
aliases=("Appunti importanti.txt|appu~dr2.txt|APPU~DR2.TXT" "LEZÉ|lezé|LEZé")
for entry in "${aliases[@]}"; do
  IFS='|' read -r existing answer made <<<"$entry"
  start_dir "alias_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
  printf 'old\n' >"$existing"
  before=$(listing)
  stream="$SCRATCH/streams/alias_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
  name_run "$answer" "$stream"
  status=$?
  check "name [$answer] beside [$existing]: the old file kept" old "$(cat "$existing")"
  if [ -n "$ON_WINE" ]; then
    check_status "name [$answer] beside [$existing]" 75 "$status"
    check_report "name [$answer] beside [$existing]" "$stream" "Errore di accesso al percorso di ricerca del file"
    check "name [$answer] beside [$existing]: nothing touched" "$before" "$(listing)"
  else
    check_status "name [$answer] beside [$existing]" 0 "$status"
    check_same "name [$answer] beside [$existing] makes [$made]" "$NOON_FILE" "$made"
  fi
done

# The same entries on a Linux mount that answers to aliases and folds the
# case beyond a to z (vfat, exFAT, CIFS): modelled by a preloaded openat that
# opens the listed entry for the other name (alias_lookup.c). The entry is
# left alone there too, 75; an entry whose own name folds a to z is taken.
if [ -n "$ON_WINE" ]; then
  :  # the Windows file system itself is tried above
elif grep -q -a __asan_init "$DORVA"; then
  skip "entries behind aliases on a Linux mount" "the sanitizers' own openat comes before a preloaded one"
elif ! cc -shared -fPIC -o "$SCRATCH/alias_lookup.so" "$CLI_DIR/alias_lookup.c" -ldl 2>"$SCRATCH/cc.log"; then
  fail "alias_lookup.c does not build: $(head -3 "$SCRATCH/cc.log")"
else
  # existing entry | answer | what openat finds for the asked name | status
  folding=(
    "Appunti importanti.txt|appu~dr2.txt|APPU~DR2.TXT=Appunti importanti.txt|75"
    "LEZÉ|lezé|LEZé=LEZÉ|75"
    "esame|esame|ESAME=esame|0"
  )
  for entry in "${folding[@]}"; do
    IFS='|' read -r existing answer alias status <<<"$entry"
    start_dir "folding_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
    printf 'old\n' >"$existing"
    before=$(listing)
    stream="$SCRATCH/streams/folding_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
    printf '\n%s\n\n' "$answer" | LD_PRELOAD="$SCRATCH/alias_lookup.so" DORVA_ALIASES="$alias" frozen "$NOON" >"$stream"
    check_status "name [$answer] on a folding mount beside [$existing]" "$status" $?
    if [ "$status" == 75 ]; then
      check_report "name [$answer] on a folding mount" "$stream" "Errore di accesso al percorso di ricerca del file"
      check "name [$answer] on a folding mount: nothing touched" "$before" "$(listing)"
    else
      check_same "name [$answer] on a folding mount: [$existing] written" "$NOON_FILE" "$existing"
      check "name [$answer] on a folding mount: no other entry" "$(wc -l <<<"$before")" "$(listing | wc -l)"
    fi
  done
fi

# ---- devices ----
# NUL takes the file and keeps nothing.
for answer in NUL nul.txt 'sub\nul'; do
  as_device_user yes || { skip "name [$answer] under wine" "running as root, and no user to drop to"; continue; }
  start_dir "nul_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
  before=$(listing)
  name_run "$answer" "$SCRATCH/streams/nul"
  check_status "name [$answer]" 0 $?
  check "name [$answer]: nothing made" "$before" "$(listing)"
  if grep -q -a "GRUPPI DI NUMERI" "$SCRATCH/streams/nul"; then pass; else fail "name [$answer]: no summary"; fi
done

# CON is the console: with standard output redirected the practice text
# goes to the stream, between the last answer and the summary, and nothing
# is made on disk. The run is in a new session, so that it has no terminal.
for answer in CON con.txt 'sub\con' 'CONS:' 'scrn:'; do
  as_device_user yes || { skip "name [$answer] under wine" "running as root, and no user to drop to"; continue; }
  start_dir "con_$(printf '%s' "$answer" | md5sum | cut -c 1-8)"
  before=$(listing)
  printf '\n%s\n\n' "$answer" | setsid -w "${RUN_AS[@]}" env TZ=UTC faketime -f "2026-12-23 $NOON" "${DORVA_RUN[@]}" >"$SCRATCH/streams/con"
  check_status "name [$answer]" 0 $?
  check "name [$answer]: nothing made" "$before" "$(listing)"
  { printf '\r\n\r\n%s%s\r\n\r\n\r\n%s\r\n' "$FILE_PROMPT" "$answer" "$NUMBER_PROMPT"
    cat "$NOON_FILE"
    exam_summary 40 8 "$answer"; } >"$SCRATCH/streams/con.want"
  after_menu "$SCRATCH/streams/con" >"$SCRATCH/streams/con.got"
  check_same "name [$answer]: practice text on the stream" "$SCRATCH/streams/con.want" "$SCRATCH/streams/con.got"
done

# ---- one write(2) for the whole file ----
as_device_user no
start_dir strace
printf '\n\n\n' | TZ=UTC strace -f -qq -y -e trace=openat,write -o "$SCRATCH/trace" \
  faketime -f "2026-12-23 $NOON" "${DORVA_RUN[@]}" >/dev/null
check_same "strace run" "$NOON_FILE" ESAME
# -y names each descriptor's file, so a reused descriptor number is no trap.
writes=$(grep -E 'write\([0-9]+<[^>]*/strace/ESAME>' "$SCRATCH/trace" | awk -F' = ' '{ print $NF }' | tr '\n' ' ')
check "writes to ESAME" "317 " "$writes"

finish
