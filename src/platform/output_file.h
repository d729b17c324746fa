// A file written under a temporary name beside its own and renamed only once
// it is complete, so that its name never shows a half-written file and an
// existing file of that name is replaced only by a whole one. The name "-"
// is standard output, switched to binary.
#pragma once

#include <cstddef>
#include <cstdio>

namespace dorva {

struct OutputFile {
  std::FILE* stream;
  bool is_standard_output;
  char path[4096];       // the file's own name
  char temporary[4200];  // the name it is written under
};

// Opens the file. On failure writes the reason into `error` and returns false.
bool output_file_open(OutputFile& file, const char* path, char* error, std::size_t error_size);

// Flushes the bytes to the disk and gives the file its name. On failure the
// temporary file is removed, the reason written into `error`, false returned.
bool output_file_commit(OutputFile& file, char* error, std::size_t error_size);

// Closes the file and removes the temporary one: nothing is left under either name.
void output_file_discard(OutputFile& file);

}  // namespace dorva
