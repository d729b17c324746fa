# An exam file and a learning file written by dorva (clock frozen) are keyed to
# Morse audio with ebook2cw, converted with sox and decoded with morse2ascii:
# the decoded groups must be the file's groups, in order. The Debian tools
# ebook2cw, sox, libsox-fmt-mp3 and morse2ascii must be installed.
source "$(dirname "$0")/../lib.sh"

for tool in ebook2cw sox morse2ascii faketime; do
  command -v "$tool" >/dev/null || { fail "$tool is not installed"; finish; exit; }
done
# faketime preloads its library ahead of a sanitizer build's runtime, which
# that runtime refuses by default.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# ebook2cw copies its example configuration into $HOME on its first run.
export HOME="$SCRATCH/home"
mkdir -p "$HOME"

# The groups of a practice file, one a line, upper case.
file_groups() { tr -d '\r' <"$1" | tr ' ' '\n' | grep -av '^$'; }

# roundtrip NAME ANSWERS: writes the file NAME with dorva, keys it, decodes it.
roundtrip() {
  local name="$1" answers="$2"
  mkdir "$name.d" && cd "$name.d" || return
  printf '%b' "$answers" | frozen 12:00:00 >/dev/null
  check "$name: dorva's status" 0 "$?"
  check "$name: file size" 317 "$(wc -c <"$name" 2>/dev/null)"

  ebook2cw -s 8000 -w 25 -e 20 -c '' -o out "$name" >ebook2cw.log 2>&1
  check "$name: ebook2cw's status" 0 "$?"
  local mp3=""
  for file in out0000.mp3 out.mp3; do [ -f "$file" ] && mp3=$file; done
  if [ -z "$mp3" ]; then fail "$name: ebook2cw wrote no out.mp3 or out0000.mp3"; cd ..; return; fi
  sox "$mp3" -b 16 out.wav
  check "$name: sox's status" 0 "$?"
  morse2ascii out.wav >decoded 2>/dev/null
  check "$name: morse2ascii's status" 0 "$?"

  # Every line of the file ends in a space, so ebook2cw keys <BT> after each of
  # the 11 lines; morse2ascii writes it as "=", which no exam or learning group holds.
  check "$name: one <BT> per line" 11 "$(tr -cd '=' <decoded | wc -c)"
  local expected actual
  expected=$(file_groups "$name")
  actual=$(tr '=' ' ' <decoded | tr 'a-z' 'A-Z' | tr ' ' '\n' | grep -av '^$')
  check "$name: header and 48 groups decoded" 49 "$(printf '%s\n' "$actual" | wc -l)"
  check "$name: decoded groups" "$(printf '%s' "$expected" | tr '\n' ' ')" \
    "$(printf '%s' "$actual" | tr '\n' ' ')"
  cd ..
}

roundtrip ESAME '\n\n\n'
roundtrip LEZIONE 'A\nlezione\n\n'
finish
