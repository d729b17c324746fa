// Everything that marking one copy needs, in one place made once: the two
// texts' bytes and signs, the alignment and its work space, the mark, and
// the buffers the sheet and the JSON are written into. About 3 MB, most of
// it the alignment's table, touched only as far as the texts need.
#pragma once

#include <cstddef>
#include <cstdint>

#include "marking/aligner.h"
#include "marking/copy_mark.h"
#include "marking/copy_reader.h"
#include "marking/exam_rules.h"
#include "marking/practice_text.h"

namespace dorva {

inline constexpr std::size_t MARK_OUTPUT_BYTES = 1 << 18;

struct MarkingWork {
  PracticeText file;                        // the practice file as read and sent
  std::uint8_t copy_bytes[MAX_TEXT_BYTES];  // the copy as read
  std::size_t copy_length;
  TextEncoding copy_encoding;  // how it was read
  Signs sent;
  Signs copied;
  AlignWork align;
  Alignment alignment;
  CopyMark mark;
  RuleMark rule_mark;                  // the verdict by a test's rule, when one is asked
  char output[MARK_OUTPUT_BYTES];      // the sheet or JSON for standard output
  char sheet_file[MARK_OUTPUT_BYTES];  // the sheet for --sheet
};

// Aligns and marks the copy against the file, both already read as signs,
// and by `rule` when there is one.
void mark_signs(MarkingWork& work, int max_errors, const ExamRule* rule = nullptr);

}  // namespace dorva
