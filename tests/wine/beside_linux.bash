# The start of a script that sets dorva.exe under wine beside the Linux
# build's dorva: sourced with the script's two arguments, DORVA_EXE and
# LINUX_DORVA. It sets LINUX_DORVA and the harness of tests/lib.sh, ends
# with status 77 (ctest: skipped) when the Linux binary is missing, and with
# 2 on a wrong call.
if [ $# -ne 2 ]; then
  echo "usage: bash tests/wine/$(basename "$0") DORVA_EXE LINUX_DORVA" >&2
  exit 2
fi
if [ ! -x "$2" ]; then
  echo "SKIP: no Linux dorva at $2 to compare with"
  exit 77
fi
LINUX_DORVA=$(readlink -f "$2")
CLI_DIR=$(cd "$(dirname "$0")/../cli" && pwd)
source "$CLI_DIR/../lib.sh" "$1"
source "$CLI_DIR/common.bash"
if [ -z "$ON_WINE" ]; then
  echo "usage: the first program must be a Windows build's dorva.exe" >&2
  exit 2
fi
