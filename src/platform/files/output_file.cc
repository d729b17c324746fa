/*
 * Sends output to standard output, straight into the named place, or into a temporary file that is
 * then renamed over the target. Opening picks the way and records it in the OutputFile, where
 * commit and discard look to know what to close, rename or remove. A caller opens, writes to the
 * stream, then ends with one commit or one discard; a failed open leaves no stream to end.
 */
#include "platform/files/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files/file_place.h"
#include "platform/files/output_file_system.h"

namespace dorva {
namespace {

void say(char* error, std::size_t error_size, int code) { file_reason(code, error, error_size); }

// A stream's bytes out of the C library's buffer; the error number when not.
bool flushed(std::FILE* stream, int& code) {
  // ferror also catches an earlier fwrite that failed, even when this flush succeeds.
  if (std::fflush(stream) == 0 && !std::ferror(stream)) return true;
  code = errno != 0 ? errno : EIO;
  return false;
}

}  // namespace

int output_file_refusal(const char* path) {
  if (std::strcmp(path, "-") == 0) return 0;
  if (device_name_refused(path, FileUse::WRITE)) return FILE_DEVICE_NAME;
  if (std::strlen(path) >= sizeof OutputFile::path) return ENAMETOOLONG;
  char target[sizeof OutputFile::path];
  return system_output_place(path, target, sizeof target) == OutputPlace::FOLDER ? EISDIR : 0;
}

bool output_file_open(OutputFile& file, const char* path, char* error, std::size_t error_size) {
  file.stream = nullptr;
  file.temporary[0] = '\0';
  file.path[0] = '\0';
  if (std::strcmp(path, "-") == 0) {
    system_binary_standard_output();
    file.way = OutputWay::STANDARD_OUTPUT;
    file.stream = stdout;
    return true;
  }
  if (int refusal = output_file_refusal(path)) {
    say(error, error_size, refusal);
    return false;
  }
  int code = 0;
  OutputPlace place = system_output_place(path, file.path, sizeof file.path);
  if (place == OutputPlace::FOLDER) code = EISDIR;
  if (place == OutputPlace::IN_PLACE) {
    file.way = OutputWay::IN_PLACE;
    file.stream = system_open_in_place(path, code);
  }
  if (place == OutputPlace::REPLACED) {
    file.way = OutputWay::REPLACED;
    file.stream = system_create_beside(file.path, file.temporary, sizeof file.temporary, code);
  }
  if (file.stream == nullptr) {
    file.temporary[0] = '\0';
    say(error, error_size, code);
    return false;
  }
  return true;
}

bool output_file_commit(OutputFile& file, char* error, std::size_t error_size) {
  int code = 0;
  if (file.way == OutputWay::STANDARD_OUTPUT) {
    if (flushed(file.stream, code)) return true;
    say(error, error_size, code);
    return false;
  }
  bool written = flushed(file.stream, code);
  // A device or a pipe has no disk to wait for, and nothing to rename.
  if (written && file.way == OutputWay::REPLACED) written = system_flush_to_disk(file.stream, code);
  // The stream is closed even after a failed flush, but its error counts only when none came
  // before, so the first reason is reported.
  if (std::fclose(file.stream) != 0 && written) {
    written = false;
    code = errno;
  }
  file.stream = nullptr;
  if (file.way == OutputWay::IN_PLACE) {
    if (!written) say(error, error_size, code);
    return written;
  }
  // The rename comes last, once flush and close have succeeded: after a failed write the target
  // keeps its old content and only the temporary file is removed.
  if (written && system_rename_over(file.temporary, file.path, code)) return true;
  system_remove(file.temporary);
  say(error, error_size, code);
  return false;
}

void output_file_discard(OutputFile& file) {
  if (file.way == OutputWay::STANDARD_OUTPUT) return;
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  // An empty name means no temporary file was made, as when writing in place.
  if (file.temporary[0] != '\0') system_remove(file.temporary);
}

bool output_file_write(const char* path, std::string_view bytes, char* error, std::size_t error_size) {
  // One static record serves every call, so two calls must not overlap.
  static OutputFile file;
  if (!output_file_open(file, path, error, error_size)) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream) != bytes.size()) {
    say(error, error_size, errno);
    output_file_discard(file);
    return false;
  }
  return output_file_commit(file, error, error_size);
}

}  // namespace dorva
