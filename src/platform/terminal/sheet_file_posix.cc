/*
 * Opens an output file, sends the text straight to its descriptor, and commits it, or discards it
 * after a failed write.
 */
#include <cerrno>
#include <cstdio>

#include "platform/files/file_place.h"
#include "platform/files/output_file.h"
#include "platform/terminal/sheet_file.h"
#include "platform/terminal/sheet_output.h"
#include "platform/terminal/terminal_posix.h"

namespace dorva {

bool write_text_file(const char* path, std::string_view text, char* reason, int reason_size) {
  static OutputFile file;
  auto size = static_cast<std::size_t>(reason_size);
  if (!output_file_open(file, path, reason, size)) return false;
  // The writes below bypass the stream's buffer, so anything held there must go out first.
  std::fflush(file.stream);
  int fd = fileno(file.stream);
  if (!write_sheet_pieces(text, SheetBytes{"", "", "\n"}, write_all_to_fd, &fd)) {
    file_reason(errno, reason, size);
    output_file_discard(file);
    return false;
  }
  return output_file_commit(file, reason, size);
}

}  // namespace dorva
