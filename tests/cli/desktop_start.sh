# dorva --desktop, as the desktop's menu entry starts it, with piped answers:
# the file goes into the practice folder (dorva in the documents folder of
# user-dirs.dirs, else of the home folder), made when missing; a piped run
# never waits for a key nor offers the copy (its log is a plain run's, byte
# for byte); a folder that cannot be made is one line and 76.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

if [ -n "$ON_WINE" ]; then
  skip "--desktop" "the Windows practice folder is the shell's Documents folder, not HOME's"
  finish
  exit
fi

# desktop ARGS...: dorva with those arguments at 12:00:00, as `frozen` runs it.
desktop() {
  env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    TZ=UTC faketime -f "2026-12-23 12:00:00" "${DORVA_RUN[@]}" "$@"
}

in_fresh_dir reference
printf '\n\n\n' | frozen >"$SCRATCH/reference.log"

# The documents folder named by user-dirs.dirs, as an absolute path; its
# parent folders are made too.
home="$SCRATCH/home"
mkdir -p "$home/.config"
printf 'XDG_DOCUMENTS_DIR="%s/carte/Documenti"\n' "$home" >"$home/.config/user-dirs.dirs"
in_fresh_dir start
printf '\n\n\n' | HOME="$home" XDG_CONFIG_HOME="$home/.config" desktop --desktop >log
check_status "absolute documents folder" 0 $?
check_same "absolute documents folder" "$SCRATCH/reference/ESAME" "$home/carte/Documenti/dorva/ESAME"
check "absolute documents folder: the start directory untouched" "log" "$(ls -A)"
check_same "absolute documents folder: the log of a plain run" "$SCRATCH/reference.log" log

# A folder that exists already is used as it is, its files kept.
printf 'x' >"$home/carte/Documenti/dorva/altro"
printf '\n\n\n' | HOME="$home" XDG_CONFIG_HOME="$home/.config" desktop --desktop >/dev/null
check_status "existing practice folder" 0 $?
check "existing practice folder: its files kept" "x" "$(cat "$home/carte/Documenti/dorva/altro")"

# A home that is a file: no folder can be made in it.
printf 'x' >"$SCRATCH/not-a-folder"
in_fresh_dir bad-home
printf '\n\n\n' | HOME="$SCRATCH/not-a-folder" desktop --desktop >out 2>err
check_status "home is a file" 76 $?
check "home is a file: the line names the folder" 1 \
  "$(grep -c "^dorva: cannot use the practice folder $SCRATCH/not-a-folder/dorva: " err)"
check "home is a file: nothing written" "" "$(cat out)"

# --desktop takes no second argument.
printf '\n\n\n' | HOME="$home" desktop --desktop x >/dev/null 2>err
check_status "--desktop with a second argument" 2 $?
check "--desktop with a second argument: the line" "dorva: unexpected argument 'x'; see 'dorva --help'" "$(cat err)"

finish
