# dorva check, copy and stats in a real terminal: the sheet's errors shown in
# reverse video, a copy typed on the full screen and marked at F10 or Ctrl+D, Ctrl+C
# leaving no mark and no history line with the terminal put back, a resize
# followed, and the picture of the progress at 80 x 25 and in a small window.
source "$(dirname "$0")/tmux_lib.bash" "$1"
source "$TESTS_DIR/sound/pulse.bash"

printf ' VVVVV \r\nABCDE FGHIJ KLMNO \r\n' >"$SCRATCH/three"
printf 'ABCDE FGXIJ\n' >"$SCRATCH/copy"
DATA="$SCRATCH/data"
HISTORY=$(history_file "$DATA")
BASE_WORDS=$RUN_WORDS
# Away from the PulseAudio runs the sound goes to ALSA's null device, which
# takes it at once: the sound has ended by the first key.
printf 'pcm.!default { type null }\n' >"$SCRATCH/alsa-null.conf"

# run_command COLUMNS ROWS ARGS...: dorva ARGS in a fresh pane.
run_command() {
  local columns=$1 rows=$2
  shift 2
  RUN_WORDS="$BASE_WORDS$(printf "'%s' " "$@")"
  RUN_ENV="XDG_DATA_HOME=$DATA ALSA_CONFIG_PATH=$SCRATCH/alsa-null.conf" start_dorva "$columns" "$rows"
  RUN_WORDS=$BASE_WORDS
}
row_has() { row "$1" | grep -q "$2"; }
# end_copy KEY: ends the copy with KEY (F10 or C-d) once the sound has
# ended, so that the key ends it at once and the whole file is marked
# (dorva.exe's sound plays in real time under wine, even to ALSA's null
# device; elsewhere the null device has taken it all by the first key).
end_copy() {
  WAIT_LIMIT=30 wait_for 'Trasmissione finita'
  keys "$1"
}
pane_tty() { t display -p -t "$PANE" '#{pane_tty}'; }
process_state_is() { [ "$(sed 's/^[^)]*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null)" == "$2" ]; }
row_differs() { [ "$(row "$1")" != "$2" ]; }
attributes() { t capture-pane -p -e -t "$PANE"; }
# The rows of the screen wider than N characters (not bytes).
wider_than() {
  local line
  screen | while IFS= read -r line; do [ "${#line}" -gt "$1" ] && printf '%s\n' "$line"; done
  return 0
}

# ---- check: the highlight on the terminal, no marker line ----
run_command 80 25 check "$SCRATCH/three" "$SCRATCH/copy"
wait_for 'SHELL$'
check "check: status" "exit 1" "$(run_status)"
# wine's console shows the console's reversed colours as black on white.
reversed=$'\e\\[7mX'
[ -n "$ON_WINE" ] && reversed=$'\e\\[30m\e\\[47mX'
check "check: the wrong character in reverse video" 1 "$(attributes | grep -c "$reversed")"
check "check: no marker line on a terminal" 0 "$(screen | grep -c '\^')"
check "check: the verdict shows" 1 "$(screen | grep -c 'prova NON superata')"
check_restored "check"

# The copy typed at the terminal ('-'): one line on standard error says how
# to end it, and the first end of input ends it.
if [ -n "$ON_WINE" ]; then
  skip "check with the copy typed at the terminal" "Ctrl+Z is the terminal's signal key under wine"
else
  run_command 80 25 check --no-history "$SCRATCH/three" -
  wait_for 'Ctrl+D'
  check "check -: the line on how to end the copy" \
    "dorva check: type the copy, then Ctrl+D at the start of a line to end it" "$(row 1)"
  keys =abcde Space =fghij Space =klmno Enter C-d
  wait_for 'SHELL$'
  check "check -: one end of input ends the copy" "exit 0" "$(run_status)"
  check "check -: marked" 1 "$(screen | grep -c 'errori 0 (0,0 %)')"
  check_restored "check -"
fi

# A sheet longer than the window goes through the pager, and q leaves it.
if [ -n "$ON_WINE" ]; then
  skip "check through the pager" "the Windows console has no pager"
else
  run_command 80 10 check --no-history "$SCRATCH/three" "$SCRATCH/copy"
  wait_for 'Correzione'
  check "check in 10 rows: the pager holds the sheet" "" "$(status_written && echo ended)"
  keys =q
  wait_for 'SHELL$'
  check "check in 10 rows: status after the pager" "exit 1" "$(run_status)"
  check_restored "check through the pager"

  # A pager killed with the terminal in its raw mode: dorva puts back the
  # settings it found before the pager started.
  printf '#!/bin/sh\nstty raw -echo </dev/tty\nkill -KILL $$\n' >"$SCRATCH/killed-pager"
  chmod +x "$SCRATCH/killed-pager"
  RUN_WORDS="$BASE_WORDS$(printf "'%s' " check --no-history "$SCRATCH/three" "$SCRATCH/copy")"
  RUN_ENV="XDG_DATA_HOME=$DATA PAGER=$SCRATCH/killed-pager" start_dorva 80 10
  RUN_WORDS=$BASE_WORDS
  wait_for 'SHELL$'
  check "check, a killed pager: status" "exit 1" "$(run_status)"
  check_restored "check, a killed pager"
fi

# ---- copy: typed and marked ----
forget_history "$HISTORY"
run_command 80 25 copy --wpm 18 "$SCRATCH/three"
wait_for 'F10: fine'
check "copy: the header names the file and the speed" 1 "$(row 1 | grep -c 'three .* 18 parole al minuto')"
check "copy: the text sent is not shown" 0 "$(screen | grep -c 'FGHIJ')"
keys =abcde Space =fgxij BSpace BSpace BSpace =hij Enter =klmn
wait_for ' abcde fghij klmn'
check "copy: the groups as typed" " abcde fghij klmn" "$(row 4)"
check "copy: the cursor after the group being typed" "18 4" "$(cursor)"
end_copy F10
wait_for 'Premere un tasto per tornare al sistema'
check "copy: the sheet" 1 "$(screen | grep -c 'errori 1 (6,7 %): sbagliati 0, mancati 1')"
check "copy: the prompt waits for a key" "" "$(status_written && echo ended)"
check "copy: the terminal is back before the prompt's key" "" "$(screen | grep 'F10: fine')"
keys =x
wait_for 'SHELL$'
check "copy: status" "exit 1" "$(run_status)"
check "copy: the key is not echoed" 0 "$(screen | grep -c 'sistemax')"
check "copy: one history line with the speed" "18	15	1" "$(cut -f 3,4,5 "$HISTORY" 2>/dev/null)"
check_restored "copy"

# ---- copy: the header names the band's conditions ----
run_command 120 25 copy --no-history --snr 10 --qrm 1 --seed 3 "$SCRATCH/three"
wait_for 'F10: fine'
check "copy with a band: the header names it" 1 \
  "$(row 1 | grep -c 'three .* 20 parole al minuto  .  SNR 10 dB in 500 Hz, QRM 1 *$')"
keys C-c
wait_for 'SHELL$'
check "copy with a band, Ctrl+C: status" "exit 130" "$(run_status)"

# ---- copy: Ctrl+D ends it as F10 does; the other function keys do nothing ----
run_command 80 25 copy --no-history "$SCRATCH/three"
wait_for 'F10: fine'
keys =abcde F1 F9 F11 F12 =x
wait_for ' abcdex'
check "copy: F1, F9, F11, F12 neither end the copy nor type" " abcdex" "$(row 4)"
check "copy: F1, F9, F11, F12 do not end the copy" "" "$(status_written && echo ended)"
keys BSpace Space =fgxij
end_copy C-d
wait_for 'Premere un tasto'
keys F9
wait_for 'SHELL$'
check "copy, Ctrl+D: a function key leaves the prompt, none of its bytes typed" "" "$(screen | grep '\[20~')"
check "copy, Ctrl+D: status" "exit 1" "$(run_status)"
check "copy, Ctrl+D: marked as typed" 1 "$(screen | grep -c 'sbagliati 1, mancati 5')"
check_restored "copy, Ctrl+D"

# A termination at the closing prompt ends dorva by it, and so does a fault
# (sent from outside, as a crash would raise it): the terminal put back.
for signal in TERM SEGV ABRT; do
  if [ -n "$ON_WINE" ] && [ "$signal" != TERM ]; then
    skip "copy, SIG$signal at the prompt" "Windows has no such signal to send"
    continue
  fi
  run_command 80 25 copy --no-history "$SCRATCH/three"
  wait_for 'F10: fine'
  keys =abcde
  end_copy F10
  wait_for 'Premere un tasto'
  kill -s "$signal" "$(cat "$(out_file pid)")"
  wait_for 'SHELL$'
  check "copy, SIG$signal at the prompt: status" "signal $(kill -l "$signal")" "$(run_status)"
  check_restored "copy, SIG$signal at the prompt"
done

# ---- copy: Ctrl+Z stops the job and types nothing ----
# Stopped, the terminal has the settings found; after SIGCONT (as `fg`
# sends it) the screen is drawn again over what the shell wrote and the
# copy goes on where it was.
if [ -n "$ON_WINE" ]; then
  skip "copy, Ctrl+Z" "Ctrl+Z is the terminal's signal key under wine"
else
  JOB=1 run_command 80 25 copy --no-history "$SCRATCH/three"
  wait_for 'F10: fine'
  keys =abcde Space =fg
  wait_for ' abcde fg'
  pid=$(dorva_pid)
  found=$(cat "$(out_file stty.before)")
  keys C-z
  if poll process_state_is "$pid" T; then pass; else fail "copy, Ctrl+Z: not stopped"; fi
  check "copy, Ctrl+Z: the settings found, while stopped" "$found" "$(stty -g <"$(pane_tty)")"
  printf '\r\n[1]+  Stopped    dorva copy\r\nSHELL$ fg\r\n' >"$(pane_tty)"
  kill -CONT "$pid"
  if poll row_has 25 '^ Spazio/Invio'; then pass; else fail "copy, Ctrl+Z: the screen is not drawn again"; fi
  check "copy, Ctrl+Z: the copy as it was" " abcde fg" "$(row 4)"
  check "copy, Ctrl+Z: the shell's lines wiped" 0 "$(screen | grep -c 'Stopped')"
  keys =hij Space =klmno F10
  wait_for 'Premere un tasto'
  keys Enter
  wait_for 'SHELL$'
  check "copy, Ctrl+Z: status" "exit 0" "$(run_status)"
  check "copy, Ctrl+Z: nothing typed by the key" 1 "$(screen | grep -c 'errori 0 (0,0 %)')"
  check_restored "copy, Ctrl+Z"
fi

# ---- copy: Ctrl+C leaves without a mark ----
run_command 80 25 copy "$SCRATCH/three"
wait_for 'F10: fine'
keys =abcde Space
wait_for ' abcde'
keys C-c
wait_for 'SHELL$'
check "copy, Ctrl+C: status" "exit 130" "$(run_status)"
check "copy, Ctrl+C: no sheet" 0 "$(screen | grep -c 'Caratteri trasmessi')"
check "copy, Ctrl+C: no history line" 1 "$(wc -l <"$HISTORY")"
check_restored "copy, Ctrl+C"

# ---- copy: a small window scrolls to the group being typed ----
run_command 40 8 copy "$SCRATCH/three"
wait_for 'Spazio'
keys =aaaaa Space =bbbbb Space =ccccc Space =ddddd Space =eeeee Space =fffff Space =ggggg Space =hhhhh Space =iiiii Space =jjjjj Space =kkkkk Space =lllll Space =mmmmm Space =nnnnn Space =zz
wait_for 'zz'
check "copy, small window: the last group in sight" 1 "$(screen | grep -c 'zz')"
check "copy, small window: lines within 40 columns" "" "$(wider_than 40)"
keys C-c
wait_for 'SHELL$'
check_restored "copy, small window"

# ---- copy: the screen takes the window's new size after a resize ----
if [ -n "$ON_WINE" ]; then
  skip "copy after a resize" "wine's console gets no resize events"
else
  run_command 80 25 copy --no-history "$SCRATCH/three"
  wait_for 'F10: fine'
  keys =aaaaa Space =bbbbb Space =ccccc Space =ddddd Space =eeeee Space =fffff Space =ggggg Space =zz
  wait_for 'zz'
  t resize-window -t "$PANE" -x 30 -y 10
  poll row_has 10 '^ Spazio/Invio'
  check "copy at 30 x 10: the key line on the last row" 1 "$(row 10 | grep -c '^ Spazio/Invio')"
  check "copy at 30 x 10: the rule spans the window" "$(printf '─%.0s' $(seq 30))" "$(row 3)"
  check "copy at 30 x 10: the groups flow over 30 columns" " aaaaa bbbbb ccccc ddddd" "$(row 4)"
  check "copy at 30 x 10: the next row, with the group being typed" " eeeee fffff ggggg zz" "$(row 5)"
  check "copy at 30 x 10: the cursor after it" "22 5" "$(cursor)"
  t resize-window -t "$PANE" -x 100 -y 30
  poll row_has 30 '^ Spazio/Invio'
  check "copy at 100 x 30: the groups on one row" " aaaaa bbbbb ccccc ddddd eeeee fffff ggggg zz" "$(row 4)"
  keys =z F10
  wait_for 'Premere un tasto'
  keys Enter
  wait_for 'SHELL$'
  check "copy after the resizes: marked with what was typed" 1 "$(screen | grep -c 'Caratteri trasmessi')"
  check_restored "copy after the resizes"
fi

# ---- copy while the sound plays, to a PulseAudio null sink ----
if [ -n "$ON_WINE" ]; then
  skip "copy with the sound" "the PulseAudio server is the Linux build's"
elif pulse_start; then
  printf ' VVVVV \r\nEEE TT\n' >"$SCRATCH/short"
  RUN_WORDS="$BASE_WORDS$(printf "'%s' " copy --wpm 30 --no-history "$SCRATCH/short")"
  RUN_ENV="XDG_DATA_HOME=$DATA ${PULSE_ENV[*]}" start_dorva 80 25
  RUN_WORDS=$BASE_WORDS
  wait_for 'In trasmissione'
  check "copy with sound: the text is not shown while it plays" 0 "$(screen | grep -c 'EEE')"
  check "copy with sound: the header is no group" 1 "$(screen | grep -c 'gruppi [0-9] di 2$')"
  keys =eee
  # The end shows once the sound has played out: the wait covers its length
  # (from the WAV of the same text, 16-bit mono at 48000 Hz, rounded up) and
  # then the usual limit.
  wav_bytes=$("${DORVA_RUN[@]}" play --wpm 30 --wav - "$SCRATCH/short" | wc -c)
  sound_seconds=$(((wav_bytes - 44 + 95999) / 96000))
  WAIT_LIMIT=$((WAIT_LIMIT + sound_seconds)) wait_for 'Trasmissione finita'
  keys Space =tt F10
  wait_for 'Premere un tasto'
  keys C-c
  wait_for 'SHELL$'
  check "copy with sound: status, Ctrl+C at the prompt a key like any other" "exit 0" "$(run_status)"
  check "copy with sound: marked" 1 "$(screen | grep -c 'errori 0 (0,0 %)')"
  check_restored "copy with sound"
  # F10 while the sound plays asks first: any other key takes the question
  # back and does what it does. Asked and confirmed, the copy ends and is
  # marked against the groups sent by then (the header aside), which the
  # sheet (to OUT here) and the JSON (on the screen) say.
  python3 -c 'print(" VVVVV \r\n" + " ".join(["PARIS"] * 20))' >"$SCRATCH/headed"
  RUN_WORDS="$BASE_WORDS$(printf "'%s' " copy --no-history --json --sheet "$SCRATCH/early.txt" "$SCRATCH/headed")"
  RUN_ENV="XDG_DATA_HOME=$DATA ${PULSE_ENV[*]}" start_dorva 80 25
  RUN_WORDS=$BASE_WORDS
  wait_for 'In trasmissione'
  keys F10
  wait_for 'Finire ora?'
  check "copy, F10 while it plays: the question on the key line" \
    " Trasmissione in corso. Finire ora? F10/Ctrl+D: sì; un altro tasto: no" "$(row 25)"
  keys =p
  wait_for 'Ctrl+D/F10: fine'
  check "copy, a key after F10: the copy goes on with it" " p" "$(row 4)"
  check "copy, a key after F10: not ended" "" "$(status_written && echo ended)"
  keys BSpace
  # Two groups after the header: the counter counts the header as a group
  # today, and may not.
  two_sent() { screen | grep -q 'gruppi 3 di 21\|gruppi 2 di 20'; }
  WAIT_LIMIT=15 poll two_sent
  keys =paris Space =paris F10 F1
  wait_for 'Ctrl+D/F10: fine'
  check "copy, F1 after F10: the copy goes on" "" "$(status_written && echo ended)"
  keys F10 C-d
  wait_for 'Premere un tasto'
  keys Enter
  wait_for 'SHELL$'
  check "copy ended early: marked against the groups sent" 1 "$(grep -c 'Caratteri trasmessi 10, errori 0' "$SCRATCH/early.txt")"
  check "copy ended early: the sheet says so" 1 \
    "$(grep -c 'Copia finita in anticipo: corretti i 2 gruppi trasmessi di 20.' "$SCRATCH/early.txt")"
  check "copy ended early: the JSON says so" 1 \
    "$(t capture-pane -p -J -t "$PANE" | grep -c '^{"characters":10,"errors":0,.*"passed":true,"groups_sent":2,"groups_total":20,"groups":')"
  check "copy ended early: status" "exit 0" "$(run_status)"
  check_restored "copy ended early"
  # Ctrl+C while it plays: the process ends at once, the terminal put back.
  python3 -c 'print(" ".join(["PARIS"] * 20))' >"$SCRATCH/long"
  RUN_WORDS="$BASE_WORDS$(printf "'%s' " copy "$SCRATCH/long")"
  RUN_ENV="XDG_DATA_HOME=$DATA ${PULSE_ENV[*]}" start_dorva 80 25
  RUN_WORDS=$BASE_WORDS
  wait_for 'In trasmissione'
  # While it plays with no key, each update of the time is the header's
  # changed cells alone: a repaint of the 80 x 25 screen is over 300 bytes.
  raw_size() { wc -c <"$(out_file raw)"; }
  header_before=$(row 2)
  bytes_before=$(raw_size)
  header_changes=0
  while [ "$header_changes" -lt 3 ]; do
    poll row_differs 2 "$header_before"
    header_before=$(row 2)
    header_changes=$((header_changes + 1))
  done
  sleep 0.2  # the pane's copy of the bytes lags behind the screen
  header_bytes=$(($(raw_size) - bytes_before))
  echo "copy with sound: $header_bytes bytes for 3 changes of the header" >&2
  check "copy with sound: the header's updates send only its changed cells" 1 "$((header_bytes < 3 * 80))"
  lines_before=$(wc -l <"$HISTORY")
  keys =par C-c
  wait_for 'SHELL$'
  check "copy with sound, Ctrl+C: status" "exit 130" "$(run_status)"
  check "copy with sound, Ctrl+C: no history line" "$lines_before" "$(wc -l <"$HISTORY")"
  check_restored "copy with sound, Ctrl+C"
fi

# ---- exam: the test's text sent unseen, the copy marked by its rule ----
# dorva.exe's sound plays in real time under wine: the Italian test's 240
# characters at 8 words a minute take six minutes there.
if [ -n "$ON_WINE" ]; then
  skip "exam it on the copy screen" "the test's sound takes six minutes under wine"
else
  # The dialogue's exam at noon is the text of the noon seed.
  (cd "$SCRATCH" && printf '\n\n\n' | frozen >/dev/null)
  read -r first second _ < <(tail -c +10 "$SCRATCH/ESAME")
  first=${first,,}
  second="${second:0:2}xxx"
  second=${second,,}
  # The groups from the third on, as typed: a word and a Space each.
  rest=()
  for group in $(tail -c +10 "$SCRATCH/ESAME" | tr -s '\r\n ' '   ' | cut -d ' ' -f 3- | tr 'A-Z' 'a-z'); do
    rest+=("=$group" Space)
  done
  run_command 80 25 exam --seed 4320000 --no-history it
  wait_for 'F10: fine'
  check "exam: the header names the test and its speed" 1 "$(row 1 | grep -c 'exam it .* 8 parole al minuto')"
  check "exam: the text sent is not shown" 0 "$(screen | grep -ci "$first")"
  keys "=$first" Space "=$second" Space
  wait_for " $first $second"
  keys "${rest[@]}"
  end_copy F10
  wait_for 'Premere un tasto per tornare al sistema'
  check "exam: the rule named on the sheet" 1 "$(screen | grep -c "^Regola it, l'esame di ricezione italiano")"
  check "exam: the group of three errors counts two" 1 \
    "$(screen | grep -c '^Gruppi con più di due errori, contati due: 2 (3 errori)$')"
  check "exam: the rule's count and verdict" 1 \
    "$(screen | grep -c '^Errori come li conta la regola 2, ammessi 12: prova SUPERATA')"
  keys =x
  wait_for 'SHELL$'
  check "exam: status" "exit 0" "$(run_status)"
  check_restored "exam"
fi

# ---- stats ----
for i in 1 2; do XDG_DATA_HOME=$DATA "${DORVA_RUN[@]}" check "$SCRATCH/three" "$SCRATCH/copy" >/dev/null 2>&1; done
run_command 80 25 stats
wait_for 'SHELL$'
check "stats: status" "exit 0" "$(run_status)"
check "stats: the marks counted" 1 "$(screen | grep -c '^Progressi: 3 correzioni')"
check "stats: bars of block characters" 3 "$(screen | grep -c '█')"
check "stats at 80 x 25: within 80 columns" "" "$(wider_than 80)"
run_command 40 10 stats
wait_for 'SHELL$'
check "stats in a small window: status" "exit 0" "$(run_status)"
check "stats in a small window: the learning set in sight" 1 "$(screen | grep -c 'Da ripassare\|Nessun carattere da ripassare')"
check_restored "stats in a small window"
finish
