// Reads a text to send, a character at a time, from a byte source read in
// pieces of a fixed buffer (memory does not grow with the text). The bytes
// are UTF-8, UTF-16 (little or big end first, as its byte-order mark says),
// or one byte a character: code page 437, as dorva writes its files, or
// Windows-1252, as Notepad saves "ANSI" text on a Western Windows. The caller
// says which; text_check finds it for a text that does not say.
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

enum class TextEncoding { utf8, utf16le, utf16be, cp437, cp1252 };

// What --encoding asks for: the reading the text's own bytes decide, or one
// named. UTF-16 is read as its byte-order mark says, little end first
// without one.
enum class EncodingChoice { automatic, utf8, utf16, cp437, cp1252 };

// "utf-8", "utf-16", "cp437" or "cp1252", in any case; false for another name.
bool read_encoding_choice(const char* name, EncodingChoice& out);

// The encoding's name as --encoding takes it, the end of UTF-16 added:
// "utf-8", "utf-16le", "utf-16be", "cp437", "cp1252".
const char* encoding_name(TextEncoding encoding);

// The choice that reads a text as `encoding` again.
EncodingChoice choice_of(TextEncoding encoding);

// The encoding a reading under `choice` starts with, before a mark is seen.
TextEncoding starting_encoding(EncodingChoice choice);

// True for an encoding of one byte a character.
bool is_single_byte(TextEncoding encoding);

// The byte-order mark at the start of a text, which is no character: for
// UTF-8 and UTF-16 readings, a UTF-16 mark decides the end first (FF FE
// little, FE FF big: bytes that no UTF-8 text begins with) and UTF-8's
// EF BB BF is left out. Returns the mark's length (0 for none) and sets
// `encoding` to what the mark says.
std::size_t text_mark(const std::uint8_t* bytes, std::size_t count, TextEncoding& encoding);

struct Decoded {
  int length;                // bytes of the character; 0 when they hold none in the encoding
  std::uint32_t code_point;  // the character when length > 0
};

// The character that bytes[0, count) begin with, count >= 1. In the
// one-byte encodings every byte is a character; bytes below 20h and 7Fh are
// the controls they are in ASCII (tab and line ends among them).
Decoded decode_character(const std::uint8_t* bytes, std::size_t count, TextEncoding encoding);

struct TextReader {
  ByteInput input;
  TextEncoding encoding;
  std::uint8_t buffer[4096];  // bytes read and not yet taken: [begin, end)
  std::size_t begin;
  std::size_t end;
  bool input_ended;    // the source has no more bytes
  bool input_failed;   // the source could not be read
  bool at_start;       // no character taken yet: a byte-order mark may come
  std::uint32_t line;  // where the next character is, from 1
  std::uint32_t column;
  std::uint64_t characters;  // taken so far, blanks and line ends among them
};

enum class TextItemKind { character, end, not_decoded, read_failed };

struct TextItem {
  TextItemKind kind;
  std::uint32_t code_point;  // the character
  std::uint8_t byte;         // its byte in a one-byte encoding; the first byte the encoding refused
  std::uint32_t line;        // where it is, from 1 (a column counts characters)
  std::uint32_t column;
};

// Starts reading `input` as `encoding`; a byte-order mark at the start is
// taken as text_mark says (so a UTF-16 text read as UTF-8 is read as UTF-16).
void text_reader_start(TextReader& reader, ByteInput input, TextEncoding encoding);

TextItem read_text_item(TextReader& reader);

}  // namespace dorva
