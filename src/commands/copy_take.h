// What copy and course share between a text read for marking and its mark:
// the text sent as Morse code while the copy is typed on the copy screen,
// or, with standard input piped, sent to its end and the copy then read
// from standard input as it would be typed.
#pragma once

#include <cstdint>

#include "commands/copy_screen.h"
#include "commands/play_options.h"
#include "marking/marking_work.h"
#include "morse/morse_stream.h"

namespace dorva {

struct CopyState {
  MarkingWork work;
  MorseStream stream;
  std::uint8_t typed[MAX_TEXT_BYTES];
  CopyScreen screen;
  CopySound sound;
};

// Made at the first use: a run of the dialogue, or of another command, never
// builds it (its sound's thread and atomics included).
CopyState& copy_state();

struct TakenCopy {
  int status;        // 0 taken; else the status to end with (2, 130)
  int groups_sent;   // ended before the sound's end: the groups kept for the mark; else -1
  int groups_total;  // the groups of the whole text
};

// Sends the text in copy_state().work.file, whose sent signs are read, and
// takes the copy into work.copied. `command` names the command on error
// lines, `shown_name` the text on the screen's header. Ended by a signal
// while piped, the process ends by it.
TakenCopy take_copy(const char* command, const char* shown_name, const SoundOptions& sound);

}  // namespace dorva
