# Where --wav OUT and --sheet OUT go. A name is followed through its
# symbolic links, which stay links; a regular file at their end is replaced
# whole from its own folder; a device or a FIFO is written in place. A
# folder, a name that Windows keeps for a device, and the very text being
# played or marked are refused with one line before anything is written.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

export XDG_DATA_HOME="$SCRATCH/data"
in_fresh_dir place
printf ' VVVVV \r\nPARIS \r\n' >text
printf 'PARIS\r\n' >copy
mkdir folder
"${DORVA_RUN[@]}" play --wav - text >"$SCRATCH/expected.wav"

# state: every entry of this folder and the next, with its kind, its link
# and its bytes' sum, to tell that a refusal left all as it was.
state() {
  find . -mindepth 1 -printf '%p %y %l\n' | sort
  find . -type f -exec md5sum {} + | sort
}

# refused NAME STATUS PATTERN WORDS...: the status, one line on standard
# error that holds PATTERN, nothing on standard output, nothing changed; a
# run that waits (for a port it opened) ends at the time limit, 124.
refused() {
  local name=$1 status=$2 pattern=$3
  shift 3
  local before
  before=$(state)
  timeout 60 "${DORVA_RUN[@]}" "$@" >"$SCRATCH/out" 2>"$SCRATCH/err" <copy
  check_status "$name" "$status" "$?"
  check "$name: one line on standard error" 1 "$(wc -l <"$SCRATCH/err")"
  check "$name: the line [$pattern]" 1 "$(grep -cF -- "$pattern" "$SCRATCH/err")"
  check "$name: standard output" 0 "$(wc -c <"$SCRATCH/out")"
  check "$name: nothing changed" "$before" "$(state)"
}

# ---- the texts themselves ----
refused "play --wav FILE FILE" 2 "dorva play: text is FILE itself: the WAV file would replace the text" \
  play --wav text text
refused "check --sheet COPY" 2 "dorva check: --sheet 'copy' is COPY itself: the sheet would replace the copy" \
  check --no-history --sheet copy text copy
refused "check --sheet FILE" 2 "--sheet 'text' is FILE itself" check --no-history --sheet text text copy
if [ -z "$ON_WINE" ]; then
  refused "check --sheet over standard input" 2 "--sheet 'copy' is COPY itself" check --no-history --sheet copy text -
else
  skip "check --sheet over standard input" "wine's standard input from a Linux file has no file ID"
fi
refused "copy --sheet FILE" 2 "dorva copy: --sheet 'text' is FILE itself" copy --no-history --sheet text text

# ---- folders ----
refused "play --wav a folder" 57 "dorva play: cannot write folder: Is a directory" play --wav folder text
refused "check --sheet a folder" 2 "dorva check: cannot write the sheet to 'folder': Is a directory" \
  check --no-history --sheet folder text copy
refused "copy --sheet a folder" 2 "dorva copy: cannot write the sheet to 'folder': Is a directory" \
  copy --no-history --sheet folder text

# ---- symbolic links: followed, and kept (under wine too, whose files
# are these) ----
mkdir elsewhere
printf 'old' >elsewhere/target.wav
ln -s elsewhere/target.wav link.wav
ln -s link.wav link-to-link.wav
"${DORVA_RUN[@]}" play --wav link-to-link.wav text 2>"$SCRATCH/err"
check_status "play --wav a link" 0 "$?"
check "play --wav a link: the links stay" "elsewhere/target.wav link.wav" "$(readlink link.wav) $(readlink link-to-link.wav)"
check_same "play --wav a link: its file replaced" "$SCRATCH/expected.wav" elsewhere/target.wav
check "play --wav a link: nothing left beside it" "target.wav" "$(ls -A elsewhere)"
if [ -z "$ON_WINE" ]; then
  ln -s elsewhere/made.wav dangling.wav
  "${DORVA_RUN[@]}" play --wav dangling.wav text 2>"$SCRATCH/err"
  check_status "play --wav a link to nothing yet" 0 "$?"
  check "play --wav a link to nothing yet: the link stays" elsewhere/made.wav "$(readlink dangling.wav)"
  check_same "play --wav a link to nothing yet: the file made" "$SCRATCH/expected.wav" elsewhere/made.wav
else
  # Wine sees no link that leads to nothing: the name is a new file to it.
  skip "a link to nothing yet" "wine finds no such link"
fi
printf 'old' >elsewhere/sheet.txt
ln -s elsewhere/sheet.txt sheet-link
"${DORVA_RUN[@]}" check --no-history --sheet sheet-link text copy >"$SCRATCH/out" 2>"$SCRATCH/err"
check_status "check --sheet a link" 0 "$?"
check "check --sheet a link: the link stays" elsewhere/sheet.txt "$(readlink sheet-link)"
check_same "check --sheet a link: the sheet in its file" "$SCRATCH/out" elsewhere/sheet.txt
made=""
[ -n "$ON_WINE" ] || made="made.wav "
check "links: nothing left in either folder" "${made}sheet.txt target.wav" "$(ls -A elsewhere | tr '\n' ' ' | sed 's/ $//')"
ln -s text text-link
refused "play --wav a link to FILE" 2 "text-link is FILE itself" play --wav text-link text
refused "check --sheet a link to FILE" 2 "--sheet 'text-link' is FILE itself" check --no-history --sheet text-link text copy

if [ -n "$ON_WINE" ]; then
  # Windows' device names, refused at once and never opened (opening COM1
  # or AUX waits for the port); NUL takes the WAV file and keeps nothing.
  refused "play COM1" 66 "dorva play: cannot read COM1: a device name of Windows, not a file" play COM1
  refused "play --wav aux.txt" 57 "dorva play: cannot write aux.txt: a device name of Windows" play --wav aux.txt text
  refused "check a copy aux.txt" 2 "dorva check: 'aux.txt' cannot be read: a device name of Windows" \
    check --no-history text aux.txt
  refused "check FILE con" 2 "'con' cannot be read: a device name of Windows" check --no-history con copy
  refused "check --sheet Lpt1.log" 2 "cannot write the sheet to 'Lpt1.log': a device name of Windows" \
    check --no-history --sheet Lpt1.log text copy
  refused "copy PRN" 2 "dorva copy: 'PRN' cannot be read: a device name of Windows" copy --no-history PRN
  refused "through a folder" 66 "cannot read folder\\com9.txt: a device name" play 'folder\com9.txt'
  before=$(state)
  "${DORVA_RUN[@]}" play --wav NUL text >"$SCRATCH/out" 2>"$SCRATCH/err"
  check_status "play --wav NUL" 0 "$?"
  check "play --wav NUL: standard error" "" "$(cat "$SCRATCH/err")"
  check "play --wav NUL: no file made" "$before" "$(state)"
  skip "devices and FIFOs" "Linux's, not Windows'"
  finish
  exit
fi

# ---- devices and FIFOs: written in place ----
# Elsewhere than Windows, aux.txt is a name like any other.
"${DORVA_RUN[@]}" play --wav aux.txt text 2>"$SCRATCH/err"
check_status "play --wav aux.txt on Linux" 0 "$?"
check_same "play --wav aux.txt on Linux: a WAV file" "$SCRATCH/expected.wav" aux.txt
rm aux.txt
if [ "$(id -u)" -eq 0 ] && mknod null c 1 3 2>/dev/null; then
  listed=$(ls -A)
  "${DORVA_RUN[@]}" play --wav null text 2>"$SCRATCH/err"
  check_status "play --wav a device" 0 "$?"
  check "play --wav a device: still the device" "character special file 1,3" "$(stat -c '%F %t,%T' null)"
  "${DORVA_RUN[@]}" check --no-history --sheet null text copy >/dev/null 2>"$SCRATCH/err"
  check_status "check --sheet a device" 0 "$?"
  check "check --sheet a device: still the device" "character special file 1,3" "$(stat -c '%F %t,%T' null)"
  # A device read and written loses nothing: it is no file kept from harm.
  "${DORVA_RUN[@]}" check --no-history --sheet null text null >/dev/null 2>"$SCRATCH/err"
  check_status "check --sheet a device that is COPY too" 1 "$?"
  check "a device: nothing made beside it" "$listed" "$(ls -A)"
  rm null
else
  skip "a device node" "mknod needs root"
fi
mkfifo fifo
timeout 60 cat fifo >"$SCRATCH/from-fifo.wav" &
reader=$!
timeout 60 "${DORVA_RUN[@]}" play --wav fifo text 2>"$SCRATCH/err"
check_status "play --wav a FIFO" 0 "$?"
wait "$reader"
check_same "play --wav a FIFO: the reader got the WAV file" "$SCRATCH/expected.wav" "$SCRATCH/from-fifo.wav"
check "play --wav a FIFO: still a FIFO" fifo "$(stat -c %F fifo)"
rm fifo
# /dev/stdout is a link to the magic link of the process's descriptor 1; a
# link of the same kind in this folder stands in for it, so that a fault
# could only ever replace the stand-in, never the machine's own.
ln -s /proc/self/fd/1 stdout
"${DORVA_RUN[@]}" play --wav stdout text 2>"$SCRATCH/err" | cat >"$SCRATCH/piped.wav"
check_status "play --wav /dev/stdout into a pipe" 0 "${PIPESTATUS[0]}"
check_same "play --wav /dev/stdout into a pipe: the WAV bytes" "$SCRATCH/expected.wav" "$SCRATCH/piped.wav"
"${DORVA_RUN[@]}" play --wav stdout text >"$SCRATCH/redirected.wav" 2>"$SCRATCH/err"
check_status "play --wav /dev/stdout into a file" 0 "$?"
check_same "play --wav /dev/stdout into a file: the WAV bytes" "$SCRATCH/expected.wav" "$SCRATCH/redirected.wav"
check "play --wav /dev/stdout: the link stays" /proc/self/fd/1 "$(readlink stdout)"
rm stdout

finish
