#!/bin/bash
# dorva check: a copy marked against a practice file, its status (0 passed,
# 1 not, 2 trouble), the sheet's bytes on a pipe and in a file, the JSON read
# back by python's json.tool, a group copied twice shown as an extra group, a
# UTF-8 and a code page 437 copy marked alike, bad texts refused with one
# line, and the line each mark adds to the history.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

fresh_history

# mark ARGS...: dorva check ARGS with out, err and status in $SCRATCH; a
# Windows build's CR LF line ends taken as LF.
mark() {
  "${DORVA_RUN[@]}" check "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"
  echo $? >"$SCRATCH/status"
  if [ -n "$ON_WINE" ]; then
    local stream
    for stream in out err; do
      tr -d '\r' <"$SCRATCH/$stream" >"$SCRATCH/$stream.lf" && mv "$SCRATCH/$stream.lf" "$SCRATCH/$stream"
    done
  fi
  return 0
}
status() { cat "$SCRATCH/status"; }
# json FIELD: a field of the JSON mark on standard output, as python prints it.
json() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$SCRATCH/out" "$1"; }

in_fresh_dir marks
printf ' VVVVV \r\nABCDE FGHIJ KLMNO \r\n' >three

# ---- the counts: copy | wrong missed extra | status ----
cases=(
  "ABCDE KLMNO|0 5 0|1"
  "ABCDE FGHIJ XX KLMNO|0 0 2|1"
  "ABCXE FGHJ KLMNO|1 1 0|1"
  "ABCDEFGHIJ KLMNO|0 0 0|0"
  "ABCDE FGHI JKLMNO|0 0 0|0"
  " VVVVV \r\nabcde fghij\r\nklmno\r\n|0 0 0|0"
  "|0 15 0|1"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r copy counts expected <<<"$entry"
  printf "$copy" >copy
  mark --json --no-history three copy
  check "[$copy] status" "$expected" "$(status)"
  check "[$copy] counts" "$counts" "$(json wrong) $(json missed) $(json extra)"
done
mark --json --no-history three three
check "the file itself: status" 0 "$(status)"
check "the file itself: errors" 0 "$(json errors)"

# The allowance: 12 of the 240 characters of an exam file by default.
printf '\n\n\n' | frozen >/dev/null
check "an exam file made" 1 "$(ls ESAME | wc -l)"
tail -c +10 ESAME | tr 'A-Z0-9' 'a-z0-9' >copy12
# Twelve characters made wrong, and then a thirteenth.
python3 - copy12 <<'PY'
import sys
path = sys.argv[1]
text = bytearray(open(path, 'rb').read())
spots = [i for i, b in enumerate(text) if chr(b).isalnum()]
for i in spots[:12]:
    text[i] = ord('*')
open(path, 'wb').write(text)
text[spots[12]] = ord('*')
open(path + '+', 'wb').write(text)
PY
mark --json --no-history ESAME copy12
check "twelve not received: passed" "0 12 12 True" "$(status) $(json missed) $(json max_errors) $(json passed)"
mark --json --no-history ESAME copy12+
check "thirteen: not passed" "1 13" "$(status) $(json errors)"
mark --json --no-history --max-errors 13 ESAME copy12+
check "--max-errors 13: passed" 0 "$(status)"
mark --json --no-history --max-errors=13 -- ESAME copy12+
check "--max-errors=13 -- FILE COPY: passed" 0 "$(status)"

# A random file's '#' is never sent: a copy of what was heard has no error,
# and '#' is no character of the mark; one typed in the copy is extra.
printf 'r\nr1\n' | frozen >/dev/null
check "a random file made, with its '#'" 1 "$(grep -c '#' R1 | grep -c '[1-9]')"
tail -n +2 R1 | tr -d '\r#' >heard
mark --json --no-history R1 heard
check "the random file as heard: status and errors" "0 0" "$(status) $(json errors)"
check "the random file as heard: '#' is not in by_character" "[]" \
  "$(python3 -c 'import json,sys; print([c for c in json.load(open(sys.argv[1]))["by_character"] if c["character"] == "#"])' "$SCRATCH/out")"
check "the random file as heard: its characters" "$(tail -n +2 R1 | tr -d ' \r\n#' | wc -c)" "$(json characters)"
mark --json --no-history R1 R1
check "the random file itself: each '#' extra" "$(tr -cd '#' <R1 | wc -c) 0 0" "$(json extra) $(json wrong) $(json missed)"

# ---- the JSON, read back whole ----
printf 'ABCDE QQ FGHXJ\n' >copy
mark --json --no-history three copy
# The same bytes from every build (a Windows build's line end aside).
printf '%s\n' '{"characters":15,"errors":8,"wrong":1,"missed":5,"extra":2,"max_errors":0,"passed":false,"groups":[{"sent":"ABCDE","copied":"ABCDE","errors":0},{"sent":"FGHIJ","copied":"FGHXJ","errors":1},{"sent":"KLMNO","copied":null,"errors":5}],"extra_groups":[{"after":1,"copied":"QQ"}],"by_character":[{"character":"A","sent":1,"wrong":0,"missed":0,"taken_for":{}},{"character":"B","sent":1,"wrong":0,"missed":0,"taken_for":{}},{"character":"C","sent":1,"wrong":0,"missed":0,"taken_for":{}},{"character":"D","sent":1,"wrong":0,"missed":0,"taken_for":{}},{"character":"E","sent":1,"wrong":0,"missed":0,"taken_for":{}},{"character":"F","sent":1,"wrong":0,"missed":0,"taken_for":{}},{"character":"G","sent":1,"wrong":0,"missed":0,"taken_for":{}},{"character":"H","sent":1,"wrong":0,"missed":0,"taken_for":{}},{"character":"I","sent":1,"wrong":1,"missed":0,"taken_for":{"X":1}},{"character":"J","sent":1,"wrong":0,"missed":0,"taken_for":{}},{"character":"K","sent":1,"wrong":0,"missed":1,"taken_for":{}},{"character":"L","sent":1,"wrong":0,"missed":1,"taken_for":{}},{"character":"M","sent":1,"wrong":0,"missed":1,"taken_for":{}},{"character":"N","sent":1,"wrong":0,"missed":1,"taken_for":{}},{"character":"O","sent":1,"wrong":0,"missed":1,"taken_for":{}}],"encoding":{"file":"utf-8","copy":"utf-8"}}' >expected.json
check_same "JSON: its bytes" expected.json "$SCRATCH/out"
check "JSON: json.tool reads it" 0 "$(python3 -m json.tool "$SCRATCH/out" >/dev/null; echo $?)"
check "JSON: the groups" \
  "[{'sent': 'ABCDE', 'copied': 'ABCDE', 'errors': 0}, {'sent': 'FGHIJ', 'copied': 'FGHXJ', 'errors': 1}, {'sent': 'KLMNO', 'copied': None, 'errors': 5}]" \
  "$(json groups)"
check "JSON: the extra group" "[{'after': 1, 'copied': 'QQ'}]" "$(json extra_groups)"
check "JSON: what I was taken for" "{'character': 'I', 'sent': 1, 'wrong': 1, 'missed': 0, 'taken_for': {'X': 1}}" \
  "$(python3 -c 'import json,sys; print([c for c in json.load(open(sys.argv[1]))["by_character"] if c["character"] == "I"][0])' "$SCRATCH/out")"

# A group copied twice is an extra group, both in JSON and on the sheet,
# and with extra characters the only errors the sheet says so.
printf ' VVVVV \r\nRKKDH KSWTC LMNOP \r\n' >repeat
printf 'RKKDH RKKDH KSWTC LMNOP\n' >repeat.copy
mark --json --no-history repeat repeat.copy
check "a group copied twice: the extra group" "[{'after': 1, 'copied': 'RKKDH'}]" "$(json extra_groups)"
check "a group copied twice: the next group's copy" "KSWTC 5" \
  "$(python3 -c 'import json,sys; m = json.load(open(sys.argv[1])); print(m["groups"][1]["copied"], m["errors"])' "$SCRATCH/out")"
mark --no-history repeat repeat.copy
cat >expected <<'SHEET'
Correzione della copia «repeat.copy» di «repeat»

  1 RKKDH       KSWTC LMNOP
    RKKDH RKKDH KSWTC LMNOP
          ^^^^^

Caratteri trasmessi 15, errori 5 (33,3 %): sbagliati 0, mancati 0, in più 5
Errori ammessi 0: prova NON superata
Nessun carattere trasmesso sbagliato, ma 5 caratteri in più.
SHEET
check_same "a group copied twice: the sheet" expected "$SCRATCH/out"

# Prosigns are one sign each, copied as written or as their own codes, and
# written back as written.
printf ' VVVVV \r\nDE IK2ABC <AR> <SK>\r\n' >prosigns
printf 'de ik2abc <ar> <sk>\n' >prosigns.copy
mark --json --no-history prosigns prosigns.copy
check "prosigns copied: status" 0 "$(status)"
check "prosigns copied: characters" 10 "$(json characters)"
printf 'DE IK2ABC + SK\n' >prosigns.copy
mark --json --no-history prosigns prosigns.copy
check "a prosign copied as letters: counts" "1 0 1" "$(json wrong) $(json missed) $(json extra)"
check "a prosign copied as letters: the group" "<SK> SK" \
  "$(python3 -c 'import json,sys; g = json.load(open(sys.argv[1]))["groups"][3]; print(g["sent"], g["copied"])' "$SCRATCH/out")"
mark --no-history prosigns prosigns.copy
printf '  1 DE IK2ABC + <SK> \n    DE IK2ABC + S   K\n                ^   ^\n' >expected
check_same "a prosign copied as letters: the sheet's columns" expected <(sed -n 3,5p "$SCRATCH/out")

# A character without a code is left out of FILE's marking as of its sound;
# --strict refuses FILE instead.
printf ' VVVVV \r\nABC 50%% D~E\r\n' >nocode
printf 'ABC 50 DE\n' >nocode.copy
mark --json --no-history nocode nocode.copy
check "characters without a code: left out" "0 7" "$(status) $(json characters)"
mark --strict --no-history nocode nocode.copy
check "--strict: refused" 2 "$(status)"
check "--strict: the line" 1 "$(grep -c "^dorva check: FILE holds a character without a Morse code" "$SCRATCH/err")"

# ---- the sheet on a pipe, byte for byte ----
mark --no-history three copy
check_status "sheet" 1 "$(status)"
cat >expected <<'SHEET'
Correzione della copia «copy» di «three»

  1 ABCDE    FGHIJ KLMNO
    ABCDE QQ FGHXJ ·····
          ^^    ^  ^^^^^

Caratteri trasmessi 15, errori 8 (53,3 %): sbagliati 1, mancati 5, in più 2
Errori ammessi 0: prova NON superata
Caratteri sbagliati (errori/trasmessi → presi per):
  I 1/1 → X 1 volta                       K 1/1 mancato 1 volta
  L 1/1 mancato 1 volta                   M 1/1 mancato 1 volta
  N 1/1 mancato 1 volta                   O 1/1 mancato 1 volta
SHEET
check_same "the sheet on a pipe" expected "$SCRATCH/out"
check "the sheet: no control byte" 0 "$(LC_ALL=C grep -c $'[\x01\x02\x1b]' "$SCRATCH/out")"
mark --no-history --sheet sheet.txt three copy
if [ -n "$ON_WINE" ]; then
  check "--sheet OUT: CR LF line ends" "$(wc -l <sheet.txt)" "$(grep -c $'\r$' sheet.txt)"
  tr -d '\r' <sheet.txt >sheet.lf
  check_same "--sheet OUT: the same sheet" expected sheet.lf
else
  check_same "--sheet OUT: the same sheet" expected sheet.txt
fi
check "--sheet OUT: no file left beside it" "sheet.txt" "$(ls sheet.txt*)"
rm -f sheet.lf

# The heading within 80 columns however long the names: each loses its start,
# never the file's own name. A terminal's columns: none for a combining
# mark, two for a wide character.
columns() {
  python3 -c 'import sys, unicodedata as u
w = lambda c: 0 if u.category(c) in ("Mn", "Me", "Cf") else 2 if u.east_asian_width(c) in "WF" else 1
print(sum(w(c) for c in sys.argv[1]))' "$1"
}
LONG="una cartella dal nome piuttosto lungo"
WIDE=$'\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe7\xb7\xb4\xe7\xbf\x92'  # 日本語の練習
GRAVE=$'e\xcc\x80'                                                                 # è, decomposed
mkdir -p "$LONG" "$WIDE $GRAVE $LONG"
cp three "$LONG/ESAME"
cp copy "$LONG/la copia del pomeriggio.txt"
cp three "$WIDE $GRAVE $LONG/ESAME"
headings=(
  "$LONG/ESAME|$LONG/la copia del pomeriggio.txt|ESAME|pomeriggio.txt"
  "$WIDE $GRAVE $LONG/ESAME|$LONG/la copia del pomeriggio.txt|ESAME|pomeriggio.txt"
  "$WIDE $GRAVE $LONG/ESAME|three|ESAME|three"
  "three|$WIDE $GRAVE $LONG/ESAME|three|ESAME"
)
for entry in "${headings[@]}"; do
  IFS='|' read -r file copy file_end copy_end <<<"$entry"
  mark --no-history "$file" "$copy"
  heading=$(head -n 1 "$SCRATCH/out")
  check "[$heading] within 80 columns" yes "$([ "$(columns "$heading")" -le 80 ] && echo yes)"
  check "[$heading] the ends of the names" 1 "$(grep -c -F "$copy_end» di «" <<<"$heading")"
  check "[$heading] FILE's end" 1 "$(grep -c -F "$file_end»" <<<"$heading")"
done
check "a name that fits is whole" "Correzione della copia «…$LONG/ESAME» di «three»" "$heading"

# A copy in UTF-8 and the same copy in code page 437 bytes: one mark.
printf 'PERCH\xc3\x89 CITT\xc3\x80\n' >accents
printf 'perch\xc3\xa9 citt\xc3\xa0\n' >copy.utf8
printf 'perch\x82 citt\x85\n' >copy.437
mark --json --no-history accents copy.utf8
cp "$SCRATCH/out" utf8.json
check "UTF-8 copy: no error" 0 "$(json errors)"
mark --json --no-history accents copy.437
# but_encoding JSON: the mark without the key that says how the texts were read.
but_encoding() { python3 -c 'import json,sys; m = json.load(open(sys.argv[1])); m.pop("encoding"); print(m)' "$1"; }
check "code page 437 copy: the same mark" "$(but_encoding utf8.json)" "$(but_encoding "$SCRATCH/out")"
check "code page 437 copy: read so" "{'file': 'utf-8', 'copy': 'cp437'}" "$(json encoding)"

# Notepad's copies: "ANSI" on an Italian Windows is Windows-1252, "Unicode"
# (and PowerShell's '>') UTF-16 with a byte-order mark, either end first.
printf ' VVVVV \r\nPERCH\xc3\x89 \xc3\x88 CITT\xc3\x80 \r\n' >notepad
printf 'perch\xc9 \xc8 citt\xc0\r\n' >copy.1252
mark --json --no-history notepad copy.1252
check "Windows-1252 copy: no error" "0 0" "$(status) $(json errors)"
check "Windows-1252 copy: read so" "{'file': 'utf-8', 'copy': 'cp1252'}" "$(json encoding)"
mark --no-history notepad copy.1252
check "Windows-1252 copy: the sheet says so" "Il file è letto come utf-8, la copia come cp1252." "$(tail -n 1 "$SCRATCH/out")"
mark --json --no-history --encoding cp437 notepad copy.1252
check "--encoding cp437: the copy read so, marked wrong" "1 cp437" "$(status) $(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["encoding"]["copy"])' "$SCRATCH/out")"
for end in le be; do
  printf 'perch\xc3\xa9 \xc3\xa8 citt\xc3\xa0\r\n' | iconv -f utf-8 -t "utf-16$end" >"copy.16$end"
  { if [ $end = le ]; then printf '\xff\xfe'; else printf '\xfe\xff'; fi; cat "copy.16$end"; } >"copy.bom$end"
  mark --json --no-history notepad "copy.bom$end"
  check "UTF-16 $end copy: no error" "0 0 utf-16$end" \
    "$(status) $(json errors) $(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["encoding"]["copy"])' "$SCRATCH/out")"
done
mark --json --no-history --encoding utf-16 notepad copy.16le
check "--encoding utf-16: a copy without its mark, no error" "0 0" "$(status) $(json errors)"
# The limits count characters: a copy of 40000 characters is 80002 bytes in UTF-16.
python3 -c 'import sys; sys.stdout.buffer.write(("perch\u00e9 \u00e8 citt\u00e0" + " " * 39982).encode("utf-16"))' >copy.long16
mark --json --no-history notepad copy.long16
check "a UTF-16 copy of 40000 characters: marked" "0 0" "$(status) $(json errors)"
# Standard input as the copy.
"${DORVA_RUN[@]}" check --json --no-history accents - <copy.utf8 | tr -d '\r' >stdin.json
check_same "COPY '-': the same mark" utf8.json stdin.json

# ---- trouble: status 2 and one line on standard error ----
mkdir folder
printf 'AB\0CD' >binary
head -c 70000 /dev/zero | tr '\0' ' ' >enormous
python3 -c 'print(" ".join(["ABCDE"] * 300))' >many
troubles=(
  "missing three|cannot be read"
  "three missing|cannot be read"
  "folder three|cannot be read"
  "binary three|is not text"
  "three binary|is not text"
  "three enormous|more than 65536 characters"
  "--encoding latin9 three three|--encoding wants utf-8, utf-16, cp437 or cp1252"
  "three copy.1252 --encoding utf-8|is not utf-8 text"
  "many three|more than 1024 characters"
  "--bogus three three|dorva check: unknown option '--bogus'; see 'dorva check --help'"
  "--max three three|unknown option '--max'"
  "--max-errors x three three|--max-errors wants a whole number from 0 to 100000, not 'x'"
  "--max-errors|--max-errors wants a value"
  "three|COPY is needed after 'three'"
  "|FILE and COPY are needed"
  "three three three|unexpected argument 'three'"
  "- three|cannot be standard input"
  "--sheet nowhere/sheet three three|cannot write the sheet"
)
for entry in "${troubles[@]}"; do
  read -r -a words <<<"${entry%%|*}"
  mark --no-history "${words[@]}"
  check_status "[${entry%%|*}]" 2 "$(status)"
  check "[${entry%%|*}]: one line on standard error" 1 "$(wc -l <"$SCRATCH/err")"
  check "[${entry%%|*}]: says why" 1 "$(grep -c -- "${entry#*|}" "$SCRATCH/err")"
done
check "the sheet not made in a missing directory" "" "$(ls -A nowhere 2>/dev/null)"

# A reader that leaves early: status 2, never death by SIGPIPE.
statuses=""
for round in 1 2 3 4 5 6 7 8 9 10; do
  "${DORVA_RUN[@]}" check --json --no-history ESAME copy12 2>/dev/null | true
  statuses+="${PIPESTATUS[0]} "
done
check "a closed pipe: status 0 or 2 only" "" "$(tr ' ' '\n' <<<"$statuses" | grep -vxE '0|2|')"

# ---- the history ----
rm -f "$HISTORY"
mark three copy
check "history: one line" 1 "$(wc -l <"$HISTORY")"
check "history: its fields" "three	-	15	8	1	5	2" "$(cut -f 2-8 "$HISTORY")"
check "history: when" 1 "$(cut -f 1 "$HISTORY" | grep -cE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$')"
check "history: the characters" "A:1:0 B:1:0 C:1:0 D:1:0 E:1:0 F:1:0 G:1:0 H:1:0 I:1:1 J:1:0 K:1:1 L:1:1 M:1:1 N:1:1 O:1:1" \
  "$(cut -f 9 "$HISTORY")"
check "history: both speeds, the allowance and the verdict" "-	0	fail" "$(cut -f 10-12 "$HISTORY")"
mark --no-history three copy
check "--no-history: no line" 1 "$(wc -l <"$HISTORY")"

# A mark that ends in trouble adds no line: it will be run again.
mark --sheet "$SCRATCH/no/such/sheet.txt" three copy
check_status "a sheet not written" 2 "$(status)"
check "a sheet not written: no line" 1 "$(wc -l <"$HISTORY")"
"${DORVA_RUN[@]}" check three copy >/dev/full 2>/dev/null
check_status "a full standard output" 2 "$?"
check "a full standard output: no line" 1 "$(wc -l <"$HISTORY")"

# A last line without its line end (an editor took it) gets it back before
# the next mark, which is not joined to it.
last_line=$(head -n 1 "$HISTORY")
printf '%s' "$last_line" >"$HISTORY"
mark three copy
check "a missing line end: two lines" 2 "$(wc -l <"$HISTORY")"
check "a missing line end: the old line as it was" "$last_line" "$(head -n 1 "$HISTORY")"
check "a missing line end: the new line whole" 1 "$(awk -F '\t' 'NR == 2 && NF == 14' "$HISTORY" | wc -l)"
head -n 1 "$HISTORY" >"$HISTORY.one" && mv "$HISTORY.one" "$HISTORY"

# Four marks at once, many times over: every line whole, and none lost (wine
# once put two appends at the same end, about one round in thirty).
for ((round = 0; round < 25; round++)); do
  "${DORVA_RUN[@]}" check three copy >/dev/null 2>&1 &
  "${DORVA_RUN[@]}" check ESAME copy12 >/dev/null 2>&1 &
  "${DORVA_RUN[@]}" check three copy >/dev/null 2>&1 &
  "${DORVA_RUN[@]}" check ESAME copy12 >/dev/null 2>&1 &
  wait
done
check "marks at once: every line whole" 101 "$(awk -F '\t' 'NF == 14 && ($4 == 15 || $4 == 240)' "$HISTORY" | wc -l)"
check "marks at once: nothing else" 101 "$(wc -l <"$HISTORY")"

if [ -n "$ON_WINE" ]; then
  skip "a history directory that cannot be made" "APPDATA is the prefix's"
else
  printf 'x' >"$SCRATCH/a-file"
  XDG_DATA_HOME="$SCRATCH/a-file/data" mark three three
  check "no history directory: the mark still shows" 1 "$(grep -c 'prova SUPERATA' "$SCRATCH/out")"
  check "no history directory: the status of the mark" 0 "$(status)"
  check "no history directory: one line says so" 1 "$(grep -c 'the history was not kept' "$SCRATCH/err")"
fi
finish
