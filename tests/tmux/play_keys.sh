#!/bin/bash
# dorva play in a real terminal, with the sound going to a PulseAudio
# null sink (played in real time): the status line and its updates, Space
# to pause and go on, q and Esc to stop, Ctrl+C to stop at once, and a stop
# of the job with its continuation. After each end the terminal has the
# settings it had before. Under wine, dorva.exe's waveOut reaches the same
# sink through wine's ALSA driver: the status line and the keys.
source "$(dirname "$0")/tmux_lib.bash" "$1"
source "$TESTS_DIR/sound/pulse.bash"

pulse_start || { finish; exit; }
RUN_ENV="${PULSE_ENV[*]}"
# A practice file's header, which is sent yet is no group, and 30 groups of
# 3 s each at 20 wpm.
{
  printf ' VVVVV \r\n'
  for ((i = 0; i < 30; i++)); do printf 'PARIS '; done
} >"$SCRATCH/text"
RUN_WORDS="$RUN_WORDS play '$SCRATCH/text'"

# The status line's clock: the seconds elapsed it shows, or nothing.
elapsed() { screen | sed -n 's/^ *\([0-9]*\):\([0-9][0-9]\) elapsed.*/\1 \2/p' | tail -1 | awk '{ print $1 * 60 + $2 }'; }
elapsed_at_least() { [ "$(elapsed)" -ge "$1" ] 2>/dev/null; }
pane_tty() { t display -p -t "$PANE" '#{pane_tty}'; }
pane_stty() { stty -g <"$(pane_tty)"; }
pane_stty_is() { [ "$(pane_stty)" == "$1" ]; }
state_is() { [ "$(sed 's/^[^)]*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null)" == "$2" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
# sink_peak SECONDS: the loudest sample that the null sink plays in the next
# SECONDS (0 for silence; the tone peaks near 16422, 6 dB below full scale).
sink_peak() {
  pulse_record "$SCRATCH/peak.raw"
  sleep "$1"
  pulse_record_end
  python3 -c 'import sys, array; b = open(sys.argv[1], "rb").read(); a = array.array("h"); a.frombytes(b[: len(b) // 2 * 2]); print(max((abs(v) for v in a), default=0))' "$SCRATCH/peak.raw"
}
sink_plays() { [ "$(sink_peak 1)" -gt 1000 ]; }
milliseconds() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }

# The status line: time, groups and speed, the keys; it is updated as the
# sound plays; the text itself is never shown.
start_dorva
wait_for "elapsed" || { finish; exit; }
line=$(screen | grep elapsed)
if [[ "$line" =~ ^0:0[0-9]\ elapsed,\ 1:[0-9][0-9]\ left\ \ groups\ [0-9]+\/30\ \ 20\ wpm\ \ Space\ pause,\ q\ stop$ ]]; then
  pass
else
  fail "status line: [$line]"
fi
if poll elapsed_at_least 2; then pass; else fail "status line: not updated: [$(screen | grep elapsed)]"; fi
check "status line: one line" 1 "$(screen | grep -c .)"

# Space pauses: the line says so and its clock stands still; Space again
# goes on.
if sink_plays; then pass; else fail "the sink plays nothing before the pause"; fi
keys Space
wait_for "paused: Space goes on, q stops"
held=$(elapsed)
sleep 1  # what the device and the server had queued plays out, even when the server lags
check "pause: the sink is silent" 0 "$(sink_peak 1)"
check "pause: the clock stands still" "$held" "$(elapsed)"
keys Space
wait_for "Space pause, q stop"
if poll elapsed_at_least $((held + 1)); then pass; else fail "pause: the sound did not go on"; fi

# q stops: status 0, the settings back, the last status line left on the
# screen with the shell's prompt below it.
keys =q
check "q: status" "exit 0" "$(run_status)"
check_restored q
wait_for 'SHELL$'
check "q: the prompt under the status line" 'SHELL$' "$(screen | grep -A1 elapsed | tail -1)"

start_dorva
wait_for "elapsed"
keys Escape
check "Esc: status" "exit 0" "$(run_status)"
check_restored Esc

# With the band's conditions, the status line names them after the keys.
PLAIN_WORDS=$RUN_WORDS
RUN_WORDS="${RUN_WORDS% *} '--snr' '20' '--qrm' '1' '--seed' '3' '$SCRATCH/text'"
start_dorva 120 25
wait_for "elapsed"
check "band: the status line names the conditions" 1 \
  "$(screen | grep -c '  20 wpm  Space pause, q stop  SNR 20 dB in 500 Hz, QRM 1$')"
keys Escape
check "band: status" "exit 0" "$(run_status)"
RUN_WORDS=$PLAIN_WORDS

# Ctrl+C: dorva play ends by SIGINT, as a break ends a program (a shell
# shows 130); the process gone and the settings back within a moment of the
# key (measured and said in the log; the sound fades out before the end).
start_dorva
wait_for "elapsed"
pid=$(dorva_pid)
started=$EPOCHREALTIME
keys C-c
sent_ms=$(milliseconds "$started")
poll pane_stty_is "$(cat "$(out_file stty.before)")"
restored_ms=$(milliseconds "$started")
poll gone "$pid"
gone_ms=$(milliseconds "$started")
echo "Ctrl+C: key sent after $sent_ms ms, terminal settings back after $restored_ms ms, process gone after $gone_ms ms"
# On Windows the break is a key and no signal: dorva.exe ends with 130.
if [ -n "$ON_WINE" ]; then
  check "Ctrl+C: status" "exit 130" "$(run_status)"
else
  check "Ctrl+C: status" "signal 2" "$(run_status)"
fi
check_restored Ctrl+C

if [ -n "$ON_WINE" ]; then
  skip "signals, job stops and the traced writes" "POSIX only"
  finish
  exit
fi

# After a pause the sound goes on from the start of the sign it cut, after
# a character space: at 10 wpm, a run of zeros (five dashes each) paused and
# resumed goes on with five whole dashes, whatever the moment of the pause.
# The elements are read back from the sink as runs of tone in 5 ms steps.
words_before=$RUN_WORDS
RUN_WORDS="${RUN_WORDS% *} '--wpm' '10' '$SCRATCH/zeros'"
python3 -c 'print(" ".join(["00000"] * 4))' >"$SCRATCH/zeros"
start_dorva
wait_for "elapsed"
poll elapsed_at_least 3
keys Space
wait_for "paused: Space goes on, q stops"
sleep 0.5
pulse_record "$SCRATCH/resumed.raw"
keys Space
sleep 5
pulse_record_end
keys =q
check "resume: status" "exit 0" "$(run_status)"
RUN_WORDS=$words_before
first_sign=$(python3 -c '
import sys, array
a = array.array("h"); a.frombytes(open(sys.argv[1], "rb").read()); step = 240
on = [max(abs(v) for v in a[i:i + step]) > 1000 for i in range(0, len(a) - step, step)]
runs, length, state = [], 0, False
for o in on + [not on[-1]]:
    if o == state: length += 1; continue
    runs.append((state, length)); state, length = o, 1
# The tones of the first sign after the silence of the pause: runs of tone
# apart by less than two dots (24 steps of 5 ms at 10 wpm).
sign = []
for state, length in runs[1:]:
    if state: sign.append(length)
    elif length >= 48: break
print(" ".join(str(round(n / 24)) for n in sign))
' "$SCRATCH/resumed.raw")
check "resume: the cut sign again from its start, in dots" "3 3 3 3 3" "$first_sign"

# SIGTERM from outside: the sound fades, the terminal gets its settings
# back, and dorva play ends by the signal.
start_dorva
wait_for "elapsed"
kill -TERM "$(dorva_pid)"
check "TERM: status" "signal 15" "$(run_status)"
check_restored TERM

# A stop of the job, from outside (SIGTSTP) and by Ctrl+Z, which raw mode
# hands over as a key: while stopped, the terminal has its settings back
# and the sink is silent; after SIGCONT (as `fg` sends it) the status line
# comes back and the sound goes on.
for how in "kill -TSTP" "Ctrl+Z"; do
  JOB=1 start_dorva
  wait_for "elapsed"
  pid=$(dorva_pid)
  found=$(cat "$(out_file stty.before)")
  if [ "$how" == "Ctrl+Z" ]; then keys C-z; else kill -TSTP "$pid"; fi
  if poll state_is "$pid" T; then pass; else fail "stop by $how: not stopped"; fi
  check "stop by $how: the settings found, while stopped" "$found" "$(pane_stty)"
  sleep 1
  check "stop by $how: the sink is silent" 0 "$(sink_peak 1)"
  held=$(elapsed)
  kill -CONT "$pid"
  if poll elapsed_at_least $((held + 1)); then pass; else
    fail "stop by $how: the sound did not go on after SIGCONT"
    show_screen
  fi
  check "stop by $how: raw mode again" yes "$([ "$(pane_stty)" != "$found" ] && echo yes)"
  keys =q
  check "stop by $how: status" "exit 0" "$(run_status)"
  check_restored "stop by $how"
done

# Each update of the status line is one write(2) of one line: CR, the text,
# no line end (the last write, after q, is the line end alone).
if command -v strace >/dev/null; then
  RUN_WORDS="env ASAN_OPTIONS=\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0 strace -qq -s 256 -e trace=write -e signal=none \
    -o '$SCRATCH/writes' $RUN_WORDS"
  start_dorva
  wait_for "elapsed"
  poll elapsed_at_least 2
  keys =q
  check "traced: status" "exit 0" "$(run_status)"
  grep '^write(1,' "$SCRATCH/writes" | tr -s ' ' >"$SCRATCH/screen_writes"
  lines=$(grep -c '^write(1, "\\r[0-9]*:[0-9][0-9] elapsed, [^"\\]*", [0-9]*) = [0-9]*$' "$SCRATCH/screen_writes")
  total=$(wc -l <"$SCRATCH/screen_writes")
  check "traced: every write but the last one status line" "$((total - 1))" "$lines"
  if [ "$lines" -ge 8 ]; then pass; else fail "traced: $lines updates in 2 s and more"; fi
  check "traced: the last write" 'write(1, "\n", 1) = 1' "$(tail -1 "$SCRATCH/screen_writes")"
else
  skip "one write per update" "strace is not installed"
fi

finish
