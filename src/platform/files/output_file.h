// A file that dorva writes whole: a WAV file, a marked sheet. The name is
// followed through its symbolic links, which stay links. Where it ends at a
// regular file, or at none yet, the file is written under a temporary name
// in that file's folder and renamed only once it is complete, so that its
// name never shows a half-written file and an existing file is replaced
// only by a whole one. A device or a FIFO is written in place, and none of
// them, nor a socket, is ever renamed over (/dev/null, /dev/stdout, NUL); a
// folder or a name Windows keeps for a device is refused. The name "-" is standard output,
// switched to binary.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace dorva {

enum class OutputWay { STANDARD_OUTPUT, REPLACED, IN_PLACE };

struct OutputFile {
  std::FILE* stream;
  OutputWay way;
  char path[4096];       // the name the finished file gets: the end of the given name's links
  char temporary[4200];  // the name it is written under, when REPLACED
};

// Whether the name can be an output at all, before anything is made: 0, or
// the reason (file_place.h) for a folder or a device name that is refused.
int output_file_refusal(const char* path);

// Opens the file. On failure writes the reason into `error` and returns false.
bool output_file_open(OutputFile& file, const char* path, char* error, std::size_t error_size);

// Flushes the bytes to the disk and gives the file its name. On failure the
// temporary file is removed, the reason written into `error`, false returned.
bool output_file_commit(OutputFile& file, char* error, std::size_t error_size);

// Closes the file and removes the temporary one: nothing is left under either name.
void output_file_discard(OutputFile& file);

// Writes `bytes` as they are under `path`, whole or not at all: opened,
// written and committed as above. On failure the reason in `error`, false.
bool output_file_write(const char* path, std::string_view bytes, char* error, std::size_t error_size);

}  // namespace dorva
