// The mark as one JSON object for scripts, with a '\n' after it:
//   characters, errors, wrong, missed, extra, max_errors, passed,
//   groups: [{"sent", "copied" (null when missed whole), "errors"}],
//   extra_groups: [{"after" (sent groups before it), "copied"}],
//   by_character: [{"character", "sent", "wrong", "missed", "taken_for": {sign: count}}]
#pragma once

#include "marking/aligner.h"
#include "marking/copy_mark.h"
#include "marking/copy_reader.h"
#include "marking/text_out.h"

namespace dorva {

void write_mark_json(const Signs& sent, const Signs& copied, const Alignment& alignment, const CopyMark& mark,
                     TextOut& out);

}  // namespace dorva
