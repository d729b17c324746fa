#!/bin/bash
# The commands in the user's language: an Italian locale gets each command's
# help, its error lines and the sheet in Italian, another locale English, and
# the C and POSIX locales the help and errors in English with the sheet in
# Italian, as they always were. LANGUAGE and LC_MESSAGES are honoured as
# gettext honours them; the JSON and the history line are the same in every
# language; the dialogue opens no catalogue. The Italian cases skip when
# it_IT.UTF-8 is not generated (scripts/test generates it).
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

if ! locale -a 2>/dev/null | grep -qix 'it_IT\.utf8'; then
  skip "the commands in Italian" "it_IT.UTF-8 is not generated (localedef -i it_IT -f UTF-8 it_IT.UTF-8)"
  finish
  exit
fi
# The build's catalogues, where the installed program has share/locale.
export TEXTDOMAINDIR
TEXTDOMAINDIR=$(dirname "$DORVA")/locale
export XDG_DATA_HOME="$SCRATCH/data"
# The program without the LC_ALL=C of these scripts (or wine's C.UTF-8).
if [ -n "$ON_WINE" ]; then RUN=("${DORVA_RUN[@]:2}"); else RUN=("${DORVA_RUN[@]}"); fi
# in_locale "VAR=VALUE ..." ARG...: dorva ARG... with those settings alone,
# standard output in out, standard error in err.
in_locale() {
  local settings=$1
  shift
  # shellcheck disable=SC2086  # the settings are words
  env -u LC_ALL -u LANG -u LC_MESSAGES -u LANGUAGE $settings "${RUN[@]}" "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"
  # Windows ends the lines of redirected text with CR LF.
  sed -i 's/\r$//' "$SCRATCH/out" "$SCRATCH/err"
}
IT="LC_ALL=it_IT.UTF-8"
EN="LANG=en_US.UTF-8"

# Each command's help, first line, and one refusal, in the C locale, in
# Italian and in English.
for command in play check copy stats text; do
  for settings in "LC_ALL=C" "LC_ALL=POSIX" "$EN" "$IT"; do
    in_locale "$settings" "$command" --help
    expected="Usage: dorva $command"
    [ "$settings" = "$IT" ] && expected="Uso: dorva $command"
    check "$command --help, $settings" "$expected" "$(head -c ${#expected} "$SCRATCH/out")"
  done
done
printf 'ABCDE FGHIJ\n' >"$SCRATCH/FILE"
printf 'ABCDE FGHIX\n' >"$SCRATCH/COPY"
refusal() {
  local settings=$1 expected=$2
  shift 2
  in_locale "$settings" "$@"
  check "$* in $settings" "$expected" "$(cat "$SCRATCH/err")"
}
for settings in "LC_ALL=C" "$EN"; do
  refusal "$settings" "dorva play: --wpm wants a whole number from 5 to 60, not '99'; see 'dorva play --help'" \
    play --wpm 99 FILE
  refusal "$settings" "dorva check: COPY is needed after 'FILE'; see 'dorva check --help'" check FILE
  refusal "$settings" "dorva copy: --wpm wants a whole number from 5 to 60, not '99'; see 'dorva copy --help'" copy --wpm 99 FILE
  refusal "$settings" "dorva stats: unknown option '--all'; see 'dorva stats --help'" stats --all
done
refusal "$IT" "dorva play: --wpm vuole un numero intero da 5 a 60, non '99'; vedi 'dorva play --help'" \
  play --wpm 99 FILE
refusal "$IT" "dorva check: manca COPIA dopo 'FILE'; vedi 'dorva check --help'" check FILE
refusal "$IT" "dorva copy: --wpm vuole un numero intero da 5 a 60, non '99'; vedi 'dorva copy --help'" copy --wpm 99 FILE
refusal "$IT" "dorva stats: opzione sconosciuta '--all'; vedi 'dorva stats --help'" stats --all

# The newer options and refusals: copy's --volume in its help, a reading
# that is none, and --sheet that would replace FILE.
volume_line() {
  in_locale "$1" copy --help
  check "copy --help's --volume, $1" "$2" "$(grep -e '--volume DB' "$SCRATCH/out" | tail -n 1)"
}
volume_line "LC_ALL=C" "  --volume DB      the tone's peak in dB below full scale, 0 to 60 (6)"
volume_line "$EN" "  --volume DB      the tone's peak in dB below full scale, 0 to 60 (6)"
volume_line "$IT" "  --volume DB      il picco della nota in dB sotto il fondo scala, da 0 a 60 (6)"
for settings in "LC_ALL=C" "$EN"; do
  refusal "$settings" "dorva play: --encoding wants utf-8, utf-16, cp437 or cp1252, not 'latin9'; see 'dorva play --help'" \
    play --encoding latin9 FILE
  refusal "$settings" \
    "dorva check: --sheet 'FILE' is FILE itself: the sheet would replace the practice file; nothing was written" \
    check --sheet FILE FILE COPY
done
refusal "$IT" "dorva play: --encoding vuole utf-8, utf-16, cp437 o cp1252, non 'latin9'; vedi 'dorva play --help'" \
  play --encoding latin9 FILE
refusal "$IT" "dorva check: --sheet 'FILE' è FILE stesso: il foglio sostituirebbe il file di esercizio; non è stato scritto nulla" \
  check --sheet FILE FILE COPY

# LANGUAGE before the locale, its first language with a catalogue; ignored
# in the C locale. LC_MESSAGES alone chooses the messages' language.
refusal "$IT LANGUAGE=en" "dorva stats: unknown option '--all'; see 'dorva stats --help'" stats --all
refusal "$IT LANGUAGE=fr:it" "dorva stats: opzione sconosciuta '--all'; vedi 'dorva stats --help'" stats --all
refusal "LC_ALL=C LANGUAGE=it" "dorva stats: unknown option '--all'; see 'dorva stats --help'" stats --all
refusal "LANG=C LC_MESSAGES=it_IT.UTF-8" "dorva stats: opzione sconosciuta '--all'; vedi 'dorva stats --help'" \
  stats --all

# The sheet, on standard output and in --sheet's file: Italian in Italian and
# in the C locale (the same bytes), English in English.
sheet() {
  in_locale "$1" check --no-history --sheet "$SCRATCH/sheet" FILE COPY
  sed -i 's/\r$//' "$SCRATCH/sheet"
  cp "$SCRATCH/out" "$SCRATCH/sheet-out"
}
sheet "LC_ALL=C"
cp "$SCRATCH/sheet-out" "$SCRATCH/sheet-c"
check "sheet, C: Italian heading" "Correzione della copia «COPY» di «FILE»" "$(head -n 1 "$SCRATCH/sheet-out")"
sheet "$IT"
check_same "sheet, Italian: the C locale's" "$SCRATCH/sheet-c" "$SCRATCH/sheet-out"
check_same "sheet file, Italian: the C locale's" "$SCRATCH/sheet-c" "$SCRATCH/sheet"
sheet "$EN"
check "sheet, English: heading" "Marking of the copy «COPY» of «FILE»" "$(head -n 1 "$SCRATCH/sheet-out")"
check "sheet, English: totals, a decimal point" "Characters sent 10, errors 1 (10.0 %): wrong 1, missed 0, extra 0" \
  "$(sed -n 7p "$SCRATCH/sheet-out")"
check "sheet, English: verdict" "Errors allowed 0: test NOT passed" "$(sed -n 8p "$SCRATCH/sheet-out")"
check "sheet file, English: heading" "Marking of the copy «COPY» of «FILE»" "$(head -n 1 "$SCRATCH/sheet")"

# The JSON mark, the history line and its progress JSON: one in every language.
for settings in "LC_ALL=C" "$IT" "$EN"; do
  in_locale "$settings" check --json --no-history FILE COPY
  cp "$SCRATCH/out" "$SCRATCH/json-$settings"
  rm -f "$(history_file "$XDG_DATA_HOME")"
  in_locale "$settings" check FILE COPY
  cut -f 2- "$(history_file "$XDG_DATA_HOME")" >"$SCRATCH/history-$settings" 2>/dev/null
  in_locale "$settings" stats --json
  sed 's/"when":"[^"]*"//' "$SCRATCH/out" >"$SCRATCH/stats-$settings"
done
for settings in "$IT" "$EN"; do
  check_same "JSON mark, $settings" "$SCRATCH/json-LC_ALL=C" "$SCRATCH/json-$settings"
  check_same "history line, $settings" "$SCRATCH/history-LC_ALL=C" "$SCRATCH/history-$settings"
  check_same "stats --json, $settings" "$SCRATCH/stats-LC_ALL=C" "$SCRATCH/stats-$settings"
done
# stats itself speaks the language.
in_locale "$EN" stats
check "stats, English" "Progress: 1 mark since" "$(head -c 22 "$SCRATCH/out")"
in_locale "$IT" stats
in_locale "$EN" stats
check "stats, English: the date" "Progress: 1 mark since $(LC_ALL=C date +'%-d %B %Y')" "$(head -n 1 "$SCRATCH/out")"
check "stats, English: the verdict" 1 "$(sed -n 4p "$SCRATCH/out" | grep -c ' NOT passed ')"
in_locale "$IT" stats
check "stats, Italian" "Progressi: 1 correzione dal" "$(head -c 27 "$SCRATCH/out")"
check "stats, Italian: the verdict" 1 "$(sed -n 4p "$SCRATCH/out" | grep -c ' NON superata ')"
# The C locale's date is the Italian one, as it always was.
in_locale "LC_ALL=C" stats
check "stats, C: the date" "Progressi: 1 correzione dal $(LC_ALL=it_IT.UTF-8 date +'%-d %B %Y')" \
  "$(head -n 1 "$SCRATCH/out")"

# The dialogue, in Italian, opens no catalogue; a command does.
if [ -n "$ON_WINE" ]; then
  skip_once "the dialogue's files" "the system calls are the Linux binary's"
else
  printf 'x\n' | env LC_ALL=it_IT.UTF-8 strace -f -e trace=open,openat -o "$SCRATCH/trace" "$DORVA" >/dev/null 2>&1
  check "dialogue in Italian: no catalogue opened" "" "$(grep -E 'LC_MESSAGES|dorva\.mo' "$SCRATCH/trace")"
  env LC_ALL=it_IT.UTF-8 strace -f -e trace=open,openat -o "$SCRATCH/trace" "$DORVA" stats --help >/dev/null 2>&1
  check "stats --help in Italian: its catalogue opened" 1 "$(grep -c 'it/LC_MESSAGES/dorva\.mo' "$SCRATCH/trace")"
fi

# dorva text's words and contacts are in the user's language unless
# --language names one: Italian for an Italian locale, else English.
for settings in "LC_ALL=C" "$EN" "$IT"; do
  in_locale "$settings" text words --count 200 --seed 9
  language=en
  [ "$settings" = "$IT" ] && language=it
  check "text words in $settings: the list of '$language'" "" \
    "$(tail -n +2 "$SCRATCH/out" | tr ' ' '\n' | grep -v '^$' | grep -vxF -f "$CLI_DIR/../../data/texts/words-$language.txt" | head -3)"
done
in_locale "$IT" text qso --seed 9 --language en
check "text qso --language en in Italian" 1 "$(grep -c 'TNX FER CALL' "$SCRATCH/out")"
finish
