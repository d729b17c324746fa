#!/bin/bash
# dorva.exe's resources, read back from the file: the icon in every size of
# data/icon/dorva.ico, and version information that names the program and
# carries the version of the build (that of `dorva --version`).
# usage: bash tests/wine/resources.sh BUILD_DIR
if [ $# -ne 1 ] || [ ! -f "$1/dorva.exe" ]; then
  echo "usage: bash tests/wine/resources.sh BUILD_DIR (a Windows build, with dorva.exe)" >&2
  exit 2
fi
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh" "$BUILD/dorva.exe"

VERSION=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
read_back=$(python3 "$HERE/resources.py" "$BUILD/dorva.exe" 2>&1)
value() { sed -n "s/^$1=//p" <<<"$read_back"; }

check "icon sizes" "icon 16 24 32 48 64 128 256" "$(grep '^icon [0-9]' <<<"$read_back")"
check "icon images" "icon images 7" "$(grep '^icon images' <<<"$read_back")"
check "fixed file version" "file version $VERSION.0" "$(grep '^file version' <<<"$read_back")"
check "fixed product version" "product version $VERSION.0" "$(grep '^product version' <<<"$read_back")"
check "FileVersion" "$VERSION" "$(value FileVersion)"
check "ProductVersion" "$VERSION" "$(value ProductVersion)"
check "ProductName" "dorva" "$(value ProductName)"
check "OriginalFilename" "dorva.exe" "$(value OriginalFilename)"
check "FileDescription" "dorva - Morse-code (CW) receiving practice files" "$(value FileDescription)"
check "the version that --version prints" "dorva $VERSION" \
  "$("${DORVA_RUN[@]}" --version </dev/null 2>/dev/null | head -1 | tr -d '\r')"

finish
