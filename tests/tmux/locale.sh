# The locale's character set in a real terminal, read from the bytes the pane
# received: the plain C and POSIX locales, and no locale at all, keep UTF-8
# (the frames as box-drawing characters); a Latin-1 locale gets the frames
# through the line-drawing set and no UTF-8, and a byte typed in it is its
# Latin-1 character: E8h enters e grave (8Ah in the file), C8h (E grave,
# which code page 437 lacks) beeps and enters nothing; a dumb terminal in
# Latin-1 gets the frames as plain - | + and reads E8h as e grave too. Piped input keeps its
# rules in every locale: the same log and the same file as in C.UTF-8. The
# Latin-1 cases skip when the locale is not generated (scripts/test does it).
source "$(dirname "$0")/tmux_lib.bash" "$1"

DOUBLE_LINE=$'\xe2\x95\x90'   # ═ in UTF-8
LINE_DRAWING=$'\e(0'
raw_has() { LC_ALL=C grep -qF -- "$1" "$(out_file raw)"; }
LATIN1=""
locale -a | grep -qix 'it_IT\.iso88591' && LATIN1=it_IT.ISO-8859-1

for env_words in "LC_ALL=C" "LC_ALL=POSIX" "-u LC_ALL -u LC_CTYPE -u LANG"; do
  RUN_ENV="$env_words" start_dorva
  wait_menu
  check "$env_words: the frame's first row" "╔$(repeat ═ 61)╗" "$(row 3)"
  raw_has "$DOUBLE_LINE" && pass || fail "$env_words: no UTF-8 double line sent"
  raw_has "$LINE_DRAWING" && fail "$env_words: the line-drawing set was switched in" || pass
  keys Enter Enter Enter
  check "$env_words: status" "exit 0" "$(run_status)"
done

if [ -z "$LATIN1" ]; then
  skip "the Latin-1 locale" "not generated (localedef -i it_IT -f ISO-8859-1 it_IT.ISO-8859-1)"
else
  RUN_ENV="LC_ALL=$LATIN1" start_dorva
  wait_menu
  raw_has "$LINE_DRAWING" && pass || fail "Latin-1: the frames are not in the line-drawing set"
  raw_has $'\e(B' && pass || fail "Latin-1: ASCII is not switched back"
  raw_has $'\xe2' && fail "Latin-1: UTF-8 was sent" || pass
  keys a Enter
  wait_for " IMPOSTA Nome FILE di Uscita ...."
  keys =lat Enter
  wait_for " IMPOSTA i Caratteri che vuoi Usare .."
  before=$(bells)
  t send-keys -t "$PANE" -H e8 c8
  poll bells_are $((before + 1))
  check "Latin-1: E grave beeps" $((before + 1)) "$(bells)"
  raw_has $'\xe8' && pass || fail "Latin-1: the e grave typed is not shown as E8h"
  keys Enter
  check "Latin-1: status" "exit 0" "$(run_status)"
  check "Latin-1: the groups are of e grave, 8Ah" "VVVVV$(printf '\212%.0s' {1..240})" \
    "$(tr -d '\r\n ' <"$RUN_DIR/LAT" 2>/dev/null)"

  # A dumb terminal takes no escape sequence: the lines are plain signs there.
  RUN_ENV="TERM=dumb LC_ALL=$LATIN1" start_dorva
  wait_for "SCELTA OPZIONI"
  raw_has "+$(repeat - 61)+" && pass || fail "dumb Latin-1: the frame is not drawn with - and +"
  raw_has $'\e' && fail "dumb Latin-1: an escape sequence was sent" || pass
  raw_has $'\xe2' && fail "dumb Latin-1: UTF-8 was sent" || pass
  keys a Enter
  wait_for "IMPOSTA Nome FILE di Uscita"
  keys =lat Enter
  wait_for "IMPOSTA i Caratteri che vuoi Usare"
  t send-keys -t "$PANE" -H e8
  keys Enter
  check "dumb Latin-1: status" "exit 0" "$(run_status)"
  check "dumb Latin-1: the groups are of e grave, 8Ah" "VVVVV$(printf '\212%.0s' {1..240})" \
    "$(tr -d '\r\n ' <"$RUN_DIR/LAT" 2>/dev/null)"
fi

# Piped answers: a UTF-8 e grave and a code page 437 one, the same in every
# locale, at a frozen time.
run_piped() {
  mkdir -p "$SCRATCH/piped/$1"
  (cd "$SCRATCH/piped/$1" && RUN_AS=(env "LC_ALL=$1") &&
    printf 'a\nlez\303\250\n\303\250\212\n' | frozen >log)
}
run_piped C.UTF-8
for locale in C POSIX $LATIN1; do
  run_piped "$locale"
  for file in log "LEZ$(printf '\303\250')"; do
    if cmp -s "$SCRATCH/piped/C.UTF-8/$file" "$SCRATCH/piped/$locale/$file"; then
      pass
    else
      fail "piped in $locale: $file differs from C.UTF-8's"
    fi
  done
done

finish
