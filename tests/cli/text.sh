#!/bin/bash
# dorva text: words only from the list compiled in or given, contacts,
# abbreviations and callsigns; every text plays without a note and is marked
# whole against itself; the same seed gives the same bytes; -o writes CR LF
# line ends; the meanings of the abbreviations drawn; the groups of the three
# modes are the dialogue's files at the seed's time of day; bad arguments
# refused with one line and status 2, nothing written.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"
DATA="$CLI_DIR/../../data/texts"

in_fresh_dir text
text() { "${DORVA_RUN[@]}" text "$@" 2>err; }
# The words of a text, one a line: its header and line ends aside.
words() { tail -n +2 "$1" | tr -d '\r' | tr ' ' '\n' | grep -v '^$'; }
# The words of standard input that are not callsigns of the forms on the air.
not_calls() { grep -vE '^([A-Z0-9]+/)?[A-Z0-9]{1,3}[0-9][A-Z]{1,4}(/P|/M|/QRP)?$'; }

# ---- words only from the list ----
for language in it en; do
  text words --language "$language" --count 400 --seed 11 -o "words.$language"
  check_status "words in $language" 0 "$?"
  check "words in $language: no line on standard error" "" "$(cat err)"
  check "words in $language: as many as asked" 400 "$(words "words.$language" | wc -l)"
  check "words in $language: all from the list" "" \
    "$(words "words.$language" | grep -vxF -f "$DATA/words-$language.txt" | head -3)"
  check "words in $language: many different ones" 1 "$([ "$(words "words.$language" | sort -u | wc -l)" -gt 150 ] && echo 1)"
done
check "the two languages differ" 1 "$(cmp -s words.it words.en || echo 1)"

# A list given: a line with a sign without a code, or of two words, is
# dropped with a note; only its words are drawn.
printf 'alfa\r\nbravo\n\n100%%\ncharlie delta\necho\n' >list
text words --words list --count 60 --seed 3 -o from.list
check_status "--words" 0 "$?"
check "--words: the note" 1 "$(grep -c "^dorva text: note: lines of list that .* are left out (2, the first at line 4)" err)"
check "--words: only its words" "alfa bravo echo" "$(words from.list | sort -u | tr '\n' ' ' | sed 's/ $//')"

# ---- every kind plays without a note, and is marked whole ----
for kind in "words --language it" "words --language en" "qso --language it" "qso --language en" "abbrev" "calls" \
  "groups exam" "groups learning"; do
  # shellcheck disable=SC2086
  text $kind --seed 5 -o made.txt
  check_status "$kind" 0 "$?"
  "${DORVA_RUN[@]}" play --wav made.wav made.txt 2>err
  check_status "$kind: played" 0 "$?"
  check "$kind: played without a note" "" "$(cat err)"
  "${DORVA_RUN[@]}" check --no-history --json made.txt made.txt >mark.json 2>err
  check_status "$kind: marked against itself" 0 "$?"
done
# Three contacts are longer than check marks (1024 characters), yet play.
text qso --count 3 --seed 5 -o made.txt
check "three contacts: a <SK> to end each" 3 "$(grep -o '<SK> [A-Z0-9/]* DE [A-Z0-9/]* TU' made.txt | wc -l)"
check "three contacts: their calls are callsigns" "" \
  "$(grep -o '<SK> [A-Z0-9/]* DE [A-Z0-9/]* TU' made.txt | cut -d' ' -f2,4 | tr ' ' '\n' | not_calls)"
"${DORVA_RUN[@]}" play --wav made.wav made.txt 2>err
check "three contacts: played without a note" "0 " "$? $(cat err)"

# ---- the same seed, the same bytes; CR LF on every line ----
text qso --seed 42 -o one
text qso --seed 42 >two
check_same "the same seed: the same text" one two
text qso --seed 43 -o three
check "another seed: another text" 1 "$(cmp -s one three || echo 1)"
check "-o: the header first" " VVVVV " "$(head -n 1 one | tr -d '\r')"
check "-o: every line ends with CR LF" "$(wc -l <one)" "$(grep -c $'\r$' one)"
check "-o: no CR alone" "$(wc -l <one)" "$(tr -cd '\r' <one | wc -c)"

# ---- callsigns ----
text calls --count 300 --seed 6 -o calls.txt
check_status "calls" 0 "$?"
check "calls: as many as asked" 300 "$(words calls.txt | wc -l)"
check "calls: every one a callsign" "" "$(words calls.txt | not_calls | head -3)"
check "calls: five a line" "5" "$(tail -n +2 calls.txt | tr -d '\r' | awk '{ print NF }' | sort -u)"
check "calls: many different ones" 1 "$([ "$(words calls.txt | sort -u | wc -l)" -gt 290 ] && echo 1)"
text calls --count 300 --seed 6 >again.txt
check_same "calls: the same seed, the same calls" calls.txt again.txt

# ---- the groups of the modes ----
# group_file NAME SEED ANSWERS...: the dialogue's file NAME, written with
# ANSWERS at the time of day that SEED stands for, hundredths since midnight.
group_file() {
  local name=$1 seed=$2
  shift 2
  printf '%s\n' "$@" | frozen "$(printf '%02d:%02d:%02d' $((seed / 360000)) $((seed / 6000 % 60)) $((seed / 100 % 60)))" \
    >/dev/null
  check_status "$name: the dialogue" 0 "$?"
}
group_file ESAME 4320000 "" "" 3
text groups exam --digits 3 --seed 4320000 -o exam.txt
check_same "groups exam: the dialogue's file" ESAME exam.txt
group_file LEZIONE 2568900 A lezione kmr5
text groups learning --signs kmr5 --seed 2568900 -o learning.txt
check_same "groups learning: the dialogue's file" LEZIONE learning.txt
group_file CASO 8639900 R caso
text groups random --seed 8639900 -o random.txt
check_same "groups random: the dialogue's file" CASO random.txt
text groups random --seed 8639900 >again.txt
check_same "groups random: the same seed, the same groups" random.txt again.txt
text groups exam --seed 4320000 -o default.txt
check "groups exam: eight groups of digits by default" 8 "$(words default.txt | grep -c '^[0-9]*$')"

# ---- the meanings ----
# expected_meanings FIELD: the table's lines of the abbreviations drawn, in
# its order, with the meaning of that field (2 English, 3 Italian).
expected_meanings() {
  words abbrev.txt | sort -u >drawn
  awk -F'\t' -v field="$1" 'NR == FNR { drawn[$1] = 1; next } ($1 in drawn) { printf "%-6s%s\n", $1, $field }' \
    drawn "$DATA/abbreviations.txt"
}
# meanings LANGUAGE: the sheet of the meanings, a Windows build's CR LF as LF.
meanings() {
  text abbrev --count 30 --seed 8 --language "$1" -o abbrev.txt --meanings >meanings.out
  echo $? >status
  tr -d '\r' <meanings.out >meanings
}
meanings en
check_status "--meanings" 0 "$(cat status)"
expected_meanings 2 >expected
check_same "--meanings: those drawn, in English" expected meanings
meanings it
expected_meanings 3 >expected
check_same "--meanings: those drawn, in Italian" expected meanings

# ---- refused: one line, status 2, nothing written ----
refused() {
  local name=$1 pattern=$2
  shift 2
  "${DORVA_RUN[@]}" text "$@" >out 2>err
  check_status "$name" 2 "$?"
  check "$name: one line" 1 "$(wc -l <err)"
  check "$name: the line" 1 "$(grep -cF -- "$pattern" err)"
  check "$name: nothing on standard output" 0 "$(wc -c <out)"
  check "$name: no file" "" "$(ls kept 2>/dev/null)"
}
refused "no KIND" "no KIND of text" --count 5
refused "a bad KIND" "KIND wants words, qso, abbrev, calls or groups, not 'poems'" poems -o kept
refused "groups without a mode" "groups wants exam, learning or random" groups -o kept
refused "groups of a bad mode" "groups wants exam, learning or random, not 'free'" groups free -o kept
refused "--count with groups" "--count does not go with groups" groups exam --count 5 -o kept
refused "--digits 0" "--digits wants a whole number from 1 to 48, not '0'" groups exam --digits 0 -o kept
refused "--digits with learning" "--digits goes with groups exam only" groups learning --digits 3 -o kept
refused "--signs with exam" "--signs goes with groups learning only" groups exam --signs ABC -o kept
refused "--signs without a code" "--signs: 'A%' holds a character without a Morse code" groups learning --signs 'A%' -o kept
refused "--count 0" "--count wants a whole number from 1 to 10000, not '0'" words --count 0 -o kept
refused "--count too many" "--count wants a whole number from 1 to 10000, not '10001'" abbrev --count 10001 -o kept
refused "--count of contacts" "--count wants a whole number from 1 to 100 for qso, not '101'" qso --count 101 -o kept
refused "--seed not a number" "--seed wants a whole number from 0 to 4294967295" words --seed x -o kept
refused "--language" "--language wants it or en, not 'fr'" words --language fr -o kept
refused "--words missing" "'missing' cannot be read" words --words missing -o kept
printf '%%\n~~\n' >nothing
refused "--words with no word" "'nothing' cannot be used: " words --words nothing -o kept
refused "--words with qso" "--words goes with words only" qso --words list -o kept
refused "--meanings without -o" "--meanings writes them on standard output" abbrev --meanings
refused "two KINDs" "unexpected argument 'qso'" words qso -o kept
finish
