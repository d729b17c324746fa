// The practice file as check and copy take it: read once, whole, into
// memory; its encoding found by the check play makes before it sends a text;
// its signs read by the sign reader that the sound reads, so that the signs
// marked as sent are the signs the sound sends ('#' left out, the header's
// VVVVV sent but not marked); and the same bytes handed to the sound.
#pragma once

#include <cstddef>
#include <cstdint>

#include "marking/copy_reader.h"
#include "morse/morse_timing.h"
#include "morse/text_check.h"
#include "morse/text_reader.h"

namespace dorva {

// Bytes in memory read as a text, `at` the next byte to hand out.
struct MemoryText {
  const std::uint8_t* bytes;
  std::size_t length;
  std::size_t at;
};

ByteInput memory_input(MemoryText& text);

struct PracticeText {
  std::uint8_t bytes[MAX_TEXT_BYTES];  // the file as read
  std::size_t length;
  TextEncoding encoding;  // how it is read and sent
  TextCheck check;        // what the sound's check found: samples, groups, a character without a code
  MemoryText sound;       // `bytes` as the sound reads them
};

// Reads the file at `path` ("-" is standard input) into `text` and its sent
// signs into `sent`. `choice` is --encoding's; `timing` counts the samples
// of the sound (any timing finds the same encoding and signs). After
// unreadable, `reason` says why. A character without a code is kept as a
// sign, since a text sent by other means may hold it; text.check says so.
ReadTrouble read_practice_text(const char* path, EncodingChoice choice, const MorseTiming& timing, PracticeText& text,
                               Signs& sent, char* reason, std::size_t reason_size);

// The same for bytes already in text.bytes[0, text.length).
ReadTrouble take_practice_text(EncodingChoice choice, const MorseTiming& timing, PracticeText& text, Signs& sent);

// The signs of `input` that are sent, read as `encoding` by the sign reader
// the sound reads: a word ends at blanks, '#' is left out, the header's
// VVVVV is no group.
ReadTrouble read_sent_signs(ByteInput input, TextEncoding encoding, Signs& out);

// The same for a text in memory.
ReadTrouble read_sent_signs(const std::uint8_t* bytes, std::size_t length, TextEncoding encoding, Signs& out);

// text.bytes as a source for the sound, from its first byte. The source
// lives in `text`, so one sound reads it at a time.
ByteInput practice_sound_input(PracticeText& text);

}  // namespace dorva
