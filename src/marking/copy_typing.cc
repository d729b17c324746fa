/*
 * Keeps a copy as one string of finished groups, each closed by a blank, and an editor holding the
 * group being typed. Keys from the screen and characters piped in both go through apply_copy_key,
 * which moves text between the two. typing_start must come first, since type_piped_copy adds to
 * the state it is given; put_typed_copy can follow at any point.
 */
#include "marking/copy_typing.h"

#include "platform/keys/key_decoder.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace dorva {
namespace {

// Ends the group being typed; an empty one ends nothing.
TypingResult end_group(CopyTyping& typing) {
  const Answer& answer = typing.group.answer;
  if (answer.length == 0) return TypingResult::typed;
  // Room is needed for the group and its blank; when refused, the group stays in the editor.
  if (typing.finished_length + answer.length + 1 > MAX_TYPED_BYTES) return TypingResult::refused;
  for (int i = 0; i < answer.length; ++i) typing.finished[typing.finished_length++] = answer.bytes[i];
  typing.finished[typing.finished_length++] = ' ';
  ++typing.groups;
  editor_start(typing.group);
  return TypingResult::typed;
}

// Backspace on an empty group: the last finished group is typed again.
TypingResult reopen_group(CopyTyping& typing) {
  if (typing.groups == 0) return TypingResult::refused;
  // "ABCDE FGHIJ " has length 12: end is 11, start goes back to 6, FGHIJ returns to the editor and
  // 6 bytes stay finished. The Backspace only reopens the group and deletes none of it.
  int end = typing.finished_length - 1;  // its blank
  int start = end;
  while (start > 0 && typing.finished[start - 1] != ' ') --start;
  editor_start(typing.group);
  for (int i = start; i < end; ++i) typing.group.answer.append(typing.finished[i]);
  typing.group.position = typing.group.answer.length;
  typing.finished_length = start;
  --typing.groups;
  return TypingResult::typed;
}

}  // namespace

void typing_start(CopyTyping& typing) {
  typing.finished_length = 0;
  typing.groups = 0;
  editor_start(typing.group);
}

TypingResult apply_copy_key(CopyTyping& typing, Key key) {
  bool blank = key.kind == KeyKind::CHARACTER && (key.byte == ' ' || key.byte == 0xFF);
  if (blank || key.kind == KeyKind::ENTER || key.kind == KeyKind::TAB) return end_group(typing);
  if (key.kind == KeyKind::BACKSPACE && typing.group.answer.length == 0) return reopen_group(typing);
  // A full group still takes a character that overwrites one under the cursor, since that does not
  // lengthen it.
  if (key.kind == KeyKind::CHARACTER && typing.group.answer.length >= MAX_TYPED_GROUP &&
      !(typing.group.position < typing.group.answer.length && !typing.group.insert)) {
    return TypingResult::refused;
  }
  switch (apply_key(typing.group, key)) {
    case EditResult::BREAK: return TypingResult::break_key;
    case EditResult::BEEP: return TypingResult::refused;
    case EditResult::ENTER: return end_group(typing);
    case EditResult::CONTINUE:
    case EditResult::TOGGLE_KEY_LINE: break;
  }
  return TypingResult::typed;
}

PipedCopy type_piped_copy(CopyTyping& typing, const std::uint8_t* bytes, std::size_t length, TextEncoding encoding) {
  std::size_t at = text_mark(bytes, length, encoding);
  while (at < length) {
    Decoded character = decode_character(bytes + at, length - at, encoding);
    // A byte that decodes to nothing is stepped over, so the loop moves on at every pass.
    at += character.length > 0 ? static_cast<std::size_t>(character.length) : 1;
    if (character.length == 0) continue;
    // The character as the keyboard's bytes, and the key they make.
    std::uint8_t typed[4];
    int count = utf8_write(character.code_point, reinterpret_cast<char*>(typed));
    Key key = character.code_point == 0x7F ? Key{KeyKind::BACKSPACE, 0} : decode_stream_key(typed, count, false).key;
    if (key.name == KeyName::CTRL_D) break;
    bool ends_group = key.kind == KeyKind::ENTER || key.kind == KeyKind::TAB ||
                      (key.kind == KeyKind::CHARACTER && (key.byte == ' ' || key.byte == 0xFF));
    // Tested here because the result of apply_copy_key is dropped below, and a group that did not
    // fit would otherwise go unreported.
    if (ends_group && typing.finished_length + typing.group.answer.length + 1 > MAX_TYPED_BYTES) {
      return PipedCopy::TOO_LONG;
    }
    apply_copy_key(typing, key);
  }
  return PipedCopy::TYPED;
}

void put_typed_copy(const CopyTyping& typing, TextOut& out) {
  for (int i = 0; i < typing.finished_length; ++i) {
    put(out, cp437_character_utf8(static_cast<std::uint8_t>(typing.finished[i])));
  }
  const Answer& answer = typing.group.answer;
  for (int i = 0; i < answer.length; ++i) {
    put(out, cp437_character_utf8(static_cast<std::uint8_t>(answer.bytes[i])));
  }
}

}  // namespace dorva
