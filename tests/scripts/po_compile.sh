#!/bin/bash
# The build's own catalogue compiler (cmake/po_compile.cc, used where msgfmt
# is not installed) against msgfmt: for po/it.po, po/en.po and a small
# catalogue of the awkward cases (continued lines, escapes, a fuzzy entry, an
# untranslated one, an obsolete one), both .mo files hold the same entries.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
TOOL=$1
SCRATCH=$(mktemp -d /tmp/dorva-po.XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
FAILED=0
fail() { FAILED=$((FAILED + 1)); printf 'FAIL: %s\n' "$*" >&2; }
command -v msgfmt >/dev/null || { echo "SKIP: msgfmt is not installed"; exit 0; }

cat >"$SCRATCH/cases.po" <<'PO'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"POT-Creation-Date: 2027-01-02 10:00+0000\n"

#, c-format
msgid "a %s with \"quotes\", a \\ and\ta tab"
msgstr "un %s con \"virgolette\", una \\ e\tuna tabulazione"

msgid ""
"continued "
"over lines\n"
msgstr ""
"su più "
"righe\n"

#, fuzzy
msgid "fuzzy"
msgstr "sfocato"

msgid "untranslated"
msgstr ""

#~ msgid "obsolete"
#~ msgstr "obsoleto"
PO
same() {  # same NAME PO: the two compilers' entries are the same
  "$TOOL" "$SCRATCH/$1.tool.mo" "$2" || { fail "$1: po_compile failed"; return; }
  msgfmt -o "$SCRATCH/$1.msgfmt.mo" "$2" || { fail "$1: msgfmt failed"; return; }
  python3 - "$SCRATCH/$1.tool.mo" "$SCRATCH/$1.msgfmt.mo" <<'PY' || fail "$1: the entries differ"
import struct, sys
def entries(path):
    data = open(path, "rb").read()
    magic, _, count, ids, texts = struct.unpack("<5I", data[:20])
    assert magic == 0x950412DE
    out = {}
    for i in range(count):
        id_length, id_at = struct.unpack("<2I", data[ids + 8 * i:ids + 8 * i + 8])
        text_length, text_at = struct.unpack("<2I", data[texts + 8 * i:texts + 8 * i + 8])
        out[data[id_at:id_at + id_length]] = data[text_at:text_at + text_length]
    keys = list(out)
    assert keys == sorted(keys), "not sorted by msgid"
    return out
made, reference = entries(sys.argv[1]), entries(sys.argv[2])
for key in sorted(set(made) | set(reference)):
    if made.get(key) != reference.get(key):
        print(f"  {key!r}: {made.get(key)!r} against msgfmt's {reference.get(key)!r}", file=sys.stderr)
sys.exit(made != reference)
PY
}
same it "$ROOT/po/it.po"
same en "$ROOT/po/en.po"
same cases "$SCRATCH/cases.po"

[ "$FAILED" -eq 0 ] || exit 1
echo "po_compile: the same entries as msgfmt's for every catalogue"
