// The texts of the receiving tests other than the exam's groups: a contact
// as two stations send it, plain text, and five-figure groups. Each is drawn
// from a built-in set of sentences by a seed, sized to the minutes it takes
// at a speed, in the practice file's layout of lines (CR LF).
#pragma once

#include <cstdint>

#include "marking/text_out.h"

namespace dorva {

// A contact of about `minutes` at `wpm`, as the English contacts of the
// texts draw it: calls, reports, names, places and the station, with
// figures, punctuation and the prosigns of a contact's procedure.
void write_contact_text(TextOut& out, int minutes, int wpm, std::uint32_t seed);

// Plain English text of about `minutes` at `wpm`.
void write_plain_text(TextOut& out, int minutes, int wpm, std::uint32_t seed);

// Groups of five figures for about `minutes` at `wpm`, five to a line.
void write_figure_groups(TextOut& out, int minutes, int wpm, std::uint32_t seed);

}  // namespace dorva
