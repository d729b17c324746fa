#!/usr/bin/env python3
"""Each suite of a unit-test file is named after the file: the suites of
console_keys_test.cc start with ConsoleKeys, those of host_files_posix_test.cc
with HostFiles (a system's suffix may be left out), so that the name of a
failing test says which file holds it.

usage: suite_names.py [UNIT_TEST_DIR]
"""
import pathlib
import re
import sys

SUITE = re.compile(r"^(?:TEST|TEST_F|TEST_P|TYPED_TEST)\(\s*(\w+)\s*,", re.M)

folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "unit"
wrong = []
files = sorted(folder.glob("*_test.cc"))
for path in files:
    stem = path.name[: -len("_test.cc")]
    words = re.sub(r"_(posix|win32)$", "", stem).split("_")
    camel = "".join(word[:1].upper() + word[1:] for word in words)
    for suite in sorted(set(SUITE.findall(path.read_text(errors="replace")))):
        if not suite.startswith(camel):
            wrong.append(f"{path.name}: suite {suite} does not start with {camel}")
for line in wrong:
    print(line)
if wrong or not files:
    sys.exit(1)
print(f"suite_names: the suites of each of the {len(files)} unit-test files carry its name")
