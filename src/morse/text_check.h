// The check of a whole text before its first sample: the characters left
// out of the sound and any control character are found, and the groups and
// the samples it makes are counted, for the status
// line and a WAV header. A text that does not say how it is encoded (by a
// byte-order mark) is read as UTF-8 and, when that fails, as one byte a
// character: code page 437, or Windows-1252 when more of its characters have
// a code that way.
#pragma once

#include <cstdint>

#include "morse/morse_timing.h"
#include "morse/text_reader.h"

namespace dorva {

enum class TextCheckResult { ok, no_code, not_decoded, nothing_to_send, read_failed };

struct TextCheck {
  TextCheckResult result;
  TextEncoding encoding;  // how the text is read
  std::uint64_t samples;  // of the whole text, the lead-in included
  std::uint32_t groups;   // words with at least one sign, the header aside
  std::uint64_t signs;
  std::uint64_t no_codes;  // control characters, which have no code and are not left out
  TextItem no_code;        // the first of them; for not_decoded, where the bytes are
  std::uint64_t left_out;  // characters left out of the sound (morse_left_out)
  TextItem first_left_out;
  std::uint64_t foreign_left_out;  // those of them other than '#', which a strict reading refuses
  TextItem first_foreign;
};

TextCheck check_text(ByteInput input, const MorseTiming& timing, EncodingChoice choice);

}  // namespace dorva
