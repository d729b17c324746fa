// What input_file.cc asks of the system it runs on, one file per system
// (input_file_posix.cc, input_file_win32.cc): opening a named text, a
// temporary file to copy a pipe into, standard input in binary.
#pragma once

#include <cstdio>

namespace dorva {

enum class InputKind { regular, directory, other };

// Opens the file named in UTF-8 for reading in binary and says what it is;
// null with the C library's error number in `error` when it cannot be opened.
// A directory may come back open or not, but always as `directory`.
std::FILE* system_open_input(const char* path, InputKind& kind, int& error);

// An empty file, open for reading and writing, that is gone once closed;
// null with the error number when none can be made.
std::FILE* system_spool_file(int& error);

// Standard input read as bytes, without line-end translation.
void system_binary_standard_input();

}  // namespace dorva
