# A start from the desktop's menu entry (dorva --desktop) in a terminal window
# that closes with dorva: the practice file goes into the folder dorva of the
# documents folder that user-dirs.dirs names (the home folder when it names
# none), made when missing, and after the summary dorva waits for a key with
# the closing key prompt, so that the summary stays readable.
source "$(dirname "$0")/tmux_lib.bash" "$1"

RUN_WORDS="$RUN_WORDS '--desktop'"
PROMPT="Premere un tasto per tornare al sistema"

# desktop_run NAME HOME FOLDER: the exam with every default from the menu
# entry, with that home; the file must land in FOLDER.
desktop_run() {
  local name=$1 home=$2 folder=$3
  RUN_ENV="HOME=$home XDG_CONFIG_HOME=$home/.config" start_dorva
  wait_menu && keys Enter
  wait_for " IMPOSTA Nome FILE di Uscita ...." && keys Enter
  wait_for " IMPOSTA i Gruppi di Numeri .." && keys Enter
  wait_for "$PROMPT"
  check "$name: the summary stays on the screen" "     GRUPPI TOTALI :  48" "$(row 7)"
  check "$name: dorva waits for a key" "no" "$(status_written && echo yes || echo no)"
  check "$name: the file in $folder" "317" "$(stat -c %s "$folder/ESAME" 2>/dev/null)"
  check "$name: nothing in the start directory" "" "$(ls -A "$RUN_DIR")"
  # The key that ends it comes after the pause in which type-ahead is dropped.
  sleep 0.6
  keys =x
  check "$name: status after the key" "exit 0" "$(run_status)"
  check_restored "$name"
}

# user-dirs.dirs names the documents folder, which is missing.
home="$SCRATCH/home1"
mkdir -p "$home/.config"
printf '# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR="$HOME/Documenti"\n' \
  >"$home/.config/user-dirs.dirs"
desktop_run "Documenti" "$home" "$home/Documenti/dorva"

# No user-dirs.dirs: the documents folder is the home folder, as xdg-user-dir says.
home="$SCRATCH/home2"
mkdir -p "$home"
desktop_run "no user-dirs.dirs" "$home" "$home/dorva"

finish
