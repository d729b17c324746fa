#include "marking/copy_reader.h"

#include "morse/morse_code.h"
#include "morse/sign_reader.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace dorva {
namespace {

bool valid_utf8(const std::uint8_t* bytes, std::size_t length) {
  std::size_t at = 0;
  while (at < length) {
    std::size_t left = length - at;
    int count = left > 4 ? 4 : static_cast<int>(left);
    Utf8Read read = utf8_read(bytes + at, count);
    if (read.length == 0) return false;
    at += static_cast<std::size_t>(read.length);
  }
  return true;
}

bool is_blank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0xA0;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Builds the signs one character at a time.
struct SignBuilder {
  Signs& out;
  int limit;
  TextRole role;
  bool in_group = false;
  int group_start = 0;  // the first sign of the group being read
  ReadTrouble trouble = ReadTrouble::none;

  void end_group() {
    if (!in_group) return;
    in_group = false;
    // The header's VVVVV, as the first group, is not part of the test.
    bool header = out.groups == 0 && out.count - group_start == HEADER_LETTERS;
    for (int i = group_start; header && i < out.count; ++i) header = out.sign[i] == HEADER_LETTER;
    if (header) {
      out.count = group_start;
      return;
    }
    ++out.groups;
  }

  void take(char32_t c) {
    if (trouble != ReadTrouble::none) return;
    if (is_blank(c)) return end_group();
    if (is_control(c)) {
      trouble = ReadTrouble::not_text;
      return;
    }
    // What the sound leaves out was never sent: no sign, and no group of its own.
    if (role == TextRole::sent && morse_left_out(c)) return;
    if (out.count >= limit) {
      trouble = ReadTrouble::too_long;
      return;
    }
    if (!in_group) {
      in_group = true;
      group_start = out.count;
    }
    out.sign[out.count] = sign_upper(c);
    out.group[out.count] = static_cast<std::uint16_t>(out.groups);
    ++out.count;
  }
};

}  // namespace

char32_t sign_upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  return c;
}

int put_utf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

ReadResult read_signs(const std::uint8_t* bytes, std::size_t length, TextRole role, Signs& out) {
  out.count = 0;
  out.groups = 0;
  if (length > MAX_TEXT_BYTES) return ReadResult{ReadTrouble::too_long, false};
  SignBuilder builder{out, role == TextRole::sent ? MAX_SENT_SIGNS : MAX_COPIED_SIGNS, role};
  bool utf8 = valid_utf8(bytes, length);
  std::size_t at = 0;
  // A byte-order mark, as Notepad may write it, is no character.
  if (utf8 && length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) at = 3;
  while (at < length && builder.trouble == ReadTrouble::none) {
    if (utf8) {
      std::size_t left = length - at;
      Utf8Read read = utf8_read(bytes + at, left > 4 ? 4 : static_cast<int>(left));
      builder.take(read.code_point);
      at += static_cast<std::size_t>(read.length);
    } else {
      // Bytes below 20h and 7Fh are the controls they are in ASCII (tab and
      // line ends among them), not the glyphs the screen shows for them.
      std::uint8_t byte = bytes[at];
      builder.take(byte < 0x20 || byte == 0x7F ? char32_t{byte} : char32_t{cp437_character(byte)});
      ++at;
    }
  }
  builder.end_group();
  return ReadResult{builder.trouble, utf8};
}

}  // namespace dorva
