#include "morse/sign_reader.h"

#include "morse/morse_code.h"

namespace dorva {
namespace {

// What a character of the Private Use Area that stands for a prosign is read
// as: a character without a code.
constexpr std::uint32_t NOT_A_PROSIGN = 0xFFFD;

TextItem take_peeked(SignReader& reader) {
  TextItem item = reader.peeked[0];
  --reader.peeked_count;
  for (int i = 0; i < reader.peeked_count; ++i) reader.peeked[i] = reader.peeked[i + 1];
  return item;
}

// The next item as written: a prosign is one, at its '<'.
TextItem written_item(SignReader& reader) {
  TextItem item = reader.peeked_count > 0 ? take_peeked(reader) : read_text_item(reader.text);
  if (item.kind != TextItemKind::character) return item;
  // A prosign's own sign, written as such, is no prosign: only <SK> is.
  if (prosign_name(item.code_point) != nullptr) item.code_point = NOT_A_PROSIGN;
  if (item.code_point != '<') return item;
  while (reader.peeked_count < PROSIGN_LONGEST - 1) reader.peeked[reader.peeked_count++] = read_text_item(reader.text);
  std::uint32_t written[PROSIGN_LONGEST] = {'<'};
  int count = 1;
  while (count < PROSIGN_LONGEST && reader.peeked[count - 1].kind == TextItemKind::character) {
    written[count] = reader.peeked[count - 1].code_point;
    ++count;
  }
  int length = 0;
  std::uint32_t sign = read_prosign(written, count, &length);
  if (sign == 0) return item;
  for (int i = 1; i < length; ++i) take_peeked(reader);
  item.code_point = sign;
  return item;
}

// The next item that is not left out of the sound.
TextItem next_item(SignReader& reader) {
  if (reader.has_ahead) {
    reader.has_ahead = false;
    return reader.ahead;
  }
  for (;;) {
    TextItem item = written_item(reader);
    if (item.kind != TextItemKind::character) return item;
    if (!morse_left_out(item.code_point)) {
      item.code_point = morse_sent_as(item.code_point);
      return item;
    }
    if (reader.left_out++ == 0) reader.first_left_out = item;
    if (item.code_point != '#' && reader.foreign_left_out++ == 0) reader.first_foreign = item;
  }
}

bool is_blank(const TextItem& item) { return item.kind == TextItemKind::character && morse_blank(item.code_point); }

SignKind kind_of(TextItemKind kind) {
  switch (kind) {
    case TextItemKind::not_decoded: return SignKind::not_decoded;
    case TextItemKind::read_failed: return SignKind::read_failed;
    default: return SignKind::end;
  }
}

}  // namespace

void sign_reader_start(SignReader& reader, ByteInput input, TextEncoding encoding) {
  text_reader_start(reader.text, input, encoding);
  reader.has_ahead = false;
  reader.peeked_count = 0;
  reader.left_out = 0;
  reader.first_left_out = {};
  reader.foreign_left_out = 0;
  reader.first_foreign = {};
  reader.first_word = true;
  reader.header_letters = 0;
}

SignRead read_sign(SignReader& reader) {
  TextItem item = next_item(reader);
  while (is_blank(item)) item = next_item(reader);
  if (item.kind != TextItemKind::character) return {kind_of(item.kind), nullptr, true, false, item};
  // A character without a code still belongs to its word, so that a reader
  // that keeps it (the marking does) sees the words as they are written.
  const char* code = morse_code(item.code_point);
  // What follows decides the space after the sign: another sign of the same
  // word, or a blank or the end of the text.
  TextItem after = next_item(reader);
  bool word_ends = after.kind != TextItemKind::character || morse_blank(after.code_point);
  if (!is_blank(after)) {
    reader.ahead = after;
    reader.has_ahead = true;
  }
  bool is_group = true;
  if (reader.first_word) {
    bool header_letter = item.code_point == HEADER_LETTER || item.code_point == (HEADER_LETTER | 0x20);
    reader.header_letters = header_letter && reader.header_letters >= 0 ? reader.header_letters + 1 : -1;
    if (word_ends) {
      is_group = reader.header_letters != HEADER_LETTERS;
      reader.first_word = false;
    }
  }
  return {code != nullptr ? SignKind::sign : SignKind::no_code, code, word_ends, is_group, item};
}

}  // namespace dorva
