#!/bin/bash
# scripts/check-layers on copies of the tree: the tree as it is passes; a
# header included from a layer below fails, and so do two modules that
# include each other, each with the file and line that does it.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
CHECK=(python3 "$ROOT/scripts/check-layers")
SCRATCH=$(mktemp -d /tmp/dorva-layers.XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
FAILED=0
fail() { FAILED=$((FAILED + 1)); printf 'FAIL: %s\n' "$*" >&2; }

# expect NAME STATUS PATTERN...: check-layers on $SCRATCH/NAME ends with
# STATUS and says every PATTERN (grep -E).
expect() {
  local name=$1 status=$2 output actual
  shift 2
  output=$("${CHECK[@]}" "$SCRATCH/$name" 2>&1)
  actual=$?
  [ "$actual" -eq "$status" ] || fail "$name: status $actual, not $status: $output"
  for pattern in "$@"; do
    grep -Eq -- "$pattern" <<<"$output" || fail "$name: no line matches '$pattern' in: $output"
  done
}

# copy NAME: a copy of src/ to plant in.
copy() { cp -r "$ROOT/src" "$SCRATCH/$1"; }

copy tree
expect tree 0 "every include runs downward"

copy upward
printf '#include "dialogue/start_up.h"\n' >"$SCRATCH/upward/platform/planted.cc"
expect upward 1 "^src/platform/planted.cc:1: platform/ includes dialogue/$" "includes run upward"

# Inside platform, a subject includes only its own and those below it: text
# including sound is refused, sound including text is not; a file outside
# the subjects' folders is refused too.
copy subjects
printf '#include "platform/sound/sound_output.h"\n' >"$SCRATCH/subjects/platform/text/planted.cc"
printf '#include "platform/text/utf8.h"\n' >"$SCRATCH/subjects/platform/sound/planted.cc"
printf '#include "platform/text/utf8.h"\n' >"$SCRATCH/subjects/platform/planted.cc"
expect subjects 1 "^src/platform/text/planted.cc:1: platform/text/ includes platform/sound/$" \
  "^src/platform/planted.cc:1: a platform file outside the subjects' folders$" "platform's subjects include upward"
if "${CHECK[@]}" "$SCRATCH/subjects" 2>&1 | grep -q 'sound/planted.cc'; then
  fail "subjects: sound including text refused"
fi

# Two modules of one layer, each using the other, and a third that joins the
# circle through one of them: all three are named.
copy circle
printf '#pragma once\n' >"$SCRATCH/circle/services/planted_a.h"
printf '#pragma once\n' >"$SCRATCH/circle/services/planted_b.h"
printf '#pragma once\n' >"$SCRATCH/circle/services/planted_c.h"
printf '#include "services/planted_a.h"\n#include "services/planted_b.h"\n' >"$SCRATCH/circle/services/planted_a.cc"
printf '#include "services/planted_b.h"\n#include "services/planted_c.h"\n' >"$SCRATCH/circle/services/planted_b.cc"
printf '#include "services/planted_c.h"\n#include "services/planted_a.h"\n' >"$SCRATCH/circle/services/planted_c.cc"
expect circle 1 \
  "in a circle: services/planted_a, services/planted_b, services/planted_c$" \
  "^src/services/planted_a.cc:2: includes services/planted_b.h$" \
  "^src/services/planted_c.cc:2: includes services/planted_a.h$"
# Including a module's own header, or one only one way, is no circle.
if "${CHECK[@]}" "$SCRATCH/circle" 2>&1 | grep -q 'planted_a.cc:1'; then
  fail "circle: a module's own header counted as a use"
fi

[ "$FAILED" -eq 0 ] || exit 1
echo "check-layers: every case as expected"
