/*
 * Runs the two marking steps in order: align_copy fills what mark_copy reads.
 */
#include "marking/marking_work.h"

namespace dorva {

void mark_signs(MarkingWork& work, int max_errors) {
  align_copy(work.sent, work.copied, work.align, work.alignment);
  mark_copy(work.sent, work.copied, work.alignment, max_errors, work.mark);
}

}  // namespace dorva
