// The mark as one JSON object for scripts, with a '\n' after it:
//   characters, errors, wrong, missed, extra, max_errors, passed,
//   groups: [{"sent", "copied" (null when missed whole), "errors"}],
//   extra_groups: [{"after" (sent groups before it), "copied"}],
//   by_character: [{"character", "sent", "wrong", "missed", "taken_for": {sign: count}}],
//   encoding: {"file", "copy"}, how each text was read ("utf-8", "cp1252", ...)
#pragma once

#include "marking/aligner.h"
#include "marking/copy_mark.h"
#include "marking/copy_reader.h"
#include "marking/text_out.h"
#include "morse/text_reader.h"

namespace dorva {

struct TextReadings {
  TextEncoding file;
  TextEncoding copy;
};

void write_mark_json(const Signs& sent, const Signs& copied, const Alignment& alignment, const CopyMark& mark,
                     TextReadings readings, TextOut& out);

}  // namespace dorva
