# `dorva play` refuses what it cannot send or write with one line on
# standard error and a status of its own, and leaves nothing half-made: a
# WAV file appears under its name only when it is whole, and an existing one
# is replaced only then.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

in_fresh_dir faults
printf ' VVVVV \r\nPARIS \r\n' >text
printf 'old' >kept.wav

# run NAME STATUS PATTERN ARGS...: the status, one line on standard error that
# holds PATTERN, nothing on standard output, kept.wav untouched, no file left
# beside it.
run() {
  local name=$1 status=$2 pattern=$3
  shift 3
  "${DORVA_RUN[@]}" play "$@" >out 2>err </dev/null
  check_status "$name" "$status" "$?"
  check "$name: one line on standard error" 1 "$(wc -l <err)"
  check "$name: the line" 1 "$(grep -cF -- "$pattern" err)"
  check "$name: standard output" 0 "$(wc -c <out)"
  check "$name: kept.wav" old "$(cat kept.wav)"
  check "$name: files" "err kept.wav out text" "$(ls -A | grep -v '^in\.' | tr '\n' ' ' | sed 's/ $//')"
}

# Arguments. --help: the options with their defaults and the statuses, in 80 columns.
"${DORVA_RUN[@]}" play --help >out 2>err
check_status "--help" 0 "$?"
check "--help: first line" "Usage: dorva play [OPTION]... FILE" "$(head -n 1 out | tr -d '\r')"
for told in "--wpm N" "(20)" "--farnsworth N" "--tone HZ" "(600)" "--volume DB" "--wav OUT" "'#'" "65" "66" "69"; do
  check "--help tells [$told]" 1 "$(grep -c -F -- "$told" out | awk '{ print ($1 > 0) }')"
done
check "--help: lines beyond 80 columns" "" "$(tr -d '\r' <out | awk 'length > 80')"
"${DORVA_RUN[@]}" --help >out
check "dorva --help names play" 1 "$(grep -c '^       dorva play \[OPTION\]... FILE' out)"
run "no FILE" 2 "no FILE to play" --wav kept.wav
run "two files" 2 "unexpected argument 'other'" --wav kept.wav text other
run "unknown option" 2 "unknown option '--speed'" --speed 20 --wav kept.wav text
run "wpm too fast" 2 "--wpm wants a whole number from 5 to 60, not '61'" --wpm 61 --wav kept.wav text
run "wpm not a number" 2 "--wpm wants a whole number from 5 to 60, not '2O'" --wpm=2O --wav kept.wav text
run "wpm without value" 2 "--wpm wants a value" --wav kept.wav text --wpm
run "tone too low" 2 "--tone wants a whole number from 300 to 1500, not '299'" --tone 299 --wav kept.wav text
run "volume negative" 2 "--volume wants a whole number from 0 to 60, not '-3'" --volume -3 --wav kept.wav text
run "farnsworth above wpm" 2 "--farnsworth 25 is faster than the character speed --wpm 20" --farnsworth 25 --wav kept.wav text
run "empty --wav" 2 "--wav wants a file name" --wav= text

# FILE.
run "missing FILE" 66 "cannot read missing: No such file or directory" --wav kept.wav missing
mkdir in.dir
run "a directory" 66 "cannot read in.dir: Is a directory" --wav kept.wav in.dir
if [ -n "$UNPRIVILEGED" ] && [ -z "$ON_WINE" ]; then
  unprivileged_place
  cp text "$PLACE/secret" && chmod 000 "$PLACE/secret"
  "${UNPRIVILEGED_RUN[@]}" "${DORVA_RUN[@]}" play --wav - "$PLACE/secret" >out 2>err
  check_status "unreadable FILE" 66 "$?"
  check "unreadable FILE: the line" 1 "$(grep -c 'cannot read .*secret: Permission denied' err)"
else
  skip "unreadable FILE" "no user that file permissions bind"
fi

# The same text as Notepad saves it (UTF-8, "Unicode" UTF-16 either end
# first with its mark, "ANSI" Windows-1252) and as dorva writes code page 437:
# the same samples.
printf ' VVVVV \r\nperch\xc3\xa9 \xc3\xa8 citt\xc3\xa0\r\n' >in.utf8
{ printf '\xff\xfe'; iconv -f utf-8 -t utf-16le in.utf8; } >in.utf16le
{ printf '\xfe\xff'; iconv -f utf-8 -t utf-16be in.utf8; } >in.utf16be
iconv -f utf-8 -t cp1252 in.utf8 >in.cp1252
iconv -f utf-8 -t cp437 in.utf8 >in.437
"${DORVA_RUN[@]}" play --wav in.utf8.wav in.utf8 2>err
check_status "UTF-8 text" 0 "$?"
for text in in.utf16le in.utf16be in.cp1252 in.437; do
  "${DORVA_RUN[@]}" play --wav "$text.wav" "$text" 2>err
  check_status "$text" 0 "$?"
  check_same "$text: the samples of the UTF-8 text" in.utf8.wav "$text.wav"
  rm "$text.wav"
done
tail -c +3 in.utf16le >in.nomark
"${DORVA_RUN[@]}" play --encoding utf-16 --wav in.16.wav in.nomark 2>err
check_status "--encoding utf-16, no mark" 0 "$?"
check_same "--encoding utf-16, no mark: the same samples" in.utf8.wav in.16.wav
rm in.utf8.wav in.16.wav in.utf16le in.utf16be in.437 in.utf8 in.nomark
run "--encoding utf-8 of a Windows-1252 text" 65 \
  "in.cp1252, line 2, column 6: the byte E9h begins no utf-8 character; nothing was sent" \
  --encoding utf-8 --wav kept.wav in.cp1252
run "--strict --encoding cp437 of a Windows-1252 text" 65 "in.cp1252, line 2, column 6: 'Θ' (byte E9h) has no Morse code" \
  --strict --encoding=cp437 --wav kept.wav in.cp1252
run "--encoding of no such name" 2 "--encoding wants utf-8, utf-16, cp437 or cp1252, not 'latin1'" \
  --encoding latin1 --wav kept.wav in.cp1252
rm in.cp1252

# Texts that cannot be sent.
: >in.empty
run "empty FILE" 65 "in.empty holds no character to send" --wav kept.wav in.empty
printf ' \r\n\t# #\r\n' >in.blank
run "only blanks and #" 65 "in.blank holds no character to send" --wav kept.wav in.blank
printf ' ~%% \xe2\x82\xac #\r\n' >in.blank
run "only characters without a code" 65 "in.blank holds no character to send" --wav kept.wav in.blank
printf 'ABC\r\nDE F\xe2\x82\xacG\r\n' >in.euro
run "--strict: no code (UTF-8)" 65 "in.euro, line 2, column 5: '€' (U+20AC) has no Morse code; nothing was sent" \
  --strict --wav kept.wav in.euro
printf 'AB\x8a\r\n%%\r\n' >in.cp437
run "--strict: no code (code page 437)" 65 "in.cp437, line 2, column 1: '%' (byte 25h) has no Morse code" \
  --strict --wav kept.wav in.cp437
# Without --strict a character without a code is left out, and a note names
# how many and the first; the sound is the text's without them.
printf 'ABC\r\nDE FG\r\n' >in.plain
"${DORVA_RUN[@]}" play --wav in.plain.wav in.plain 2>err
"${DORVA_RUN[@]}" play --wav in.euro.wav in.euro 2>err
check_status "no code: left out" 0 "$?"
check "no code: the note" 1 \
  "$(grep -cF "dorva play: note: characters with no Morse code are left out (1 in in.euro, the first '€' (U+20AC) at line 2, column 5)" err)"
check_same "no code: the sound of the text without it" in.plain.wav in.euro.wav
"${DORVA_RUN[@]}" play --strict --wav in.strict.wav in.plain 2>err
check_same "--strict: a text with a code for every character sounds the same" in.plain.wav in.strict.wav
# Typographic apostrophes, quotes and dashes are sent as their plain signs,
# an accented letter without a code of its own as its letter, with no note.
printf 'l\xe2\x80\x99\xc3\xac \xe2\x80\x9cA\xe2\x80\x9d \xc2\xabB\xc2\xbb \xe2\x80\x93 \xe2\x80\x94\r\n' >in.typo
printf 'l'"'"'i "A" "B" - -\r\n' >in.ascii
"${DORVA_RUN[@]}" play --wav in.ascii.wav in.ascii 2>err
"${DORVA_RUN[@]}" play --strict --wav in.typo.wav in.typo 2>err
check_status "typographic signs" 0 "$?"
check "typographic signs: no note" "" "$(cat err)"
check_same "typographic signs: the sound of their plain signs" in.ascii.wav in.typo.wav
rm in.plain* in.euro.wav in.strict.wav in.typo* in.ascii*
printf '\x7fELF\x02\x01\x01\x00\x00' >in.binary
run "binary bytes" 65 "in.binary, line 1, column 1: the character U+007F has no Morse code" --wav kept.wav in.binary
printf 'AB\x8a' | "${DORVA_RUN[@]}" play --wav - - >out 2>err
check_status "standard input" 0 "$?"
check "standard input: a WAV on standard output" RIFF "$(head -c 4 out)"
printf 'AB\x01' | "${DORVA_RUN[@]}" play --wav kept.wav - >out 2>err
check_status "standard input: no code" 65 "$?"
check "standard input: named" 1 "$(grep -c '^dorva play: standard input, line 1, column 3: the character U+0001 has no Morse code' err)"

if [ -z "$ON_WINE" ]; then
  # A pipe by name is copied as standard input is, and has the same limit.
  "${DORVA_RUN[@]}" play --wav in.pipe.wav <(printf 'AB\x8a') 2>err
  check_status "named pipe" 0 "$?"
  printf 'AB\x8a' | "${DORVA_RUN[@]}" play --wav - - >out
  check_same "named pipe: as standard input" out in.pipe.wav
  rm in.pipe.wav
  head -c $((64 * 1024 * 1024 + 1)) /dev/zero | tr '\0' a | "${DORVA_RUN[@]}" play --wav kept.wav - 2>err
  check_status "standard input beyond 64 MiB" 66 "$?"
  check "standard input beyond 64 MiB: the line" 1 "$(grep -c '^dorva play: standard input is longer than 64 MiB' err)"
  check "standard input beyond 64 MiB: kept.wav" old "$(cat kept.wav)"
fi

# OUT.
run "OUT in a missing directory" 57 "cannot write nowhere/x.wav: No such file or directory" --wav nowhere/x.wav text
if [ -w /dev/full ] && [ -z "$ON_WINE" ]; then
  "${DORVA_RUN[@]}" play --wav - text >/dev/full 2>err
  check_status "standard output full" 57 "$?"
  check "standard output full: the line" 1 "$(grep -c '^dorva play: cannot write standard output: No space left on device' err)"
fi
# A closed pipe is an error to report, not a death.
"${DORVA_RUN[@]}" play --wav - text 2>err | head -c 10 >/dev/null
check_status "closed pipe" 57 "${PIPESTATUS[0]}"

# A full file system: the temporary file fills it, OUT is neither made nor
# replaced and the temporary file is gone.
full_fs="$SCRATCH/full_fs"
mkdir "$full_fs"
if [ "$(id -u)" -eq 0 ] && [ -z "$ON_WINE" ] && mount -t tmpfs -o size=64k,mode=755 dorva-play-full "$full_fs" 2>/dev/null; then
  on_exit "umount '$full_fs'"
  printf 'old' >"$full_fs/kept.wav"
  "${DORVA_RUN[@]}" play --wav "$full_fs/kept.wav" text 2>err
  check_status "full file system" 57 "$?"
  check "full file system: the line" 1 "$(grep -c 'cannot write .*kept.wav: No space left on device' err)"
  check "full file system: files" kept.wav "$(ls -A "$full_fs")"
  check "full file system: kept.wav" old "$(cat "$full_fs/kept.wav")"
else
  skip "full file system" "a tmpfs cannot be mounted here (needs root)"
fi

# A whole file replaces the old one, and gets the usual permissions.
"${DORVA_RUN[@]}" play --wav kept.wav text 2>err
check_status "written" 0 "$?"
check "written: standard error" "" "$(cat err)"
check "written: replaced" RIFF "$(head -c 4 kept.wav)"
# The mode a new file gets here, to compare with (the rename keeps the
# temporary file's mode, which dorva sets from the umask).
touch in.mode
if [ -z "$ON_WINE" ]; then
  check "written: mode" "$(stat -c %a in.mode)" "$(stat -c %a kept.wav)"
fi
check "written: nothing beside it" "err in.binary in.blank in.cp437 in.dir in.empty in.euro in.mode kept.wav out text" \
  "$(ls -A | tr '\n' ' ' | sed 's/ $//')"

# The break key while a long WAV file is written: status 130, nothing left.
if [ -z "$ON_WINE" ]; then
  rep "PARIS " 2000 >in.long
  "${DORVA_RUN[@]}" play --wav long.wav in.long 2>err &
  pid=$!
  for _ in $(seq 50); do ls -A | grep -q '^\.long\.wav\.' && break; sleep 0.02; done
  kill -INT "$pid"
  wait "$pid"
  check_status "break while writing" 130 "$?"
  check "break while writing: no file" "" "$(ls -A | grep long.wav)"
fi
finish
