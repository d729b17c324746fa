#include "morse/text_reader.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace dorva {
namespace {

// Keeps at least four bytes ahead of `begin` while the source has them, so
// that a UTF-8 character is never cut at the buffer's end.
void refill(TextReader& reader) {
  if (reader.end - reader.begin >= 4 || reader.input_ended) return;
  std::size_t kept = reader.end - reader.begin;
  std::memmove(reader.buffer, reader.buffer + reader.begin, kept);
  reader.begin = 0;
  reader.end = kept;
  while (reader.end < sizeof reader.buffer && !reader.input_ended) {
    bool failed = false;
    std::size_t got =
        reader.input.read(reader.input.context, reader.buffer + reader.end, sizeof reader.buffer - reader.end, &failed);
    if (failed) reader.input_failed = true;
    if (got == 0 || failed) {
      reader.input_ended = true;
    } else {
      reader.end += got;
      if (reader.end - reader.begin >= 4) break;
    }
  }
}

}  // namespace

void text_reader_start(TextReader& reader, ByteInput input, TextEncoding encoding) {
  reader.input = input;
  reader.encoding = encoding;
  reader.begin = 0;
  reader.end = 0;
  reader.input_ended = false;
  reader.input_failed = false;
  reader.line = 1;
  reader.column = 1;
}

TextItem read_text_item(TextReader& reader) {
  refill(reader);
  TextItem item{TextItemKind::character, 0, 0, reader.line, reader.column};
  if (reader.begin == reader.end) {
    item.kind = reader.input_failed ? TextItemKind::read_failed : TextItemKind::end;
    return item;
  }
  const std::uint8_t* bytes = reader.buffer + reader.begin;
  item.byte = bytes[0];
  int length = 1;
  if (reader.encoding == TextEncoding::cp437) {
    // Control bytes stay themselves (tabs and line ends are blanks, the rest
    // have no code); every other byte is the character code page 437 gives it.
    std::uint8_t byte = bytes[0];
    item.code_point = byte < 0x20 || byte == 0x7F ? byte : cp437_character(byte);
  } else {
    Utf8Read read = utf8_read(bytes, static_cast<int>(reader.end - reader.begin));
    if (read.length == 0) {
      item.kind = TextItemKind::not_utf8;
      return item;
    }
    length = read.length;
    item.code_point = read.code_point;
  }
  reader.begin += static_cast<std::size_t>(length);
  if (item.code_point == '\n') {
    ++reader.line;
    reader.column = 1;
  } else if (item.code_point != '\r') {
    ++reader.column;
  }
  return item;
}

}  // namespace dorva
