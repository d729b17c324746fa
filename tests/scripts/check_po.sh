#!/bin/bash
# scripts/check-po on the tree and on copies of it: the tree as it is passes;
# a text marked in the code without its Italian fails, and so do an Italian
# left fuzzy, a sheet text without its English and a translation that drops
# a printf directive, each naming what is wrong.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
CHECK=(sh "$ROOT/scripts/check-po")
SCRATCH=$(mktemp -d /tmp/dorva-po-check.XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
FAILED=0
fail() { FAILED=$((FAILED + 1)); printf 'FAIL: %s\n' "$*" >&2; }

# expect NAME STATUS PATTERN...: check-po on $SCRATCH/NAME (src and po) ends
# with STATUS and says every PATTERN (grep -E).
expect() {
  local name=$1 status=$2 output actual
  shift 2
  output=$("${CHECK[@]}" "$SCRATCH/$name/src" "$SCRATCH/$name/po" 2>&1)
  actual=$?
  [ "$actual" -eq "$status" ] || fail "$name: status $actual, not $status: $output"
  for pattern in "$@"; do
    grep -Eq -- "$pattern" <<<"$output" || fail "$name: no line matches '$pattern' in: $output"
  done
}

# copy NAME: a copy of src/ and po/ to plant in.
copy() {
  mkdir -p "$SCRATCH/$1"
  cp -r "$ROOT/src" "$ROOT/po" "$SCRATCH/$1/"
}

# plant NAME CODE: a source file with CODE in the copy's commands.
plant() { printf '#include "platform/text/language.h"\nvoid planted() { %s }\n' "$2" >"$SCRATCH/$1/src/commands/planted.cc"; }

# translate NAME LANGUAGE ENTRY: an entry added to the copy's catalogue.
translate() { printf '\n%s\n' "$3" >>"$SCRATCH/$1/po/$2.po"; }

copy tree
expect tree 0 "every text has its translations"

copy untranslated
plant untranslated 'dorva::tr("a planted text");'
expect untranslated 1 '"a planted text"  \(src/commands/planted\.cc\)' "po/it.po has no Italian"

copy fuzzy
plant fuzzy 'dorva::tr("a planted text");'
translate fuzzy it $'#, fuzzy\nmsgid "a planted text"\nmsgstr "un testo piantato"'
expect fuzzy 1 "a planted text" "po/it.po has no Italian"

# Italian alone is enough for a help text, not for a sheet's.
copy help_text
plant help_text 'dorva::tr("a planted text");'
translate help_text it $'msgid "a planted text"\nmsgstr "un testo piantato"'
expect help_text 0 "every text has its translations"

copy sheet_text
plant sheet_text 'dorva::tr_sheet("a planted text");'
translate sheet_text it $'msgid "a planted text"\nmsgstr "un testo piantato"'
expect sheet_text 1 "a planted text" "po/en.po has no English"

copy directive
plant directive 'dorva::tr("%d planted texts");'
translate directive it $'#, c-format\nmsgid "%d planted texts"\nmsgstr "testi piantati"'
expect directive 1 "check-po: .*it\.po"

[ "$FAILED" -eq 0 ] && echo "check-po: all cases pass"
exit $((FAILED > 0))
