// The sound of a checked text, made a buffer at a time as it is asked for:
// a second of silence, then each element of each sign, the tone rising and
// falling on shaped edges. The edges lie so that the tone is at half its
// height exactly an element's length apart; the fall runs into the gap after
// the element. Nothing is allocated: all the state is this struct.
#pragma once

#include <cstddef>
#include <cstdint>

#include "morse/band_conditions.h"
#include "morse/morse_timing.h"
#include "morse/sample_source.h"
#include "morse/sign_reader.h"
#include "morse/tone_shape.h"

namespace dorva {

// The rate every sound of dorva is made at, on the device and in a WAV file.
inline constexpr unsigned SAMPLE_RATE = 48000;

struct MorseSound {
  unsigned sample_rate;
  unsigned wpm;
  unsigned effective_wpm;  // equal to wpm without Farnsworth spacing
  unsigned tone_hz;
  unsigned volume_db;              // the peak below full scale
  BandSettings band = CLEAN_BAND;  // the band's conditions
};

// The element timing of a sound: its speeds and the dash's weight.
MorseTiming sound_timing(const MorseSound& sound);

// A sign as it was sent, to be sent again from its start after a pause.
struct SentSign {
  const char* code;
  bool word_ends;
  bool is_group;                // its word is a group of the practice (not the header)
  std::uint64_t start;          // the sample its first element starts at
  std::uint64_t tones_end;      // the sample after its last element's fall
  std::uint32_t groups_before;  // groups done when it started
};

// The player and the device hold up to three quarters of a second of sound
// ahead of what is heard, a sound server a quarter more; a second of it is
// a dozen signs of one dot at the fastest speed. These many are kept.
inline constexpr int RECENT_SIGNS = 32;

struct MorseStream {
  SignReader signs;
  ToneShape shape;
  MorseTiming timing;
  MorseSound sound;
  const char* elements;  // the elements of the sign being sent that are still to come
  bool word_ends;        // the sign being sent ends its word
  bool is_group;         // that word is a group of the practice (not the header)
  bool tone;             // the segment is an element (false for the lead-in)
  bool ends_group;       // the segment is the last element of a group
  bool group_counted;
  std::uint32_t on;        // tone samples of the segment (before its fall)
  std::uint32_t length;    // samples of the segment, its gap included
  std::uint32_t position;  // samples of the segment handed out
  std::uint32_t phase;     // the tone's place in its table
  bool fading;
  std::uint32_t fade_left;  // samples of the fade still to come
  bool ended;
  std::uint64_t segment_start;    // the sample the segment starts at
  SentSign recent[RECENT_SIGNS];  // the last signs begun, oldest first
  int recent_count;
  SentSign again[2 * RECENT_SIGNS];  // signs to send again before reading on
  int again_count, again_next;
  PlayProgress progress;
  BandConditions band;
  SeededRandom fist_random;
  std::int64_t fist_drift;  // samples the hand's lengths are ahead of the nominal ones
};

// Starts the sound of a text that check_text found `samples` and `groups`
// in, with `input` at its first byte.
void morse_stream_start(MorseStream& stream, ByteInput input, TextEncoding encoding, const MorseSound& sound,
                        std::uint64_t samples, std::uint32_t groups);

// Up to `capacity` samples; 0 once the text is sent (or faded out).
std::size_t morse_stream_fill(MorseStream& stream, std::int16_t* out, std::size_t capacity);

// The sound falls to silence over one edge from the next sample on, then ends.
void morse_stream_fade_out(MorseStream& stream);

// After a pause: the samples handed out after sample `heard` were never
// played. The sound goes on from the start of the first sign not wholly
// heard by then, after a character space of silence; the progress goes back
// with it, so that the time left stays right.
void morse_stream_go_back(MorseStream& stream, std::uint64_t heard);

// The stream as the sound output pulls it.
SampleSource morse_sample_source(MorseStream& stream);

}  // namespace dorva
