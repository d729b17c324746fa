/*
 * Opens an output file, sends the text straight to its system handle, and commits it, or discards
 * it after a failed write.
 */
#include <io.h>

#include <cstdio>

#include "platform/files/output_file.h"
#include "platform/process/system_message_win32.h"
#include "platform/terminal/sheet_file.h"
#include "platform/terminal/sheet_output.h"
#include "platform/terminal/terminal_win32.h"

namespace dorva {

bool write_text_file(const char* path, std::string_view text, char* reason, int reason_size) {
  static OutputFile file;
  auto size = static_cast<std::size_t>(reason_size);
  if (!output_file_open(file, path, reason, size)) return false;
  std::fflush(file.stream);
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.stream)));
  // The C runtime translates nothing written to the raw handle, so CR LF is given outright.
  if (!write_sheet_pieces(text, SheetBytes{"", "", "\r\n"}, write_all_to_handle, &handle)) {
    // The error is read before the discard can replace it.
    system_message(GetLastError(), reason, size);
    output_file_discard(file);
    return false;
  }
  return output_file_commit(file, reason, size);
}

}  // namespace dorva
