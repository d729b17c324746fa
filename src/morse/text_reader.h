// Reads a text to send, a character at a time, from a byte source read in
// pieces of a fixed buffer (memory does not grow with the text). The bytes
// are code page 437, as dorva writes its files, or UTF-8 for a text that is
// valid UTF-8 throughout; the caller reads a text as UTF-8 first and reads it
// again as code page 437 when the reader meets a byte that UTF-8 refuses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorva {

// Where the bytes come from. `read` fills up to `capacity` bytes and returns
// how many, 0 at the end; it sets *failed when the source cannot be read.
// `rewind` starts the source again from its first byte (false when it cannot).
struct ByteInput {
  std::size_t (*read)(void* context, std::uint8_t* out, std::size_t capacity, bool* failed);
  bool (*rewind)(void* context);
  void* context;
};

enum class TextEncoding { utf8, cp437 };

struct TextReader {
  ByteInput input;
  TextEncoding encoding;
  std::uint8_t buffer[4096];  // bytes read and not yet taken: [begin, end)
  std::size_t begin;
  std::size_t end;
  bool input_ended;    // the source has no more bytes
  bool input_failed;   // the source could not be read
  std::uint32_t line;  // where the next character is, from 1
  std::uint32_t column;
};

enum class TextItemKind { character, end, not_utf8, read_failed };

struct TextItem {
  TextItemKind kind;
  std::uint32_t code_point;  // the character
  std::uint8_t byte;         // its byte in code page 437; the byte UTF-8 refused
  std::uint32_t line;        // where it is, from 1 (a column counts characters)
  std::uint32_t column;
};

void text_reader_start(TextReader& reader, ByteInput input, TextEncoding encoding);

TextItem read_text_item(TextReader& reader);

}  // namespace dorva
