# What the xterm scripts share: the checks that skip a script when Xvfb,
# xterm or libXtst is missing, a display of its own, and poll.
# usage: source xterm_lib.bash NAME (after tests/lib.sh); NAME is the script's
# name in the skip message. The caller sets XTERM_PID once its xterm runs; the
# exit trap ends it and the display, and removes the scratch directory.

XTERM_SCRIPT=$1
skip() { printf '%s (xterm): skipped, %s\n' "$XTERM_SCRIPT" "$1"; exit 0; }
command -v Xvfb >/dev/null || skip "no Xvfb"
command -v xterm >/dev/null || skip "no xterm"
python3 -c 'import ctypes; ctypes.CDLL("libX11.so.6"); ctypes.CDLL("libXtst.so.6")' 2>/dev/null ||
  skip "no libX11 or libXtst for python3"

export LANG=C.UTF-8
WAIT_LIMIT=${WAIT_LIMIT:-5}
XVFB_PID=
XTERM_PID=
trap '[ -n "$XTERM_PID" ] && kill "$XTERM_PID" 2>/dev/null; [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$SCRATCH"' EXIT

# poll COMMAND...: runs it until it succeeds, for WAIT_LIMIT seconds at most,
# timed in microseconds ($SECONDS counts whole seconds, and a wait measured
# with it may end up to a second early).
poll() {
  local deadline=$((${EPOCHREALTIME/[.,]/} + WAIT_LIMIT * 1000000))
  until "$@"; do
    [ "${EPOCHREALTIME/[.,]/}" -ge "$deadline" ] && return 1
    sleep 0.02
  done
}

# A display of its own: Xvfb names the first free one on the descriptor given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$SCRATCH/display" 2>"$SCRATCH/xvfb.log" &
XVFB_PID=$!
poll test -s "$SCRATCH/display" || skip "Xvfb did not start ($(tail -n 1 "$SCRATCH/xvfb.log"))"
export DISPLAY=":$(head -n 1 "$SCRATCH/display")"
