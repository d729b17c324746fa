# A wrong argument typed at the terminal is named on it as typed, accented
# and Cyrillic letters included: on Linux as the bytes that came, under wine
# as the characters of the wide command line written to the console (not
# through the ANSI code page, which has no room for most of them).
source "$(dirname "$0")/tmux_lib.bash" "$1"

t new-session -d -s argument -x 80 -y 10 -c "$SCRATCH" \
  "$RUN_WORDS --lezè-дорва; echo \"status \$?\"; exec sleep 600"
PANE=argument
wait_for "status"
check "the argument as typed" 1 "$(screen | grep -cxF "dorva: unknown argument '--lezè-дорва'; see 'dorva --help'")"
check "the status" 1 "$(screen | grep -cx 'status 2')"

finish
