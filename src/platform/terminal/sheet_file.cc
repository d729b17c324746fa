/*
 * Streams the text through write_sheet_pieces into an output file, which is committed only when
 * every piece was taken and discarded otherwise.
 */
#include "platform/terminal/sheet_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/files/file_place.h"
#include "platform/files/output_file.h"
#include "platform/terminal/sheet_output.h"

namespace dorva {
namespace {

bool write_to_stream(void* stream, const char* bytes, std::size_t count) {
  return std::fwrite(bytes, 1, count, static_cast<std::FILE*>(stream)) == count;
}

}  // namespace

bool write_text_file(const char* path, std::string_view text, char* reason, int reason_size) {
  // One object serves every call, so two calls must not overlap.
  static OutputFile file;
  auto size = static_cast<std::size_t>(reason_size);
  if (!output_file_open(file, path, reason, size)) return false;
  // The file's stream is binary on both systems: the line ends go as given.
  if (!write_sheet_pieces(text, SheetBytes{"", "", SYSTEM_LINE_END}, write_to_stream, file.stream)) {
    // The reason is taken before the discard, whose own calls could change errno.
    file_reason(errno, reason, size);
    output_file_discard(file);
    return false;
  }
  return output_file_commit(file, reason, size);
}

}  // namespace dorva
