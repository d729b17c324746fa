// What output_file.cc asks of the system it runs on, one file per system
// (output_file_posix.cc, output_file_win32.cc). Names are UTF-8; a failure
// gives the C library's error number or one of file_place.h.
#pragma once

#include <cstddef>
#include <cstdio>

namespace dorva {

// Standard output written as bytes, without line-end translation.
void system_binary_standard_output();

// What a name ends at once its links are followed.
enum class OutputPlace {
  REPLACED,  // a regular file, or nothing yet: a new file goes under `target`, the end of the links
  IN_PLACE,  // a device, a FIFO or a socket: written through the name itself
  FOLDER,    // a folder, which is refused
};

// Where an output named `path` goes; `target` gets the name a replaced file
// ends up under. FOLDER and IN_PLACE leave `target` as `path`.
OutputPlace system_output_place(const char* path, char* target, std::size_t target_size);

// Creates a new, empty file beside `path` and opens it for writing in
// binary; its name goes into `temporary`. null with the error number (and
// `temporary` empty) when it cannot be made.
std::FILE* system_create_beside(const char* path, char* temporary, std::size_t temporary_size, int& error);

// Opens an existing device, FIFO or socket for writing in binary, as it is.
std::FILE* system_open_in_place(const char* path, int& error);

// Puts the stream's bytes on the disk; false with the error number.
bool system_flush_to_disk(std::FILE* stream, int& error);

// Gives the temporary file the name `path`, replacing a file of that name.
bool system_rename_over(const char* temporary, const char* path, int& error);

void system_remove(const char* path);

}  // namespace dorva
