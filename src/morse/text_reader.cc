/*
 * Turns a byte source into code points with their line and column. After text_reader_start, each
 * read_text_item tops up the buffer, takes a byte-order mark on the first call, decodes the bytes
 * at `begin` and moves past them. The mark may change reader.encoding, which all later decoding
 * follows. Refused bytes and the end of the source do not move the position, so another call
 * reports the same again.
 */
#include "morse/text_reader.h"

#include <cstring>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

// Windows-1252's bytes 80h-9Fh, where it parts from Latin-1. The five bytes
// it leaves unassigned stay the C1 controls they are in Latin-1.
constexpr std::uint16_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80h-87h
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88h-8Fh
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90h-97h
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98h-9Fh
};

struct EncodingName {
  const char* name;
  EncodingChoice choice;
};

constexpr EncodingName CHOICES[] = {
    {"utf-8", EncodingChoice::utf8},
    {"utf-16", EncodingChoice::utf16},
    {"cp437", EncodingChoice::cp437},
    {"cp1252", EncodingChoice::cp1252},
};

// Only `given` is folded to lower case, so the names in CHOICES must be lower case already.
// "UTF-8" matches "utf-8"; "utf" does not, because `name` still has "-8" left.
bool same_name(const char* given, const char* name) {
  for (; *given != '\0' && *name != '\0'; ++given, ++name) {
    char c = *given >= 'A' && *given <= 'Z' ? static_cast<char>(*given + 0x20) : *given;
    if (c != *name) return false;
  }
  return *given == '\0' && *name == '\0';
}

std::uint32_t unit16(const std::uint8_t* bytes, TextEncoding encoding) {
  return encoding == TextEncoding::utf16le ? bytes[0] | (std::uint32_t{bytes[1]} << 8)
                                           : (std::uint32_t{bytes[0]} << 8) | bytes[1];
}

// A length of 0 stands for a lone last byte, a low surrogate that comes first, or a high one
// without its low one.
Decoded decode_utf16(const std::uint8_t* bytes, std::size_t count, TextEncoding encoding) {
  if (count < 2) return {0, 0};
  std::uint32_t first = unit16(bytes, encoding);
  if (first < 0xD800 || first > 0xDFFF) return {2, first};
  // A surrogate pair: a high one, then a low one.
  if (first > 0xDBFF || count < 4) return {0, 0};
  std::uint32_t second = unit16(bytes + 2, encoding);
  if (second < 0xDC00 || second > 0xDFFF) return {0, 0};
  // Each surrogate carries ten bits: D83Dh DE00h gives 10000h + (3Dh << 10) + 200h = 1F600h.
  return {4, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00)};
}

// Keeps at least four bytes ahead of `begin` while the source has them, so
// that a character is never cut at the buffer's end.
void refill(TextReader& reader) {
  if (reader.end - reader.begin >= 4 || reader.input_ended) return;
  std::size_t kept = reader.end - reader.begin;
  // At most three bytes are kept here, and the old and new places may overlap, hence memmove.
  std::memmove(reader.buffer, reader.buffer + reader.begin, kept);
  reader.begin = 0;
  reader.end = kept;
  while (reader.end < sizeof reader.buffer && !reader.input_ended) {
    bool failed = false;
    std::size_t got =
        reader.input.read(reader.input.context, reader.buffer + reader.end, sizeof reader.buffer - reader.end, &failed);
    // Bytes buffered before the failure are still handed out; read_text_item reports read_failed
    // only once they are used up.
    if (failed) reader.input_failed = true;
    if (got == 0 || failed) {
      reader.input_ended = true;
    } else {
      reader.end += got;
      // Four bytes hold the longest character, so a source that gives small pieces is not asked
      // for more than that.
      if (reader.end - reader.begin >= 4) break;
    }
  }
}

}  // namespace

// `out` is left as it was when the name is unknown.
bool read_encoding_choice(const char* name, EncodingChoice& out) {
  for (const EncodingName& entry : CHOICES) {
    if (same_name(name, entry.name)) {
      out = entry.choice;
      return true;
    }
  }
  return false;
}

const char* encoding_name(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::utf8: return "utf-8";
    case TextEncoding::utf16le: return "utf-16le";
    case TextEncoding::utf16be: return "utf-16be";
    case TextEncoding::cp437: return "cp437";
    case TextEncoding::cp1252: return "cp1252";
  }
  return "utf-8";
}

// Both byte orders become utf16, so a new reading finds the order from the mark again.
EncodingChoice choice_of(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::utf8: return EncodingChoice::utf8;
    case TextEncoding::utf16le:
    case TextEncoding::utf16be: return EncodingChoice::utf16;
    case TextEncoding::cp437: return EncodingChoice::cp437;
    case TextEncoding::cp1252: return EncodingChoice::cp1252;
  }
  return EncodingChoice::utf8;
}

TextEncoding starting_encoding(EncodingChoice choice) {
  switch (choice) {
    case EncodingChoice::utf16: return TextEncoding::utf16le;
    case EncodingChoice::cp437: return TextEncoding::cp437;
    case EncodingChoice::cp1252: return TextEncoding::cp1252;
    case EncodingChoice::automatic:
    case EncodingChoice::utf8: break;
  }
  return TextEncoding::utf8;
}

bool is_single_byte(TextEncoding encoding) {
  return encoding == TextEncoding::cp437 || encoding == TextEncoding::cp1252;
}

std::size_t text_mark(const std::uint8_t* bytes, std::size_t count, TextEncoding& encoding) {
  // In a one-byte encoding FFh and FEh are ordinary characters, so no mark is looked for.
  if (is_single_byte(encoding) || count < 2) return 0;
  if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
    encoding = TextEncoding::utf16le;
    return 2;
  }
  if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
    encoding = TextEncoding::utf16be;
    return 2;
  }
  bool utf8_mark = count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
  return encoding == TextEncoding::utf8 && utf8_mark ? 3 : 0;
}

Decoded decode_character(const std::uint8_t* bytes, std::size_t count, TextEncoding encoding) {
  std::uint8_t byte = bytes[0];
  switch (encoding) {
    // Controls bypass the glyph table, so that 0Ah stays the '\n' by which read_text_item counts
    // lines.
    case TextEncoding::cp437: return {1, byte < 0x20 || byte == 0x7F ? std::uint32_t{byte} : cp437_character(byte)};
    // 80h gives CP1252_HIGH[0], 20ACh; E9h lies outside the table and is its own code point.
    case TextEncoding::cp1252: return {1, byte >= 0x80 && byte < 0xA0 ? CP1252_HIGH[byte - 0x80] : std::uint32_t{byte}};
    case TextEncoding::utf16le:
    case TextEncoding::utf16be: return decode_utf16(bytes, count, encoding);
    case TextEncoding::utf8: break;
  }
  Utf8Read read = utf8_read(bytes, count > 4 ? 4 : static_cast<int>(count));
  return {read.length, read.code_point};
}

// Does not rewind the source: for a second reading the caller calls input.rewind first, as
// check_text does.
void text_reader_start(TextReader& reader, ByteInput input, TextEncoding encoding) {
  reader.input = input;
  reader.encoding = encoding;
  reader.begin = 0;
  reader.end = 0;
  reader.input_ended = false;
  reader.input_failed = false;
  reader.at_start = true;
  reader.line = 1;
  reader.column = 1;
  reader.characters = 0;
}

TextItem read_text_item(TextReader& reader) {
  refill(reader);
  if (reader.at_start) {
    reader.at_start = false;
    reader.begin += text_mark(reader.buffer + reader.begin, reader.end - reader.begin, reader.encoding);
    // The mark may have used three of only four buffered bytes, so the first character needs a new
    // top-up.
    refill(reader);
  }
  // The position is copied before it advances, so the item says where its own character stands.
  TextItem item{TextItemKind::character, 0, 0, reader.line, reader.column};
  if (reader.begin == reader.end) {
    item.kind = reader.input_failed ? TextItemKind::read_failed : TextItemKind::end;
    return item;
  }
  const std::uint8_t* bytes = reader.buffer + reader.begin;
  item.byte = bytes[0];
  Decoded decoded = decode_character(bytes, reader.end - reader.begin, reader.encoding);
  if (decoded.length == 0) {
    item.kind = TextItemKind::not_decoded;
    return item;
  }
  item.code_point = decoded.code_point;
  reader.begin += static_cast<std::size_t>(decoded.length);
  ++reader.characters;
  if (item.code_point == '\n') {
    ++reader.line;
    // '\r' moves neither line nor column, so CR LF counts as one line end.
    reader.column = 1;
  } else if (item.code_point != '\r') {
    ++reader.column;
  }
  return item;
}

}  // namespace dorva
