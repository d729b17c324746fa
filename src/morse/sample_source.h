#pragma once
#include <cstddef>
#include <cstdint>

namespace dorva {

// What the status line shows while a text plays.
struct PlayProgress {
  std::uint64_t samples_done;   // samples handed out so far
  std::uint64_t samples_total;  // samples of the whole text, lead-in included
  std::uint32_t groups_done;    // groups (words, the header aside) whose last element has been handed out
  std::uint32_t groups_total;   // groups (words, the header aside) in the text
};

// A pull source of mono signed 16-bit samples at `sample_rate` Hz.
struct SampleSource {
  // Fills up to `capacity` samples into `out`; returns how many; 0 means the end.
  std::size_t (*fill)(void* context, std::int16_t* out, std::size_t capacity);
  // Makes the sound fade to silence within a few milliseconds, then end (fill returns 0).
  void (*fade_out)(void* context);
  // After a pause: the samples handed out after sample `heard` were never
  // played; the sound goes on from the start of the sign heard in part.
  void (*go_back)(void* context, std::uint64_t heard);
  // The progress so far.
  PlayProgress (*progress)(const void* context);
  void* context;
  unsigned sample_rate;
  double words_per_minute;  // character speed, for the status line
  double effective_wpm;     // Farnsworth speed (equal to words_per_minute without it)
  // The rise of the tone's edges (edge_length + 1 steps from 0 to
  // SHAPE_ONE), which a player's own fades follow too.
  const std::int32_t* edge;
  std::uint32_t edge_length;
  // The band's conditions in force, for the status line; empty for none.
  const char* band = "";
};

}  // namespace dorva
