# Clean keying: in dorva's WAV files at 12, 20 and 40 wpm, the energy more
# than 250 Hz away from the tone is at least 40 dB below the energy near it
# (a power spectrum of the whole file, Hann window). A keyed tone with hard
# edges shows the test can fail: it stays near -25 dB.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

PY=/usr/bin/python3
if ! "$PY" -c 'import numpy' 2>/dev/null; then fail "python3-numpy is not installed"; finish; exit; fi

# away_db WAV TONE [hard]: the energy beyond 250 Hz from TONE against the
# energy within, in dB; with "hard" the file's envelope is first made square.
away_db() {
  "$PY" - "$@" <<'PYTHON'
import sys, numpy as np
path, tone = sys.argv[1], float(sys.argv[2])
data = open(path, "rb").read()
rate = int.from_bytes(data[24:28], "little")
x = np.frombuffer(data[44:], dtype="<i2").astype(float)
if len(sys.argv) > 3:
    # The same keying with hard edges: full height wherever the tone is on.
    on = np.convolve(np.abs(x) > 0, np.ones(rate // int(tone) + 1), "same") > 0
    x = np.sin(2 * np.pi * tone * np.arange(len(x)) / rate) * on
power = np.abs(np.fft.rfft(x * np.hanning(len(x)))) ** 2
freq = np.fft.rfftfreq(len(x), 1 / rate)
near = np.abs(freq - tone) <= 250
print(round(10 * np.log10(power[~near].sum() / power[near].sum()), 1))
PYTHON
}

in_fresh_dir clicks
printf '\n\n\n' | frozen >/dev/null
for wpm in 12 20 40; do
  "${DORVA_RUN[@]}" play --wpm "$wpm" --tone 700 --wav "e$wpm.wav" ESAME
  check_status "$wpm wpm" 0 "$?"
  db=$(away_db "e$wpm.wav" 700)
  echo "$wpm wpm: energy away from the tone $db dB"
  check "$wpm wpm: at least 40 dB down (got $db dB)" yes "$(awk -v d="$db" 'BEGIN { print (d <= -40) ? "yes" : "no" }')"
done
hard=$(away_db e40.wav 700 hard)
echo "hard keying at 40 wpm: $hard dB"
check "hard keying fails the bound (got $hard dB)" yes "$(awk -v d="$hard" 'BEGIN { print (d > -40) ? "yes" : "no" }')"
finish
