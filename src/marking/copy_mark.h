// The mark of a copy: the counts an examiner gives, which sent group each
// step of the alignment is shown with, and the errors of each character.
//
// Where an extra character is shown: with the group of the copied character
// before it in the same copied group, or else of the one after it. A copied
// group of nothing but extra characters is an extra group of its own, shown
// after the sent group that comes before it in the alignment.
#pragma once

#include <cstdint>

#include "marking/aligner.h"
#include "marking/copy_reader.h"

namespace dorva {

struct MarkCounts {
  int characters;  // signs sent
  int wrong;
  int missed;  // not_received included
  int extra;
  int errors;      // wrong + missed + extra
  int max_errors;  // the allowance
  bool passed;     // errors <= max_errors
};

// 5 % of the characters sent, rounded down: 12 of 240.
int default_max_errors(int characters);

struct ExtraGroup {
  int copied_group;  // the group of the copy
  int after;         // sent groups before it: 0 when it comes first
};

struct CharacterErrors {
  char32_t sign;
  int sent;
  int wrong;
  int missed;
};

struct Confusion {
  char32_t sent;
  char32_t taken_for;
  int count;
};

struct CopyMark {
  MarkCounts counts;
  // For each copied sign, the sent sign it was read as, or -1 (extra).
  std::int16_t paired_with[MAX_COPIED_SIGNS];
  // For each step: the sent group it is shown with, or -(k + 1) for extra group k.
  std::int16_t owner[MAX_STEPS];
  ExtraGroup extra_groups[MAX_COPIED_SIGNS];
  int extra_group_count;
  // Every sent character in the order first sent, and what each was taken for.
  CharacterErrors characters[MAX_SENT_SIGNS];
  int character_count;
  Confusion confusions[MAX_SENT_SIGNS];
  int confusion_count;
};

// A negative max_errors takes the default.
void mark_copy(const Signs& sent, const Signs& copied, const Alignment& alignment, int max_errors, CopyMark& out);

}  // namespace dorva
