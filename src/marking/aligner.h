// Pairs a copy's signs with the sent signs so that the wrong, missed and
// extra characters are as few as they can be: their edit distance, blanks
// left out on both sides. Time and memory are bounded by the sizes in
// copy_reader.h: the work space below is fixed, about 2 MB, and made once.
//
// Of the alignments with the fewest errors, those that break the fewest
// copied groups are kept: a break is a place where a copied group passes
// from characters read as sent ones to extra characters, or back, so that a
// group written twice is an extra group of its own rather than extra
// characters spread over the group sent next. Of those, the ones that break
// the fewest sent groups, where a sent group passes from characters copied
// (right or wrong) to missed ones, or back: a group missed whole is missed
// whole, not three characters of it with the rest read into the group after
// it. Of those, one rule picks the same one every time: walking from the start, a copied character is read
// as the sent character at its place when that costs no more; else the sent
// character counts as missed; only else the copied one as extra.
#pragma once

#include <cstdint>

#include "marking/copy_reader.h"

namespace dorva {

enum class Step : std::uint8_t {
  match,         // the copied sign is the sent one
  wrong,         // the copied sign stands for another sent one
  missed,        // a sent sign with nothing copied for it
  not_received,  // a sent sign other than NOT_RECEIVED copied as it: missed, in its place
  extra,         // a copied sign with nothing sent for it
};

inline constexpr int MAX_STEPS = MAX_SENT_SIGNS + MAX_COPIED_SIGNS;

struct Alignment {
  Step step[MAX_STEPS];
  std::int16_t sent[MAX_STEPS];    // index into the sent signs; -1 for extra
  std::int16_t copied[MAX_STEPS];  // index into the copied signs; -1 for missed
  int count;
  int errors;  // every step but match
};

// The table of choices of the walk, one byte a cell (a choice for each of
// the four states of the walk: the kinds the copied sign before and the sent
// sign before may have), and two rows of costs.
struct AlignWork {
  std::uint8_t choice[(MAX_SENT_SIGNS + 1) * (MAX_COPIED_SIGNS + 1)];
  std::uint64_t cost[2][4][MAX_COPIED_SIGNS + 1];
};

// `sent` holds at most MAX_SENT_SIGNS signs, `copied` at most MAX_COPIED_SIGNS.
void align_copy(const Signs& sent, const Signs& copied, AlignWork& work, Alignment& out);

}  // namespace dorva
