/*
 * Turns a practice text, from a file or from memory, into the signs that count as sent. A file is
 * read whole into the PracticeText, checked to settle its encoding, and then read again from
 * memory as signs in that encoding. Both passes go through the same in-memory source, which starts
 * afresh each time it is asked for.
 */
#include "marking/practice_text.h"

#include <cstdio>
#include <cstring>

#include "morse/sign_reader.h"
#include "platform/files/input_file.h"

namespace dorva {
namespace {

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::size_t read_memory(void* context, std::uint8_t* out, std::size_t capacity, bool* /*failed*/) {
  auto& text = *static_cast<MemoryText*>(context);
  // At the end of the text this is 0, which tells the reader that nothing is left.
  std::size_t count = text.length - text.at < capacity ? text.length - text.at : capacity;
  if (count > 0) std::memcpy(out, text.bytes + text.at, count);
  text.at += count;
  return count;
}

bool rewind_memory(void* context) {
  static_cast<MemoryText*>(context)->at = 0;
  return true;
}

}  // namespace

// After any trouble `out` still holds the signs read up to then, so it is whole only with
// ReadTrouble::none.
ReadTrouble read_sent_signs(ByteInput input, TextEncoding encoding, Signs& out) {
  out.count = 0;
  out.groups = 0;
  SignReader reader;
  sign_reader_start(reader, input, encoding);
  int word_start = 0;
  for (;;) {
    SignRead sign = read_sign(reader);
    if (reader.text.characters > MAX_TEXT_CHARACTERS) return ReadTrouble::too_large;
    if (sign.kind == SignKind::end) return ReadTrouble::none;
    if (sign.kind != SignKind::sign && sign.kind != SignKind::no_code) return ReadTrouble::not_decoded;
    // A printable character without a code is kept as a sign, but a control character means that
    // the bytes are no text.
    if (sign.kind == SignKind::no_code && is_control(sign.item.code_point)) return ReadTrouble::not_text;
    if (out.count >= MAX_SENT_SIGNS) return ReadTrouble::too_long;
    out.sign[out.count] = sign_upper(sign.item.code_point);
    out.group[out.count] = static_cast<std::uint16_t>(out.groups);
    ++out.count;
    if (!sign.word_ends) continue;
    // The header is sent, yet it is no group of the practice.
    if (sign.is_group) {
      ++out.groups;
    } else {
      // Takes the word's signs back, and the group number stays free for the next word: in "VVVVV
      // ABC" the header fills places 0 to 4, then ABC is written over it from place 0 as group 0.
      out.count = word_start;
    }
    word_start = out.count;
  }
}

ReadTrouble read_sent_signs(const std::uint8_t* bytes, std::size_t length, TextEncoding encoding, Signs& out) {
  MemoryText text{bytes, length, 0};
  return read_sent_signs(memory_input(text), encoding, out);
}

ReadTrouble take_practice_text(EncodingChoice choice, const MorseTiming& timing, PracticeText& text, Signs& sent) {
  // The check has to come first, as it finds the encoding that the signs are read with.
  text.check = check_text(practice_sound_input(text), timing, choice);
  text.encoding = text.check.encoding;
  return read_sent_signs(practice_sound_input(text), text.encoding, sent);
}

ReadTrouble read_practice_text(const char* path, EncodingChoice choice, const MorseTiming& timing, PracticeText& text,
                               Signs& sent, char* reason, std::size_t reason_size) {
  // Emptied before the read, so that an early return leaves no signs of an earlier text.
  sent.count = 0;
  sent.groups = 0;
  text.length = 0;
  WholeFileRead read = read_whole_file(path, text.bytes, sizeof text.bytes, text.length);
  if (read.too_long) return ReadTrouble::too_large;
  if (!read.ok) {
    std::snprintf(reason, reason_size, "%s", read.reason);
    return ReadTrouble::unreadable;
  }
  return take_practice_text(choice, timing, text, sent);
}

ByteInput memory_input(MemoryText& text) { return ByteInput{read_memory, rewind_memory, &text}; }

ByteInput practice_sound_input(PracticeText& text) {
  text.sound = MemoryText{text.bytes, text.length, 0};
  return memory_input(text.sound);
}

}  // namespace dorva
