#!/bin/bash
# The arguments: --help and -h print the usage, --version the version, both to
# standard output with status 0; any other argument, or a second one, is named
# on standard error in one line with status 2. In every case dorva opens no
# file but the loader's, sets no signal handler, makes no pipe, reads no
# answer, changes no terminal setting and makes nothing in its directory.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"
ROOT=$(dirname "$(dirname "$CLI_DIR")")

# run_with ARGS...: dorva with those arguments in a fresh directory, the
# answers of a whole exam run waiting on standard input; leaves out, err and
# status in $SCRATCH.
# A Windows program's printed text ends its lines with CR LF: checked, then
# taken as LF.
run_with() {
  in_fresh_dir "run$((++RUN))"
  printf '\n\n\n' | "${DORVA_RUN[@]}" "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"
  echo $? >"$SCRATCH/status"
  local stream
  [ -n "$ON_WINE" ] && for stream in out err; do
    check "[$*]: $stream lines end in CR LF" "$(grep -c '' "$SCRATCH/$stream")" "$(grep -c $'\r$' "$SCRATCH/$stream")"
    tr -d '\r' <"$SCRATCH/$stream" >"$SCRATCH/$stream.lf" && mv "$SCRATCH/$stream.lf" "$SCRATCH/$stream"
  done
  return 0
}
RUN=0

# traced ARGS...: the run of run_with under strace; leaves the trace in $SCRATCH/trace.
# LeakSanitizer cannot run under ptrace, so the sanitizer build's leak check is off here.
traced() {
  in_fresh_dir "run$((++RUN))"
  printf '\n\n\n' | ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -o "$SCRATCH/trace" "$DORVA" "$@" >/dev/null 2>&1
}

# check_untouched NAME ARGS...
check_untouched() {
  local name=$1
  shift
  traced "$@"
  check "$name: touched nothing" "" "$(trace_touches "$SCRATCH/trace")"
  check "$name: nothing made" "" "$(ls -A)"
}

# ---- --help and -h ----
run_with --help
check_status "--help" 0 "$(cat "$SCRATCH/status")"
check "--help: standard error" "" "$(cat "$SCRATCH/err")"
cp "$SCRATCH/out" "$SCRATCH/help"
check "--help: first line" "Usage: dorva [--help | --version | --desktop]" "$(head -n 1 "$SCRATCH/help")"
# Where the manual is: man on Linux, the text beside the program on Windows.
manual="man dorva"
[ -n "$ON_WINE" ] && manual="dorva.txt, beside"
for told in "standard input is piped" "questions at the dialogue" "$manual"; do
  check "--help tells [$told]" 1 "$(grep -c -- "$told" "$SCRATCH/help")"
done
# The statuses in one line: 0, 2, 130 and the error codes.
check "--help: the exit statuses" 1 \
  "$(grep -c '^Exit status: 0 .*, 2 bad argument, 130 break key, .*error code' "$SCRATCH/help")"
check "--help: lines that do not fit 80 columns" "" "$(awk 'length > 80' "$SCRATCH/help")"
run_with -h
check_status "-h" 0 "$(cat "$SCRATCH/status")"
check "-h: the usage of --help" "$(cat "$SCRATCH/help")" "$(cat "$SCRATCH/out")"
check "-h: standard error" "" "$(cat "$SCRATCH/err")"
# Windows programs take /? for their help; on Linux it is a bad argument.
run_with '/?'
if [ -n "$ON_WINE" ]; then
  check_status "/?" 0 "$(cat "$SCRATCH/status")"
  check "/?: the usage of --help" "$(cat "$SCRATCH/help")" "$(cat "$SCRATCH/out")"
else
  check_status "/?" 2 "$(cat "$SCRATCH/status")"
  check "/?: named as unknown" "dorva: unknown argument '/?'; see 'dorva --help'" "$(cat "$SCRATCH/err")"
fi

# ---- each command's help, and its name in any letter case ----
# command words | the command whose --help it shows on every system | on
# Windows alone (where /? is the help switch), else the status on Linux
commands=(
  "PLAY --help|play|"
  "Check -h|check|"
  "cOPY --help|copy|"
  "STATS --help|stats|"
  "play /?|play|66"
  "Play --wpm 30 /?|play|66"
  "check /?|check|2"
  "CHECK FILE /?|check|2"
  "copy /? FILE|copy|2"
  "stats --json /?|stats|2"
)
for command in play check copy stats; do
  run_with "$command" --help
  cp "$SCRATCH/out" "$SCRATCH/help-$command"
done
for entry in "${commands[@]}"; do
  IFS='|' read -r words command linux_status <<<"$entry"
  read -ra args <<<"$words"
  run_with "${args[@]}"
  if [ -z "$linux_status" ] || [ -n "$ON_WINE" ]; then
    check_status "[$words]" 0 "$(cat "$SCRATCH/status")"
    check "[$words]: the help of $command" "$(cat "$SCRATCH/help-$command")" "$(cat "$SCRATCH/out")"
    check "[$words]: standard error" "" "$(cat "$SCRATCH/err")"
  else
    check_status "[$words]: /? is no switch on Linux" "$linux_status" "$(cat "$SCRATCH/status")"
  fi
done
check "the help of play" 1 "$(grep -c '^Usage: dorva play ' "$SCRATCH/help-play")"
# Only the ASCII letters fold: a name that is a command's only once folded
# otherwise is not one.
run_with PLAYS
check_status "[PLAYS]" 2 "$(cat "$SCRATCH/status")"
check "[PLAYS]: named as unknown" "dorva: unknown argument 'PLAYS'; see 'dorva --help'" "$(cat "$SCRATCH/err")"

# ---- --version ----
# The version is the one CMake's project() gives; the man page shows it too.
version=$(sed -n 's/^project(dorva VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
run_with --version
check_status "--version" 0 "$(cat "$SCRATCH/status")"
check "--version: standard error" "" "$(cat "$SCRATCH/err")"
check "--version: first line" "dorva $version" "$(head -n 1 "$SCRATCH/out")"
check "--version: licence line" "Copyright (C) 2026 the dorva developers. MIT licence." \
  "$(sed -n 2p "$SCRATCH/out")"
check "--version: lines" 2 "$(wc -l <"$SCRATCH/out")"
check "man page version" "dorva $version" "$(sed -n 's/^\.TH DORVA 1 [0-9-]* "\([^"]*\)".*/\1/p' "$ROOT/man/dorva.1")"

# ---- any other argument ----
# arguments (as shell words) | the argument that the error line names
refused=(
  "--bogus|--bogus"
  "-x|-x"
  "help|help"
  "--HELP|--HELP"
  "--hel|--hel"
  "--help=yes|--help=yes"
  "-hv|-hv"
  "--|--"
  "''|"
  "--help --version|--version"
  "--version --help|--help"
  "-h x|x"
  "x --help|x"
  "\$'two\\nlines'|two?lines"
  "--lezè-дорва|--lezè-дорва"   # as typed, in UTF-8 (not in the ANSI code page on Windows)
  "-h x-дорва|x-дорва"
)
for entry in "${refused[@]}"; do
  eval "args=(${entry%%|*})"
  named=${entry#*|}
  run_with "${args[@]}"
  check_status "[${entry%%|*}]" 2 "$(cat "$SCRATCH/status")"
  check "[${entry%%|*}]: standard output" "" "$(cat "$SCRATCH/out")"
  check "[${entry%%|*}]: one line on standard error" 1 "$(wc -l <"$SCRATCH/err")"
  check "[${entry%%|*}]: names the argument" 1 "$(grep -cF -- "'$named'" "$SCRATCH/err")"
  check "[${entry%%|*}]: points to --help" 1 "$(grep -cF -- "dorva --help" "$SCRATCH/err")"
done

# ---- nothing touched ----
# strace shows the Linux binary's system calls; under wine, wine's own.
if [ -n "$ON_WINE" ]; then
  skip "nothing touched" "strace shows wine's system calls, not the program's"
else
  check_untouched "--help" --help
  check_untouched "-h" -h
  check_untouched "--version" --version
  check_untouched "a bad argument" --bogus
  check_untouched "two arguments" --help --version
  # The same trace without arguments does catch what the dialogue touches: the
  # signal handlers, the signal pipe, the answers read and the file made.
  traced
  check "no arguments: the dialogue ran" "ESAME" "$(ls -A)"
  for what in 'pipe2\(' 'rt_sigaction\(SIGINT' 'read\(0,' 'ESAME'; do
    check "no arguments: the trace shows [$what]" 1 "$(trace_touches "$SCRATCH/trace" | grep -cE -m 1 "$what")"
  done
fi

# The output fails as a closed or full output does: status 57.
in_fresh_dir closed
"${DORVA_RUN[@]}" --help >&-
check_status "--help, standard output closed" 57 $?
"${DORVA_RUN[@]}" --version >/dev/full
check_status "--version, standard output full" 57 $?
# A pipe whose reader has gone (closed before dorva starts, so every time):
# the write fails with 57, never SIGPIPE. The child gets the default SIGPIPE
# action from python's subprocess.
closed_pipe_status() {
  python3 -c 'import os, subprocess, sys
r, w = os.pipe()
os.close(r)
print(subprocess.run(sys.argv[1:], stdout=w, stderr=subprocess.DEVNULL).returncode)' "$@"
}
check_status "--help, a pipe with no reader" 57 "$(closed_pipe_status "${DORVA_RUN[@]}" --help)"
check_status "--version, a pipe with no reader" 57 "$(closed_pipe_status "${DORVA_RUN[@]}" --version)"
# A reader that may go before or after the write: 0 or 57, never a signal.
rounds=40
[ -n "$ON_WINE" ] && rounds=8
others=""
for ((round = 0; round < rounds; round++)); do
  "${DORVA_RUN[@]}" --help | true
  status=${PIPESTATUS[0]}
  [ "$status" == 0 ] || [ "$status" == 57 ] || others+=" $status"
done
check "--help | true, $rounds times: statuses other than 0 and 57" "" "$others"

finish
