// The mark as one JSON object for scripts, with a '\n' after it:
//   characters, errors, wrong, missed, extra, max_errors, passed,
//   groups_sent and groups_total (only for a copy ended before the whole
//   file was sent: the groups marked, of all the file's),
//   groups: [{"sent", "copied" (null when missed whole), "errors"}],
//   extra_groups: [{"after" (sent groups before it), "copied"}],
//   by_character: [{"character", "sent", "wrong", "missed", "taken_for": {sign: count}}],
//   encoding: {"file", "copy"}, how each text was read ("utf-8", "cp1252", ...),
//   rule (only when a test's rule marked it): {"name", "errors" (as the rule
//   counts them), "passed", and what the rule decided by: "max_errors" and
//   "capped_groups" [{"group" (from 1), "errors"}] and "extra_groups"; or
//   "longest_run" {"count", "needed", "first_group", "last_group"}; or
//   "text_errors", "max_text_errors", "figure_errors", "max_figure_errors"}
#pragma once

#include "marking/aligner.h"
#include "marking/copy_mark.h"
#include "marking/copy_reader.h"
#include "marking/exam_rules.h"
#include "marking/text_out.h"
#include "morse/text_reader.h"

namespace dorva {

struct TextReadings {
  TextEncoding file;
  TextEncoding copy;
};

// `groups_total`: the file's groups when `sent` holds only the first of
// them, as for a copy ended early; -1 when it holds them all.
void write_mark_json(const Signs& sent, const Signs& copied, const Alignment& alignment, const CopyMark& mark,
                     TextReadings readings, TextOut& out, int groups_total = -1, const RuleMark* rule = nullptr);

}  // namespace dorva
