/*
 * Turns a finished alignment into a mark: first the counts and the verdict, then the group each
 * step is shown with, then the errors by character. The passes read the same steps and write into
 * the caller's CopyMark, resetting their own counters, so one can be used again; array entries
 * past a counter are stale. The alignment must come from the same `sent` and `copied`, since its
 * steps are indexes into them.
 */
#include "marking/copy_mark.h"

namespace dorva {
namespace {

// Adds to `counts` without clearing it, so mark_copy zeroes it first.
void count_steps(const Alignment& alignment, MarkCounts& counts) {
  for (int k = 0; k < alignment.count; ++k) {
    switch (alignment.step[k]) {
      case Step::match: break;
      case Step::wrong: ++counts.wrong; break;
      case Step::missed:
      case Step::not_received: ++counts.missed; break;
      case Step::extra: ++counts.extra; break;
    }
  }
  counts.errors = counts.wrong + counts.missed + counts.extra;
}

// The sent group of the copied sign `c`, or of its nearest neighbour in its
// copied group that was read as a sent sign; -1 when there is none.
int neighbour_group(const Signs& sent, const Signs& copied, const std::int16_t* paired_with, int c) {
  int group = copied.group[c];
  // `c` itself is not looked at, because place_steps asks only for extra signs. The left side is
  // searched first and wins even when a sign on the right is nearer.
  for (int d = c - 1; d >= 0 && copied.group[d] == group; --d) {
    if (paired_with[d] >= 0) return sent.group[paired_with[d]];
  }
  for (int d = c + 1; d < copied.count && copied.group[d] == group; ++d) {
    if (paired_with[d] >= 0) return sent.group[paired_with[d]];
  }
  return -1;
}

void place_steps(const Signs& sent, const Signs& copied, const Alignment& alignment, CopyMark& out) {
  std::int16_t* paired_with = out.paired_with;
  for (int c = 0; c < copied.count; ++c) paired_with[c] = -1;
  // The pairs must be complete before any owner is chosen, because neighbour_group also looks at
  // signs to the right, which later steps pair.
  for (int k = 0; k < alignment.count; ++k) {
    if (alignment.sent[k] >= 0 && alignment.copied[k] >= 0) {
      paired_with[alignment.copied[k]] = alignment.sent[k];
    }
  }
  out.extra_group_count = 0;
  int groups_before = 0;
  for (int k = 0; k < alignment.count; ++k) {
    if (alignment.sent[k] >= 0) {
      int group = sent.group[alignment.sent[k]];
      out.owner[k] = static_cast<std::int16_t>(group);
      // Groups count from 0, so group 2 means three sent groups lie before whatever follows.
      groups_before = group + 1;
      continue;
    }
    int c = alignment.copied[k];
    int group = neighbour_group(sent, copied, paired_with, c);
    if (group >= 0) {
      out.owner[k] = static_cast<std::int16_t>(group);
      continue;
    }
    int last = out.extra_group_count - 1;
    // Comparing with the last entry is enough: the steps take copied signs in order, so a copied
    // group's extras cannot resume after another group's. `after` keeps its value from the first
    // of them.
    if (last < 0 || out.extra_groups[last].copied_group != copied.group[c]) {
      out.extra_groups[++last] = ExtraGroup{copied.group[c], groups_before};
      out.extra_group_count = last + 1;
    }
    // Sent group 0 already uses 0, so extra group 0 becomes -1 and extra group 2 becomes -3.
    out.owner[k] = static_cast<std::int16_t>(-(last + 1));
  }
}

CharacterErrors& character_entry(CopyMark& out, char32_t sign) {
  for (int i = 0; i < out.character_count; ++i) {
    if (out.characters[i].sign == sign) return out.characters[i];
  }
  // At most one entry is made for each sent sign, so MAX_SENT_SIGNS entries are enough.
  CharacterErrors& entry = out.characters[out.character_count++];
  entry = CharacterErrors{sign, 0, 0, 0};
  return entry;
}

void add_confusion(CopyMark& out, char32_t sent, char32_t taken_for) {
  for (int i = 0; i < out.confusion_count; ++i) {
    Confusion& confusion = out.confusions[i];
    if (confusion.sent == sent && confusion.taken_for == taken_for) {
      ++confusion.count;
      return;
    }
  }
  out.confusions[out.confusion_count++] = Confusion{sent, taken_for, 1};
}

void count_characters(const Signs& sent, const Signs& copied, const Alignment& alignment, CopyMark& out) {
  out.character_count = 0;
  out.confusion_count = 0;
  for (int k = 0; k < alignment.count; ++k) {
    // An extra has no sent sign to be charged to; it shows only in the overall counts.
    if (alignment.sent[k] < 0) continue;
    char32_t sign = sent.sign[alignment.sent[k]];
    CharacterErrors& entry = character_entry(out, sign);
    ++entry.sent;
    if (alignment.step[k] == Step::wrong) {
      ++entry.wrong;
      add_confusion(out, sign, copied.sign[alignment.copied[k]]);
    } else if (alignment.step[k] != Step::match) {
      ++entry.missed;
    }
  }
}

}  // namespace

// Multiplying first keeps the precision: 240 gives 1200 / 100 = 12, where dividing first would
// give 10. Below 20 characters the allowance is 0.
int default_max_errors(int characters) { return characters * 5 / 100; }

void mark_copy(const Signs& sent, const Signs& copied, const Alignment& alignment, int max_errors, CopyMark& out) {
  MarkCounts& counts = out.counts;
  counts = MarkCounts{};
  counts.characters = sent.count;
  count_steps(alignment, counts);
  // Zero is a real allowance, no errors at all; only a negative value asks for the default.
  counts.max_errors = max_errors < 0 ? default_max_errors(sent.count) : max_errors;
  counts.passed = counts.errors <= counts.max_errors;
  place_steps(sent, copied, alignment, out);
  count_characters(sent, copied, alignment, out);
}

}  // namespace dorva
