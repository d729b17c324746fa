# Helpers shared by the end-to-end scripts in this folder, sourced after
# tests/lib.sh. CLI_DIR must be set (absolute) by the script before lib.sh
# moves into its scratch directory.

export LC_ALL=C
# Runs that start dorva under faketime here, not through `frozen`, need the
# sanitizer runtime to accept libfaketime ahead of it as well.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
MODEL=(python3 "$CLI_DIR/reference_model.py")
NOON=12:00:00

# The model's practice file for a mode and its inputs: model exam N TIME ...
model() { "${MODEL[@]}" "$@"; }

# check_same NAME EXPECTED_FILE ACTUAL_FILE: byte for byte.
check_same() {
  if [ ! -e "$3" ]; then
    fail "$1: $3 does not exist"
  elif cmp -s "$2" "$3"; then
    pass
  else
    fail "$1: $3 differs from $2 ($(wc -c <"$3") vs $(wc -c <"$2") bytes, first difference: $(cmp "$2" "$3" 2>&1 | head -1))"
  fi
}

# check_status NAME EXPECTED ACTUAL
check_status() { check "$1 exit status" "$2" "$3"; }

# in_fresh_dir NAME: a new empty directory under the scratch directory, made current.
in_fresh_dir() {
  mkdir -p "$SCRATCH/$1"
  cd "$SCRATCH/$1" || exit 1
}

# rep TEXT COUNT: TEXT written COUNT times.
rep() {
  local i
  for ((i = 0; i < $2; i++)); do printf '%s' "$1"; done
}

# slot_pattern FILE: one character per slot of an exam file, D for a digit
# group, L for a letter group, _ for an empty slot, ? for anything else.
slot_pattern() {
  tail -c +10 "$1" | tr -d '\r\n' | awk 'BEGIN { FS = "[ ]" } {
    out = ""
    for (i = 1; i < NF; i++) {
      if ($i ~ /^[0-9][0-9][0-9][0-9][0-9]$/) out = out "D"
      else if ($i ~ /^[A-Z][A-Z][A-Z][A-Z][A-Z]$/) out = out "L"
      else if ($i == "") out = out "_"
      else out = out "?"
    }
    print out
  }'
}

# count_of CHAR TEXT
count_of() {
  local only=${2//[^$1]/}
  printf '%s' "${#only}"
}

# check_report NAME STREAM_FILE MESSAGE: the stream ends with the report row
# (CR LF, the message, " nel ", "modulo ", the module field "DORVA   ",
# " all'indirizzo ", SSSS:OOOO, CR LF) and holds no other report row.
check_report() {
  local head="$3 nel modulo DORVA    all'indirizzo "
  local length=$((2 + ${#head} + 9 + 2))
  local got want address
  got=$(tail -c "$length" "$2" | od -An -v -tx1 | tr -d ' \n')
  want=$(printf '\r\n%s' "$head" | od -An -v -tx1 | tr -d ' \n')
  address=$(tail -c 11 "$2" | head -c 9)
  if [ "${got:0:${#want}}" == "$want" ] && [ "${got: -4}" == 0d0a ] &&
     [[ "$address" =~ ^[0-9A-F]{4}:[0-9A-F]{4}$ ]]; then
    pass
  else
    fail "$1: the stream does not end with the report row for \"$3\": [$(tail -c 120 "$2" | od -An -c | tr -s ' \n' ' ')]"
  fi
  check "$1 report rows" 1 "$(grep -c -a "nel modulo DORVA" "$2")"
}

# listing: the names in the current directory tree, with types and sizes.
listing() { find . -printf '%y %s %p\n' | sort; }

CRLF=$'\r\n'
MENU_PROMPT=" $(rep _ 45) ?  "
FILE_PROMPT=" IMPOSTA Nome FILE di Uscita ...."
NUMBER_PROMPT=" IMPOSTA i Gruppi di Numeri .. "
SET_PROMPT=" IMPOSTA i Caratteri che vuoi Usare .. "
SUMMARY_RULE="   $(rep $'\xcd' 46)"

# after_menu STREAM: the stream from the menu answer on (the start-up
# screen and the menu prompt cut off).
after_menu() {
  local offset
  offset=$(grep -a -b -o -F -e "$MENU_PROMPT" "$1" | head -1 | cut -d: -f1)
  tail -c +$((offset + ${#MENU_PROMPT} + 1)) "$1"
}

# number_line LABEL VALUE: a label and a number item, then CR LF.
number_line() {
  local sign=' '
  [ "$2" -lt 0 ] && sign=''
  printf '%s%s%s \r\n' "$1" "$sign" "$2"
}

summary_head() {
  printf '%s%s%s%s%s' "$CRLF" "$CRLF" "$CRLF" "$CRLF" "$CRLF"
  printf '%s\r\n     GRUPPI TOTALI :  48%s\r\n' "$SUMMARY_RULE" "$(rep ' ' 16)"
}

# file_name_line NAME: the label, then the name under the placement rule.
file_name_line() {
  local label="     NOME FILE DI USCITA:   "
  if [ "${#1}" -gt $((80 - ${#label})) ]; then
    printf '%s\r\n%s\r\n' "$label" "$1"
  else
    printf '%s%s\r\n' "$label" "$1"
  fi
}

# exam_summary LETTERS DIGITS NAME
exam_summary() {
  summary_head
  number_line "     GRUPPI DI LETTERE  :   " "$1"
  number_line "     GRUPPI DI NUMERI   :   " "$2"
  file_name_line "$3"
  printf '%s\r\n' "$SUMMARY_RULE"
}

# learning_summary SET NAME
learning_summary() {
  summary_head
  printf '     GRUPPI formati dai seguenti caratteri :   \r\n'
  if [ "${#1}" -gt 75 ]; then printf '     \r\n%s\r\n' "$1"; else printf '     %s\r\n' "$1"; fi
  file_name_line "$2"
  printf '%s\r\n\r\n\r\n' "$SUMMARY_RULE"
}

# random_summary NAME
random_summary() {
  summary_head
  printf '\r\n     SONO STATI CREATI DEI GRUPPI RANDOM\r\n'
  printf '     CON TUTTI I CARATTERI DI USO CORRENTE ...\r\n\r\n'
  file_name_line "$1"
  printf '%s\r\n\r\n\r\n' "$SUMMARY_RULE"
}

# retry_lines MESSAGE: what follows an answer that cannot be read (MESSAGE
# empty for the plain retry).
retry_lines() {
  printf '\r\n'
  if [ -n "$1" ]; then printf '%s\r\n' "$1"; fi
  printf 'Ricominciare da capo\r\n'
}

# fresh_history: the history kept under $SCRATCH (XDG_DATA_HOME), its file
# in HISTORY; dorva.exe's is the prefix's, cleared of earlier runs' marks.
fresh_history() {
  export XDG_DATA_HOME="$SCRATCH/data"
  HISTORY=$(history_file "$XDG_DATA_HOME")
  [ -z "$ON_WINE" ] || forget_history "$HISTORY"
}

# sound_into_file FILE [CONF]: the default sound device is ALSA's file
# plugin, which takes the samples into FILE as fast as they come; its
# configuration in CONF ($SCRATCH/alsa.conf).
sound_into_file() {
  local conf=${2:-$SCRATCH/alsa.conf}
  printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$1" >"$conf"
  export ALSA_CONFIG_PATH="$conf"
}
