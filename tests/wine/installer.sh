#!/bin/bash
# The installer's PATH entry, its two kinds of install and a second install,
# run silently under wine:
# - for all users, the system's PATH gets the program's folder, so that a new
#   cmd finds `dorva`; the uninstaller takes it off, and cmd no longer does;
# - for the current user (/CurrentUser), the folder, the Start-menu entry,
#   the uninstall entry and the PATH are all the user's own; a user PATH
#   longer than 1,024 characters (the longest string Debian's NSIS holds)
#   comes back whole, with its type REG_EXPAND_SZ;
# - a second install into another folder removes the first, which leaves no
#   copy without an uninstall entry, and the PATH names only the new folder;
# - an uninstall leaves nothing the install made: a PATH value that it had
#   to make, the folders above the install folder that /D= made (the earlier
#   install's too), the uninstaller's temporary copy (~nsu*.tmp);
# - the Start-menu entry starts in the install folder, and --help names the
#   manual where it is;
# - the installer speaks the system's language, Italian or English.
# usage: bash tests/wine/installer.sh BUILD_DIR
if [ $# -ne 1 ] || [ ! -f "$1/dorva.exe" ]; then
  echo "usage: bash tests/wine/installer.sh BUILD_DIR (a Windows build, with dorva.exe)" >&2
  exit 2
fi
BUILD=$(cd "$1" && pwd)
CLI_DIR=$(cd "$(dirname "$0")/../cli" && pwd)
source "$CLI_DIR/../lib.sh" "$BUILD/dorva.exe"
source "$CLI_DIR/common.bash"

VERSION=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
if ! cpack --config "$BUILD/CPackConfig.cmake" -G NSIS -B "$SCRATCH/packages" >"$SCRATCH/cpack.log" 2>&1; then
  fail "cpack failed: $(tail -5 "$SCRATCH/cpack.log")"
  finish
  exit
fi
INSTALLER="$SCRATCH/packages/dorva-$VERSION-win64.exe"

SYSTEM_ENV='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
USER_ENV='HKCU\Environment'
KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\dorva'
USER_DIR="$WINEPREFIX/drive_c/users/$(id -un)"
ALL_USERS_DIR='C:\Program Files\dorva'
CURRENT_USER_DIR="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\dorva"

# host_path WINDOWS_PATH: the file under the prefix's drive C:.
host_path() { local p=${1#C:\\}; printf '%s/drive_c/%s' "$WINEPREFIX" "${p//\\//}"; }

TEMP_DIR=$(host_path "$(wine cmd /c 'echo %TEMP%' </dev/null 2>/dev/null | tr -d '\r')")

# reg_value KEY NAME: "TYPE VALUE" of a registry value, or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *\(REG_[A-Z_]*\) *\(.*\)$/\1 \2/p"
}
path_of() { reg_value "$1" Path; }
set_path() { wine reg add "$1" /v Path /t REG_EXPAND_SZ /d "$2" /f >/dev/null; }

# Whatever the PATHs hold now is put back at the end.
SYSTEM_PATH=$(path_of "$SYSTEM_ENV")
SYSTEM_PATH=${SYSTEM_PATH#* }
USER_PATH=$(path_of "$USER_ENV")
restore_paths() {
  set_path "$SYSTEM_ENV" "$SYSTEM_PATH"
  if [ -n "$USER_PATH" ]; then
    wine reg add "$USER_ENV" /v Path /t "${USER_PATH%% *}" /d "${USER_PATH#* }" /f >/dev/null
  else
    wine reg delete "$USER_ENV" /v Path /f >/dev/null 2>&1
  fi
}
on_exit restore_paths

# clean: no install of either kind left from a run that stopped half-way.
clean() {
  local root
  for root in HKLM HKCU; do wine reg delete "$root\\$KEY" /f >/dev/null 2>&1; done
  rm -rf "$(host_path "$ALL_USERS_DIR")" "$(host_path "$CURRENT_USER_DIR")" "$(host_path 'C:\dorva2')" \
    "$(host_path 'C:\Giochi')" "$(host_path 'C:\Radio')"
  rm -rf "$TEMP_DIR"/~nsu*.tmp
  rm -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/dorva.lnk" \
    "$USER_DIR/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/dorva.lnk"
}

# uninstall ROOT: runs the uninstaller that ROOT's entry names, silently, and
# waits for its folder to go (it goes on from a copy of itself).
uninstall() {
  local command folder i
  command=$(reg_value "$1\\$KEY" QuietUninstallString)
  command=${command#REG_SZ }
  folder=$(reg_value "$1\\$KEY" InstallLocation)
  folder=$(host_path "${folder#REG_SZ }")
  if [ -z "$command" ]; then
    fail "no QuietUninstallString under $1"
    return
  fi
  eval "wine $command" </dev/null
  check "uninstaller ($1): status" 0 $?
  for ((i = 0; i < 200; i++)); do [ -e "$folder" ] || break; sleep 0.1; done
}

# temporary_copies: the uninstaller's temporary folders left in TEMP.
temporary_copies() { ls -A "$TEMP_DIR" 2>/dev/null | grep -i '^~nsu' | tr '\n' ' '; }

# check_no_temporary_copy NAME: waits (up to 10 s) for the uninstaller's
# temporary copy to go once it has ended.
check_no_temporary_copy() {
  local i
  for ((i = 0; i < 100; i++)); do [ -z "$(temporary_copies)" ] && break; sleep 0.1; done
  check "$1: no temporary copy of the uninstaller left" "" "$(temporary_copies)"
}

# help_manual_line FOLDER: the last line of the installed dorva.exe's --help.
help_manual_line() { wine "$1\dorva.exe" --help </dev/null 2>/dev/null | tail -1 | tr -d '\r'; }

# new_cmd_finds: what `dorva --version` prints in a new cmd, its first line.
new_cmd_finds() { wine cmd /c "dorva --version" </dev/null 2>/dev/null | head -1 | tr -d '\r'; }

# A PATH of more than 1,024 characters, of the type REG_EXPAND_SZ.
long_path() {
  local path=$1 i
  for ((i = 1; i <= 60; i++)); do path+=";C:\\Strumenti\\cartella$i"; done
  printf '%s' "$path"
}

clean

# ---- for all users, in Italian ----
LC_ALL=it_IT.ISO-8859-1 wine "$INSTALLER" /S </dev/null
check "all users: status" 0 $?
check "all users: the program" yes "$([ -f "$(host_path "$ALL_USERS_DIR")/dorva.exe" ] && echo yes)"
check "all users: the system's PATH" "REG_EXPAND_SZ $SYSTEM_PATH;$ALL_USERS_DIR" "$(path_of "$SYSTEM_ENV")"
check "all users: the user's PATH untouched" "$USER_PATH" "$(path_of "$USER_ENV")"
check "all users: a new cmd finds dorva" "dorva $VERSION" "$(new_cmd_finds)"
check "all users: the uninstall entry in HKLM" "REG_SZ $ALL_USERS_DIR" "$(reg_value "HKLM\\$KEY" InstallLocation)"
check "all users: no entry in HKCU" "" "$(reg_value "HKCU\\$KEY" InstallLocation)"
check "all users: the Start-menu entry for all users" yes \
  "$([ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/dorva.lnk" ] && echo yes)"
check "all users: --help names the manual's folder" "dorva.exe in $ALL_USERS_DIR" "$(help_manual_line "$ALL_USERS_DIR")"
# Wine takes the system's language from the locale, which scripts/test makes.
if locale -a 2>/dev/null | grep -qix 'it_IT\.iso88591'; then
  check "all users: the installer spoke Italian" "REG_SZ 1040" "$(reg_value "HKLM\\$KEY" InstallerLanguage)"
else
  skip "the installer in Italian" "no it_IT.ISO-8859-1 locale (localedef -i it_IT -f ISO-8859-1 it_IT.ISO-8859-1)"
fi
size=$(reg_value "HKLM\\$KEY" EstimatedSize)
kilobytes=$(du -sk "$(host_path "$ALL_USERS_DIR")" | cut -f1)
check "all users: the entry's size in KB, near the folder's" yes \
  "$([[ "$size" == "REG_DWORD 0x"* ]] && (( ${size#REG_DWORD } > kilobytes / 2 && ${size#REG_DWORD } <= kilobytes )) && echo yes)"
uninstall HKLM
check "all users uninstalled: the system's PATH as before" "REG_EXPAND_SZ $SYSTEM_PATH" "$(path_of "$SYSTEM_ENV")"
check "all users uninstalled: a new cmd no longer finds dorva" "" "$(new_cmd_finds)"
check "all users uninstalled: the folder" no "$([ -e "$(host_path "$ALL_USERS_DIR")" ] && echo yes || echo no)"
check "all users uninstalled: the entry" "" "$(reg_value "HKLM\\$KEY" InstallLocation)"

# ---- for the current user, in English, with a long PATH of the user's ----
long=$(long_path 'C:\Attrezzi')
set_path "$USER_ENV" "$long"
check "the user's PATH is longer than 1,024 characters" yes "$([ ${#long} -gt 1024 ] && echo yes)"
LC_ALL=C.UTF-8 wine "$INSTALLER" /S /CurrentUser </dev/null
check "current user: status" 0 $?
check "current user: the program in the user's Programs" yes \
  "$([ -f "$(host_path "$CURRENT_USER_DIR")/dorva.exe" ] && echo yes)"
check "current user: the user's PATH whole, with the folder" "REG_EXPAND_SZ $long;$CURRENT_USER_DIR" \
  "$(path_of "$USER_ENV")"
check "current user: the system's PATH untouched" "REG_EXPAND_SZ $SYSTEM_PATH" "$(path_of "$SYSTEM_ENV")"
check "current user: the uninstall entry in HKCU" "REG_SZ $CURRENT_USER_DIR" "$(reg_value "HKCU\\$KEY" InstallLocation)"
check "current user: no entry in HKLM" "" "$(reg_value "HKLM\\$KEY" InstallLocation)"
check "current user: the user's own Start-menu entry" yes \
  "$([ -f "$USER_DIR/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/dorva.lnk" ] && echo yes)"
check "current user: the installer spoke English" "REG_SZ 1033" "$(reg_value "HKCU\\$KEY" InstallerLanguage)"
uninstall HKCU
check_no_temporary_copy "current user uninstalled"
check "current user uninstalled: the user's PATH as before" "REG_EXPAND_SZ $long" "$(path_of "$USER_ENV")"
check "current user uninstalled: the folder" no \
  "$([ -e "$(host_path "$CURRENT_USER_DIR")" ] && echo yes || echo no)"
check "current user uninstalled: the Start-menu entry" no \
  "$([ -e "$USER_DIR/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/dorva.lnk" ] && echo yes || echo no)"
restore_paths

# ---- for the current user, with no PATH of its own, in folders /D= makes ----
wine reg delete "$USER_ENV" /v Path /f >/dev/null 2>&1
rm -rf "$(host_path 'C:\Giochi')" "$(host_path 'C:\Radio')"
mkdir -p "$(host_path 'C:\Radio')"
LC_ALL=C.UTF-8 wine "$INSTALLER" /S /CurrentUser '/D=C:\Giochi\Radio\dorva' </dev/null
check "current user in new folders: status" 0 $?
check "current user in new folders: the PATH made" 'REG_EXPAND_SZ C:\Giochi\Radio\dorva' "$(path_of "$USER_ENV")"
check "current user in new folders: --help names the manual's folder" \
  'dorva.exe in C:\Giochi\Radio\dorva' "$(help_manual_line 'C:\Giochi\Radio\dorva')"
# A second install into another new folder first removes the first, folders and all.
LC_ALL=C.UTF-8 wine "$INSTALLER" /S /CurrentUser '/D=C:\Radio\Nuovi\dorva' </dev/null
check "second install in new folders: status" 0 $?
check "second install in new folders: the first one's folders removed" no \
  "$([ -e "$(host_path 'C:\Giochi')" ] && echo yes || echo no)"
check "second install in new folders: the PATH names the new folder" 'REG_EXPAND_SZ C:\Radio\Nuovi\dorva' \
  "$(path_of "$USER_ENV")"
uninstall HKCU
check_no_temporary_copy "current user in new folders uninstalled"
check "current user in new folders uninstalled: no PATH value left" "" "$(path_of "$USER_ENV")"
check "current user in new folders uninstalled: the folder it made removed" no \
  "$([ -e "$(host_path 'C:\Radio\Nuovi')" ] && echo yes || echo no)"
check "current user in new folders uninstalled: the folder that was there kept" yes \
  "$([ -d "$(host_path 'C:\Radio')" ] && echo yes)"
rm -rf "$(host_path 'C:\Radio')"
restore_paths

# ---- a second install into another folder, with a long system PATH ----
long=$(long_path "$SYSTEM_PATH")
set_path "$SYSTEM_ENV" "$long"
wine "$INSTALLER" /S </dev/null
check "first install: status" 0 $?
wine "$INSTALLER" /S '/D=C:\dorva2' </dev/null
check "second install: status" 0 $?
check "second install: the first folder removed" no \
  "$([ -e "$(host_path "$ALL_USERS_DIR")" ] && echo yes || echo no)"
check "second install: the program in the new folder" yes "$([ -f "$(host_path 'C:\dorva2')/dorva.exe" ] && echo yes)"
check "second install: the entry names the new folder" 'REG_SZ C:\dorva2' "$(reg_value "HKLM\\$KEY" InstallLocation)"
check "second install: the system's PATH names the new folder only" 'REG_EXPAND_SZ '"$long"';C:\dorva2' \
  "$(path_of "$SYSTEM_ENV")"
uninstall HKLM
check "second install uninstalled: the system's PATH as before" "REG_EXPAND_SZ $long" "$(path_of "$SYSTEM_ENV")"
check "second install uninstalled: the folder" no "$([ -e "$(host_path 'C:\dorva2')" ] && echo yes || echo no)"

clean
finish
