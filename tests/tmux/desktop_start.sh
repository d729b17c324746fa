# A start from the desktop's menu entry (dorva --desktop) in a terminal window
# that closes with dorva: the practice file goes into the folder dorva of the
# documents folder that user-dirs.dirs names (the home folder when it names
# none), made when missing, and after the summary dorva waits for a key with
# a closing prompt that offers the copy at the keyboard, so that the summary
# stays readable: C starts `dorva copy` of the file in the same window, any
# other key ends dorva.
source "$(dirname "$0")/tmux_lib.bash" "$1"

RUN_WORDS="$RUN_WORDS '--desktop'"
PROMPT="un altro tasto per tornare al sistema"
OFFER="Premere C per copiare subito ESAME alla tastiera,"
# The copy's sound goes to ALSA's null device, its marks to a history of the test's.
printf 'pcm.!default { type null }\n' >"$SCRATCH/alsa-null.conf"
DATA="$SCRATCH/data"
HISTORY=$(history_file "$DATA")

# desktop_start NAME HOME FOLDER [FILE_ANSWER]: the exam with every default
# from the menu entry, with that home, up to the closing prompt, in a window
# of ROWS rows (25 unless set; the whole sheet of a copy needs 60); the file
# must land in FOLDER.
desktop_start() {
  local name=$1 home=$2 folder=$3 file=${4:-}
  local homes="HOME=$home XDG_CONFIG_HOME=$home/.config"
  # dorva.exe finds the Documents folder of the prefix's user whatever HOME says.
  [ -n "$ON_WINE" ] && homes=""
  RUN_ENV="$homes XDG_DATA_HOME=$DATA ALSA_CONFIG_PATH=$SCRATCH/alsa-null.conf" start_dorva 80 "${ROWS:-25}"
  wait_menu && keys Enter
  wait_for " IMPOSTA Nome FILE di Uscita ...." && keys ${file:+"=$file"} Enter
  wait_for " IMPOSTA i Gruppi di Numeri .." && keys Enter
  wait_for "$PROMPT"
  check "$name: the summary stays on the screen" 1 "$(screen | grep -c -x -F "     GRUPPI TOTALI :  48")"
  check "$name: dorva waits for a key" "no" "$(status_written && echo yes || echo no)"
  check "$name: nothing in the start directory" "" "$(ls -A "$RUN_DIR")"
  # The key that ends it comes after the pause in which type-ahead is dropped.
  sleep 0.6
}

# desktop_run NAME HOME FOLDER: as desktop_start, then a key other than C ends dorva.
desktop_run() {
  local name=$1 home=$2 folder=$3
  desktop_start "$@"
  check "$name: the file in $folder" "317" "$(stat -c %s "$folder/ESAME" 2>/dev/null)"
  check "$name: the prompt offers the copy" 1 "$(screen | grep -c -x -F "$OFFER")"
  keys =x
  check "$name: status after the key" "exit 0" "$(run_status)"
  check "$name: no copy started" 0 "$(screen | grep -c 'F10: fine')"
  check_restored "$name"
}

if [ -n "$ON_WINE" ]; then
  # The Documents folder of the prefix's user, as the Start-menu entry finds it.
  home=""
  practice="$WINEPREFIX/drive_c/users/$(id -un)/Documents/dorva"
  rm -rf "$practice"
  on_exit "rm -rf '$practice'"
  skip "the documents folder of user-dirs.dirs" "the Windows practice folder is the user's Documents folder"
  desktop_run "Documents" "$home" "$practice"
else
  # user-dirs.dirs names the documents folder, which is missing.
  home="$SCRATCH/home1"
  mkdir -p "$home/.config"
  printf '# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR="$HOME/Documenti"\n' \
    >"$home/.config/user-dirs.dirs"
  desktop_run "Documenti" "$home" "$home/Documenti/dorva"

  # No user-dirs.dirs: the documents folder is the home folder, as xdg-user-dir says.
  home="$SCRATCH/home2"
  practice="$home/dorva"
  mkdir -p "$home"
  desktop_run "no user-dirs.dirs" "$home" "$practice"
fi

# C at the closing prompt: `dorva copy` of the file in the same window, which
# shows the copy's own closing prompt after its sheet and ends with its status.
rm -f "$HISTORY"
ROWS=60 desktop_start "C at the prompt" "$home" "$practice"
keys =c
wait_for 'F10: fine'
check "C at the prompt: the copy screen names the file" 1 "$(row 1 | grep -c 'ESAME')"
# F10 ends the copy at once after the sound's end; dorva.exe's sound plays in
# real time under wine, so there the copy is ended early, once a group has
# been sent, by F10 asked twice.
if [ -n "$ON_WINE" ]; then
  WAIT_LIMIT=30 wait_for 'gruppi 1 di'
  keys F10
  wait_for 'Finire ora?'
  keys F10
else
  WAIT_LIMIT=30 wait_for 'Trasmissione finita'
  keys F10
fi
wait_for 'Premere un tasto per tornare al sistema'
check "C at the prompt: the copy is marked (nothing typed)" 1 "$(screen | grep -c 'NON superata')"
sleep 0.6
keys =x
check "C at the prompt: the copy's status" "exit 1" "$(run_status)"
check "C at the prompt: the mark in the history" "ESAME" "$(cut -f 2 "$HISTORY" 2>/dev/null)"
check_restored "C at the prompt"

# A file in a folder of the practice folder, named in the prompt by its path,
# which the copy reads too.
mkdir -p "$practice/sub"
desktop_start "a file in a folder" "$home" "$practice" 'sub\prova'
check "a file in a folder: the prompt names its path" 1 \
  "$(screen | grep -c -x -F 'Premere C per copiare subito SUB\PROVA alla tastiera,')"
keys =C
wait_for 'F10: fine'
check "a file in a folder: the copy screen names it" 1 "$(row 1 | grep -c 'PROVA')"
keys C-c
check "a file in a folder: Ctrl+C leaves the copy" "exit 130" "$(run_status)"
check_restored "a file in a folder"

finish
