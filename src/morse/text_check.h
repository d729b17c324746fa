// The check of a whole text before its first sample: every character has a
// code, and the groups and the samples it makes are counted, for the status
// line and a WAV header. The text is read as UTF-8 and, when that fails, read
// again as code page 437.
#pragma once

#include <cstdint>

#include "morse/morse_timing.h"
#include "morse/text_reader.h"

namespace dorva {

enum class TextCheckResult { ok, no_code, nothing_to_send, read_failed };

struct TextCheck {
  TextCheckResult result;
  TextEncoding encoding;  // how the text is read
  std::uint64_t samples;  // of the whole text, the lead-in included
  std::uint32_t groups;   // words with at least one sign, the header aside
  std::uint64_t signs;
  TextItem no_code;        // the first character without a code
  std::uint64_t left_out;  // characters left out of the sound ('#')
  TextItem first_left_out;
};

TextCheck check_text(ByteInput input, const MorseTiming& timing);

}  // namespace dorva
