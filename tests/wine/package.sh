#!/bin/bash
# The Windows packages of a build: cpack makes the ZIP and the installer into
# a scratch directory; the ZIP must hold the program and its texts, the
# installer must be a 64-bit one that, run silently under wine, puts dorva.exe
# under Program Files, makes the practice folder in Documents and a Start-menu
# entry that starts dorva there, and registers its uninstaller. The installed
# dorva.exe runs once piped; the uninstaller then removes all of it but the
# practice folder and its files.
# usage: bash tests/wine/package.sh BUILD_DIR
if [ $# -ne 1 ] || [ ! -f "$1/dorva.exe" ]; then
  echo "usage: bash tests/wine/package.sh BUILD_DIR (a Windows build, with dorva.exe)" >&2
  exit 2
fi
BUILD=$(cd "$1" && pwd)
CLI_DIR=$(cd "$(dirname "$0")/../cli" && pwd)
source "$CLI_DIR/../lib.sh" "$BUILD/dorva.exe"
source "$CLI_DIR/common.bash"

# cpack_value NAME: a value of the build's package settings.
cpack_value() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$BUILD/CPackConfig.cmake"; }
VERSION=$(cpack_value CPACK_PACKAGE_VERSION)
TEXTS="README.txt dorva.txt"
[ -n "$(cpack_value CPACK_DORVA_LICENSE_FILE)" ] && TEXTS="$TEXTS LICENSE.txt"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\dorva'
USER_DIR="$WINEPREFIX/drive_c/users/$(id -un)"
INSTALLED="$WINEPREFIX/drive_c/Program Files/dorva"
PRACTICE="$USER_DIR/Documents/dorva"
# A silent install by an administrator is one for all users.
START_MENU_ENTRY="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/dorva.lnk"

# noon_run DIR PROGRAM...: the exam with every default at 12:00:00 in DIR;
# prints the status.
noon_run() {
  local dir=$1
  shift
  (cd "$dir" && printf '\n\n\n' | TZ=UTC faketime -f "2026-12-23 12:00:00" env LC_ALL=C.UTF-8 "$@" >dialogue)
  echo $?
}
mkdir "$SCRATCH/build_run"
check "the build's dorva.exe runs" 0 "$(noon_run "$SCRATCH/build_run" "${DORVA_RUN[@]}")"

# crlf_text FILE: every line of FILE ends in CR LF, and it is not empty.
crlf_text() { [ -s "$1" ] && [ "$(grep -c $'\r$' "$1")" -eq "$(grep -c '' "$1")" ]; }

# ---- cpack ----
if cpack --config "$BUILD/CPackConfig.cmake" -B "$SCRATCH/packages" >"$SCRATCH/cpack.log" 2>&1; then
  pass
else
  fail "cpack failed: $(tail -5 "$SCRATCH/cpack.log")"
  finish
  exit
fi
ZIP="$SCRATCH/packages/dorva-$VERSION-win64.zip"
INSTALLER="$SCRATCH/packages/dorva-$VERSION-win64.exe"

# ---- the ZIP ----
top="dorva-$VERSION-win64"
want=$(for name in dorva.exe $TEXTS; do echo "$top/$name"; done | sort)
check "ZIP contents" "$want" \
  "$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$ZIP" 2>&1 | sort)"
python3 -m zipfile -e "$ZIP" "$SCRATCH/zip"
for name in $TEXTS; do
  if crlf_text "$SCRATCH/zip/$top/$name"; then pass; else fail "ZIP: $name is not text with CR LF line ends"; fi
done
check "ZIP: dorva.txt is the manual" 1 "$(grep -c '^NAME' "$SCRATCH/zip/$top/dorva.txt")"
# The texts are Windows users' own: the manual without what only POSIX
# systems have, the README a plain text about starting dorva, its files,
# batch files and ERRORLEVEL, not the project's Markdown.
manual="$SCRATCH/zip/$top/dorva.txt"
for absent in TERM SIGTERM SIGINT kill xdg-user-dir 'man dorva' printf; do
  check "ZIP: dorva.txt leaves out [$absent]" 0 "$(grep -cw -- "$absent" "$manual")"
done
check "ZIP: dorva.txt names /?" 1 "$(grep -c -- '--help | -h | --version | /?' "$manual")"
check "ZIP: dorva.txt: status 129" 1 "$(grep -cE '^ *129 +The +console +window' "$manual")"
readme="$SCRATCH/zip/$top/README.txt"
check "ZIP: README.txt is for this version" 1 "$(grep -c "^dorva $VERSION for Windows"$'\r$' "$readme")"
for told in 'Documents\dorva' 'ERRORLEVEL' 'chcp 437' '(echo.& echo.& echo.) | dorva' 'dorva reads such a file as code page 437' 'ANSI code page'; do
  check "ZIP: README.txt tells [$told]" yes "$(grep -qF -- "$told" "$readme" && echo yes)"
done
check "ZIP: README.txt holds no Markdown heading or table" 0 "$(grep -cE '^#|^\|' "$readme")"
mkdir "$SCRATCH/zip_run"
check "ZIP: its dorva.exe runs" 0 "$(noon_run "$SCRATCH/zip_run" wine "$SCRATCH/zip/$top/dorva.exe")"
check_same "ZIP: its dorva.exe writes the build's file" "$SCRATCH/build_run/ESAME" "$SCRATCH/zip_run/ESAME"

# ---- the installer ----
# A PE32+ image for x86-64: the optional header's magic 020Bh, machine 8664h.
pe_header() {
  python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", d, 0x3c)[0]
print("%04x %04x" % (struct.unpack_from("<H", d, pe + 4)[0], struct.unpack_from("<H", d, pe + 24)[0]))' "$1"
}
check "installer: a 64-bit program" "8664 020b" "$(pe_header "$INSTALLER")"

# A run of this test that stopped half-way leaves its traces: gone first.
rm -rf "$INSTALLED" "$PRACTICE"
rm -f "$START_MENU_ENTRY"
wine reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1

wine "$INSTALLER" /S '/D=C:\Program Files\dorva' </dev/null
check "installer: status" 0 $?
for name in dorva.exe Uninstall.exe $TEXTS; do
  if [ -f "$INSTALLED/$name" ]; then pass; else fail "installer: no $name under Program Files\\dorva"; fi
done
check "installer: nothing else installed" "$(printf '%s\n' dorva.exe Uninstall.exe $TEXTS | sort)" \
  "$(ls "$INSTALLED" | sort)"
check "installer: the practice folder" "directory" "$([ -d "$PRACTICE" ] && echo directory)"

# The Start-menu entry: its target and start directory, read from the
# shortcut file (wine counts the closing NUL into each string's length).
shortcut() {
  python3 - "$1" <<'EOF'
import struct, sys
d = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", d, 20)[0]
pos = 76
if flags & 0x01:
    pos += 2 + struct.unpack_from("<H", d, pos)[0]
target = ""
if flags & 0x02:
    size, _, _, _, base = struct.unpack_from("<IIIII", d, pos)
    target = d[pos + base:d.index(b"\0", pos + base)].decode("latin-1")
    pos += size
fields = {}
for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "start"), (0x20, "arguments"), (0x40, "icon")):
    if flags & bit:
        count = struct.unpack_from("<H", d, pos)[0]
        unit = 2 if flags & 0x80 else 1
        fields[name] = d[pos + 2:pos + 2 + count * unit].decode("utf-16-le" if unit == 2 else "latin-1").rstrip("\0")
        pos += 2 + count * unit
print(target)
print(fields.get("start", ""))
print(fields.get("arguments", ""))
EOF
}
if [ -f "$START_MENU_ENTRY" ]; then
  # --desktop: dorva goes into the Documents\dorva of whoever starts it; the
  # entry starts in the program's folder, which every user can reach.
  check "Start-menu entry: program, start directory and argument" \
    "$(printf '%s\n' 'C:\Program Files\dorva\dorva.exe' 'C:\Program Files\dorva' --desktop)" \
    "$(shortcut "$START_MENU_ENTRY")"
else
  fail "installer: no Start-menu entry at $START_MENU_ENTRY"
fi

# The uninstaller's entry in the system's list of programs.
registered() { wine reg query "$UNINSTALL_KEY" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }
check "registered: name" "dorva $VERSION" "$(registered DisplayName)"
check "registered: uninstaller" '"C:\Program Files\dorva\Uninstall.exe" /AllUsers' "$(registered UninstallString)"
check "registered: place" 'C:\Program Files\dorva' "$(registered InstallLocation)"

# The installed program, piped, in the practice folder as the Start-menu
# entry starts it.
check "installed dorva.exe runs" 0 "$(noon_run "$PRACTICE" wine 'C:\Program Files\dorva\dorva.exe')"
check_same "installed dorva.exe writes the build's file" "$SCRATCH/build_run/ESAME" "$PRACTICE/ESAME"
check_same "installed dorva.exe: the build's dialogue" "$SCRATCH/build_run/dialogue" "$PRACTICE/dialogue"

# ---- the uninstaller ----
# It copies itself to a temporary folder and goes on from there: the
# program's folder going away marks its end.
wine 'C:\Program Files\dorva\Uninstall.exe' /S /AllUsers </dev/null
check "uninstaller: status" 0 $?
for ((i = 0; i < 200; i++)); do [ -e "$INSTALLED" ] || break; sleep 0.1; done
check "uninstalled: Program Files\\dorva removed" "" "$(ls -A "$INSTALLED" 2>&1 | grep -v 'No such file')"
check "uninstalled: the Start-menu entry removed" "" "$(ls "$START_MENU_ENTRY" 2>/dev/null)"
check "uninstalled: the registration removed" "" "$(registered DisplayName)"
check "uninstalled: the practice folder kept" "ESAME dialogue" "$(ls "$PRACTICE" | tr '\n' ' ' | sed 's/ $//')"
rm -rf "$PRACTICE"

finish
