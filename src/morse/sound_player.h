// The player of a sample source, one for every command that sounds a text:
// it hands out the samples to give the device next, and makes the fades of
// a pause and of a stop on the tone's own edge table, so that nothing
// clicks. It never touches a device: the caller writes what it is handed
// and says how much the device took, whether it plays in a loop of its own
// beside the keys or in a thread beside a screen. All its state is this
// struct: nothing is allocated while playing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "morse/sample_source.h"

namespace dorva {

// The most samples handed out at a time: at least a device's chunk.
inline constexpr std::size_t PLAYER_BUFFER_SAMPLES = 4096;

// Samples to hand the device; no samples at the end of the sound.
struct PlayerSamples {
  const std::int16_t* samples;
  std::size_t count;
};

struct SoundPlayer {
  SampleSource* source;
  std::size_t chunk;  // samples taken from the source at a time
  std::int16_t buffer[PLAYER_BUFFER_SAMPLES];
  std::size_t held_begin, held_end;  // made by the source, not yet taken by the device
  bool silent;                       // a pause faded the sound out: what comes next rises
  bool owes_going_back;              // faded out in a sign: it starts again when the sound goes on
  std::uint64_t heard;               // the source's samples played before the fade's end
  bool stopping;                     // a stop: what is handed out is its fade, then the end
  bool source_fading;                // stopping on the source's own fade
  std::size_t stop_left;             // source_fading: samples still allowed before the end
};

// Starts playing `source`, `chunk` samples (at most PLAYER_BUFFER_SAMPLES)
// at a time.
void player_start(SoundPlayer& player, SampleSource& source, std::size_t chunk);

// The samples to hand the device next: those it has not taken yet, else the
// source's next; after a pause they rise from silence. None at the end, and
// none after a stop's fade.
PlayerSamples player_next(SoundPlayer& player);

// The device took `count` of the samples player_next handed out.
void player_taken(SoundPlayer& player, std::size_t count);

// A pause: the sound falls to silence over one edge, from the samples not
// yet taken (made now if there are none). Returns the fall, to be written
// at once; none when it is silent already or the sound is at its end. The
// samples after the fall wait for the sound to go on.
PlayerSamples player_pause(SoundPlayer& player);

// The sound goes on after a pause from the start of the sign the fall cut,
// which the source makes again; a source that cannot go back goes on from
// the samples after the fall, which rise from silence.
void player_go_on(SoundPlayer& player);

// The device lost its queue (the process was stopped): the next samples
// rise from silence.
void player_cut_off(SoundPlayer& player);

// A stop: player_next hands out the fall to silence and then nothing. The
// samples not yet taken fall over one edge; when there are none the source
// fades out itself, within a tenth of a second whatever it does; a silent
// sound ends at once.
void player_stop(SoundPlayer& player);

}  // namespace dorva
