// The practice file's groups made without the dialogue: the same draws of the
// three modes and the same layout, into a buffer, from a number instead of the
// clock. Other commands hand these texts to the sound and the marking.
#pragma once

#include <cstddef>
#include <cstdint>

#include "marking/text_out.h"
#include "platform/process/clock.h"
#include "services/text.h"

namespace dorva {

// Room for the longest practice file: the header line and 48 random groups of
// nine characters, each with its space, and their line breaks.
inline constexpr std::size_t GROUP_TEXT_CAPACITY = 512;

// The clock reading a seed stands for: hundredths of a second since midnight,
// the seed taken modulo a day's 8,640,000. The modes reseed from the clock at
// every draw; here every reseed takes this one reading, as the dialogue's do
// under a clock that stands still, so a seed gives the file the dialogue
// writes at that time of day.
TimeOfDay seed_time(std::uint32_t seed);

// The final exam: `digit_groups` groups of five digits at random slots (0
// asks for the mode's default of 8), five-letter groups in the others.
void write_exam_groups(TextOut& out, std::int16_t digit_groups, std::uint32_t seed);

// The learning mode: five-character groups drawn from `signs`, bytes of code
// page 437, a to z taken as capitals (none asks for the mode's default set; a
// longer set than an answer holds is cut to its 255 bytes).
void write_learning_groups(TextOut& out, Text signs, std::uint32_t seed);

// The random mode: groups of 2 to 9 characters from ! to Z, some signs left
// out as the mode leaves them out.
void write_random_groups(TextOut& out, std::uint32_t seed);

}  // namespace dorva
