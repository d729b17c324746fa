#!/bin/bash
# Characters beyond ASCII end to end: a UTF-8 character in piped input is the
# code page 437 character it encodes (or refused), every other byte keeps its
# own meaning, and a DOS name lands on disk as the UTF-8 form of its
# characters; existing entries are found by that form in any letter case.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

# The names on disk here are UTF-8; the checks compare bytes.
E_GRAVE=$'\xc3\xa8'
NBSP=$'\xc2\xa0'

# check_learning NAME STREAM NAME_SHOWN SET_EDITED SET_HELD: the dialogue of
# a learning run with its file-name and set answers as edited (code page 437
# bytes), then the summary.
check_learning() {
  { printf 'a\r\n\r\n%s%s\r\n\r\n%s%s\r\n' "$FILE_PROMPT" "$3" "$SET_PROMPT" "$4"
    learning_summary "$5" "$3"; } >"$2.want"
  after_menu "$2" >"$2.got"
  check_same "$1: dialogue and summary" "$2.want" "$2.got"
}

# ---- piped answers of the learning mode ----
# printf input | the host file (UTF-8) | the name as edited | the set as
# edited | the set as held (code page 437)
cases=(
  "a\nlez$E_GRAVE\n$E_GRAVE\xc3\xa9\n|LEZ$E_GRAVE|lez\x8a|\x8a\x82|\x8a\x82"
  "a\nlez\212\n\212\202\n|LEZ$E_GRAVE|lez\x8a|\x8a\x82|\x8a\x82"
  "a\n\xc3\xa91\n\n|\xc3\xa91|\x821||ANRVC"
  "a\na${NBSP}b\n${NBSP}k\n|A${NBSP}B|a\xffb|\xffk|\xffK"
  "a\n\xffx\n\n|${NBSP}X|\xffx||ANRVC"
  "a\n\303x\n\n|\xe2\x94\x9cX|\xc3x||ANRVC"
  "a\nx\xe2\x82\xacy\n\n|XY|xy||ANRVC"
  "a\nz\xc0\xaf\n\n|Z\xe2\x94\x94\xc2\xbb|z\xc0\xaf||ANRVC"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r input host shown edited held <<<"$entry"
  host=$(printf "$host") shown=$(printf "$shown") edited=$(printf "$edited") held=$(printf "$held")
  tag=$(printf '%s' "$input" | md5sum | cut -c 1-8)
  name="input [$input]"
  in_fresh_dir "learning_$tag"
  # shellcheck disable=SC2059
  printf "$input" | frozen "$NOON" >"$SCRATCH/stream_$tag"
  check_status "$name" 0 $?
  check "$name: the one file" "$host" "$(ls)"
  model learning "$held" "$NOON" >"$SCRATCH/expected_$tag"
  check_same "$name: groups" "$SCRATCH/expected_$tag" "$host"
  check_learning "$name" "$SCRATCH/stream_$tag" "$shown" "$edited" "$held"
done

# The groups of the first case are made of the bytes 8Ah and 82h only.
cd "$SCRATCH/learning_$(printf '%s' "a\nlez$E_GRAVE\n$E_GRAVE\xc3\xa9\n" | md5sum | cut -c 1-8)" || exit 1
check "groups: only e grave and e acute" "" "$(tail -c +10 "LEZ$E_GRAVE" | tr -d '\r\n \212\202')"
check "groups: 48 of five" 240 "$(tail -c +10 "LEZ$E_GRAVE" | tr -cd '\212\202' | wc -c)"
check "both characters drawn" 2 "$(tail -c +10 "LEZ$E_GRAVE" | tr -cd '\212\202' | fold -w 1 | sort -u | wc -l)"

# ---- existing entries ----
# A lower-case lezè is the file LEZè: reused and cut, and no LEZè beside it.
in_fresh_dir existing_lower
printf 'y%.0s' $(seq 2000) >"lez$E_GRAVE"
printf 'a\nlez\212\n\212\202\n' | frozen "$NOON" >/dev/null
check_status "existing lez$E_GRAVE" 0 $?
model learning $'\x8a\x82' "$NOON" >../expected_existing
check_same "existing lez$E_GRAVE reused" ../expected_existing "lez$E_GRAVE"
check "existing lez$E_GRAVE: no other file" "lez$E_GRAVE" "$(ls)"

# Names that have no code page 437 form are left alone: the raw byte 8Ah of
# an old run, and E grave, which the code page lacks. Windows names are one
# name in any letter case beyond ASCII too, so that there E grave is e grave's.
foreign=($'lez\x8a' $'LEZ\xc3\x88')
if [ -n "$ON_WINE" ]; then
  skip "foreign name LEZ\xc3\x88" "on Windows it is the same name as LEZ$E_GRAVE"
  foreign=($'lez\x8a')
fi
in_fresh_dir existing_foreign
for name in "${foreign[@]}"; do printf 'old' >"$name"; done
printf 'a\nlez\212\n\212\202\n' | frozen "$NOON" >/dev/null
check_status "foreign names" 0 $?
check_same "foreign names: a new LEZ$E_GRAVE" ../expected_existing "LEZ$E_GRAVE"
for name in "${foreign[@]}"; do check "foreign name $name: untouched" old "$(cat "$name")"; done

# ---- the bytes of one character in two reads, and input that ends in one ----
in_fresh_dir split
{ printf 'a\nlez\303'; sleep 0.3; printf '\250\n\303'; sleep 0.3; printf '\250\202\n'; } |
  frozen "$NOON" >"$SCRATCH/stream_split"
check_status "split character" 0 $?
check_same "split character: LEZ$E_GRAVE" ../expected_existing "LEZ$E_GRAVE"
check_learning "split character" "$SCRATCH/stream_split" $'lez\x8a' $'\x8a\x82' $'\x8a\x82'

in_fresh_dir cut_at_end
printf 'a\nlez\303' | timeout 10 "${DORVA_RUN[@]}" >"$SCRATCH/stream_cut"
check_status "input ending inside a character" 62 $?
check "input ending inside a character: no file" "" "$(ls)"

finish
