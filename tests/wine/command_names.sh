#!/bin/bash
# dorva.exe play and check under wine with files named in letters that no
# ANSI code page holds together (Greek, Cyrillic) and è: FILE, COPY, OUT and
# --sheet are found and made under their own names, and the sheet, the
# error lines and the history line name them in UTF-8.
# usage: bash tests/wine/command_names.sh DORVA_EXE
if [ $# -ne 1 ]; then
  echo "usage: bash tests/wine/command_names.sh DORVA_EXE" >&2
  exit 2
fi
CLI_DIR=$(cd "$(dirname "$0")/../cli" && pwd)
source "$CLI_DIR/../lib.sh" "$1"
source "$CLI_DIR/common.bash"
if [ -z "$ON_WINE" ]; then
  echo "usage: the program must be a Windows build's dorva.exe" >&2
  exit 2
fi
HISTORY=$(history_file "")

# run ARGS...: dorva.exe ARGS, with out, err (CR LF taken as LF) and status in $SCRATCH.
run() {
  "${DORVA_RUN[@]}" "$@" >"$SCRATCH/out.crlf" 2>"$SCRATCH/err.crlf"
  echo $? >"$SCRATCH/status"
  tr -d '\r' <"$SCRATCH/out.crlf" >"$SCRATCH/out"
  tr -d '\r' <"$SCRATCH/err.crlf" >"$SCRATCH/err"
}
status() { cat "$SCRATCH/status"; }
err() { cat "$SCRATCH/err"; }

in_fresh_dir names
GREEK=$'\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1'        # Ωμέγα
CYRILLIC=$'\xd0\xba\xd0\xbe\xd0\xbf\xd0\xb8\xd1\x8f'    # копия
E_GRAVE=$'\xc3\xa8'                                      # è
FILE="$GREEK.txt"
COPY="$CYRILLIC-$E_GRAVE.txt"
printf ' VVVVV \r\nABCDE FGHIJ KLMNO \r\n' >"$FILE"
printf 'ABCDE FGHIJ KLMNX\n' >"$COPY"

# ---- dorva play --wav ----
OUT="suon$E_GRAVE-$GREEK.wav"
"${DORVA_RUN[@]}" play --wav - - <"$FILE" >piped.wav 2>/dev/null
run play --wav "$OUT" "$FILE"
check_status "play --wav: a Greek FILE to an OUT with è" 0 "$(status)"
check_same "play --wav: OUT holds the sound of FILE" piped.wav "$OUT"
check "play --wav: no temporary file left" "" "$(ls -A | grep -v -x -F -e "$FILE" -e "$COPY" -e "$OUT" -e piped.wav)"
printf 'old' >"$OUT"
run play --wav "$OUT" "$FILE"
check_same "play --wav: an existing OUT replaced" piped.wav "$OUT"
MISSING="$CYRILLIC-$GREEK.txt"
run play --wav x.wav "$MISSING"
check_status "play: a missing FILE" 66 "$(status)"
check "play: the error line names it in UTF-8" 1 "$(grep -c -F "dorva play: cannot read $MISSING: " "$SCRATCH/err")"
printf 'ABC #\n' >"$GREEK-#.txt"
run play --wav x.wav "$GREEK-#.txt"
check "play: the note on '#' names FILE in UTF-8" 1 "$(grep -c -F "(1 in $GREEK-#.txt, " "$SCRATCH/err")"
rm -f x.wav
run play --wav "$CYRILLIC/x.wav" "$FILE"
check_status "play: OUT in a missing folder" 57 "$(status)"
check "play: that error line names OUT in UTF-8" 1 "$(grep -c -F "dorva play: cannot write $CYRILLIC/x.wav: " "$SCRATCH/err")"

# ---- dorva check ----
rm -f "$HISTORY"
SHEET="$CYRILLIC-$GREEK-sheet.txt"
run check --sheet "$SHEET" "$FILE" "$COPY"
check_status "check: a Greek FILE against a Cyrillic COPY (one error: not passed)" 1 "$(status)"
HEADING="Correzione della copia «$COPY» di «$FILE»"
check "check: the sheet's heading names both in UTF-8" 1 "$(grep -c -F "$HEADING" "$SCRATCH/out")"
check "check: the --sheet file has the same heading" 1 "$(tr -d '\r' <"$SHEET" | grep -c -F "$HEADING")"
check "check: the history line names FILE in UTF-8" "$FILE" "$(cut -f 2 "$HISTORY")"
check "check: the history line's counts" "15	1	1	0	0" "$(cut -f 4-8 "$HISTORY")"
cp "$FILE" ascii-file
cp "$COPY" ascii-copy
run check --json --no-history ascii-file ascii-copy
cp "$SCRATCH/out" ascii.json
run check --json --no-history "$FILE" "$COPY"
check_same "check --json: the same mark as for ASCII names" ascii.json "$SCRATCH/out"
run check --no-history "$FILE" "$MISSING"
check_status "check: a missing COPY" 2 "$(status)"
check "check: the error line names it in UTF-8" 1 "$(grep -c -F "dorva check: '$MISSING' cannot be read: " "$SCRATCH/err")"
run check --no-history --sheet "$CYRILLIC/$SHEET" "$FILE" "$COPY"
check_status "check: --sheet in a missing folder" 2 "$(status)"
check "check: that error line names it and says why" 1 \
  "$(grep -c -E "^dorva check: cannot write the sheet to '$CYRILLIC/$SHEET': .*[a-z]" "$SCRATCH/err")"

# ---- a refused word is echoed as typed ----
run play --wav x.wav "$FILE" "$MISSING"
check "play: an unexpected argument echoed in UTF-8" 1 \
  "$(grep -c -F "dorva play: unexpected argument '$MISSING'; see 'dorva play --help'" "$SCRATCH/err")"
run check --no-history "$FILE" "$COPY" "$MISSING"
check "check: an unexpected argument echoed in UTF-8" 1 "$(grep -c -F "'$MISSING'" "$SCRATCH/err")"

# ---- dorva copy, the copy piped in after the sound ----
# The sound goes to ALSA's file plugin, which takes it as fast as it comes.
printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' \
  "$SCRATCH/captured.raw" >"$SCRATCH/alsa.conf"
rm -f "$HISTORY"
printf 'ABCDE FGHIJ KLMNO\n' | ALSA_CONFIG_PATH="$SCRATCH/alsa.conf" "${DORVA_RUN[@]}" copy "$FILE" \
  >"$SCRATCH/out.crlf" 2>"$SCRATCH/err"
check_status "copy: a Greek FILE" 0 "$?"
check "copy: the sheet's heading names it in UTF-8" 1 \
  "$(tr -d '\r' <"$SCRATCH/out.crlf" | grep -c -F "Correzione della copia di «$FILE»")"
check "copy: the history line names it in UTF-8" "$FILE" "$(cut -f 2 "$HISTORY")"
finish
