# A PulseAudio server of the test's own, with one null sink, and ALSA's
# default device routed to it (libasound2-plugins' hook does that while a
# server runs). The null sink plays in real time, so it paces the player as
# a sound card would; its monitor can be recorded.
# usage: source tests/sound/pulse.bash after tests/lib.sh; then pulse_start
# (false, with a skip said, when there is no server to be had).
# Sets PULSE_ENV (env(1) words for the player) and exports the variables for
# pactl and parec.
PULSE_DIR=
PULSE_SINK=dorva_test
PULSE_ENV=()

pulse_start() {
  if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
    skip "PulseAudio" "pulseaudio or parec is not installed"
    return 1
  fi
  PULSE_DIR=$(mktemp -d /tmp/dorva-pulse.XXXXXX)
  mkdir -p "$PULSE_DIR/run" "$PULSE_DIR/home"
  chmod 700 "$PULSE_DIR/run"
  export XDG_RUNTIME_DIR="$PULSE_DIR/run" HOME="$PULSE_DIR/home"
  unset PULSE_SERVER ALSA_CONFIG_PATH
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
    -L module-native-protocol-unix -L "module-null-sink sink_name=$PULSE_SINK rate=48000 channels=1" \
    >"$PULSE_DIR/log" 2>&1 &
  PULSE_PID=$!
  on_exit "kill $PULSE_PID 2>/dev/null; wait $PULSE_PID 2>/dev/null; rm -rf '$PULSE_DIR'"
  local n=0
  until pactl info >/dev/null 2>&1; do
    n=$((n + 1))
    if [ $n -gt 500 ]; then
      skip "PulseAudio" "the test's server did not start: $(tail -1 "$PULSE_DIR/log")"
      return 1
    fi
    sleep 0.01
  done
  pactl set-default-sink "$PULSE_SINK" >/dev/null
  PULSE_ENV=("XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" "HOME=$HOME")
}

# pulse_record FILE: records the null sink (48 kHz mono s16le) into FILE
# until pulse_record_end.
pulse_record() {
  parec -d "$PULSE_SINK.monitor" --rate=48000 --channels=1 --format=s16le --raw --latency-msec=20 >"$1" &
  PULSE_RECORDER=$!
}
pulse_record_end() {
  kill "$PULSE_RECORDER" 2>/dev/null
  wait "$PULSE_RECORDER" 2>/dev/null
}
