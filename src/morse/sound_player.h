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
#include "morse/tone_shape.h"

namespace dorva {

// The most samples handed out at a time: at least a device's chunk.
inline constexpr std::size_t PLAYER_BUFFER_SAMPLES = 16384;

// The last samples the device took are kept, more than the longest queue
// a device is asked for (750 ms and the server's 250 ms at 48 kHz), so
// that a fade can be made of the very samples the device is playing.
inline constexpr std::size_t PLAYER_RING_SAMPLES = 65536;

// Samples to hand the device; no samples at the end of the sound.
struct PlayerSamples {
  const std::int16_t* samples;
  std::size_t count;
};

// The fall of a pause. With `cut` it is made of the samples the device
// plays now: the device's queue is to be cut before the fall is written.
struct PlayerFall {
  const std::int16_t* samples;
  std::size_t count;
  bool cut;
};

struct SoundPlayer {
  SampleSource* source;
  std::size_t chunk;  // samples taken from the source at a time
  std::int16_t buffer[PLAYER_BUFFER_SAMPLES];
  std::size_t held_begin, held_end;        // made by the source, not yet taken by the device
  bool silent;                             // a pause faded the sound out: what comes next rises
  bool owes_going_back;                    // faded out in a sign: it starts again when the sound goes on
  std::uint64_t heard;                     // the source's samples played before the fade's end
  std::int16_t ring[PLAYER_RING_SAMPLES];  // the last samples the device took
  std::uint64_t taken;                     // samples the device took in all, falls included
  std::int16_t fall[MAX_EDGE + 1];         // a pause's fall made of what the device plays
  bool stopping;                           // a stop: what is handed out is its fade, then the end
  bool source_fading;                      // stopping on the source's own fade
  std::size_t stop_left;                   // source_fading: samples still allowed before the end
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

// A pause, with `queued` samples taken by the device and not yet heard:
// the sound falls to silence over one edge. With an edge or more queued
// the fall is made of the samples heard now, and the queue is to be cut;
// else it is made of the samples not yet taken (made now if there are
// none). Returns the fall, to be written at once; none when it is silent
// already or the sound is at its end. The samples after the fall wait for
// the sound to go on.
PlayerFall player_pause(SoundPlayer& player, std::size_t queued);

// The sound goes on after a pause from the start of the sign the fall cut,
// which the source makes again; a source that cannot go back goes on from
// the samples after the fall, which rise from silence.
void player_go_on(SoundPlayer& player);

// The device lost its queue (the process was stopped): the next samples
// rise from silence.
void player_cut_off(SoundPlayer& player);

// A stop, with `queued` samples taken by the device and not yet heard:
// player_next hands out the fall to silence and then nothing. With an edge
// or more queued the fall is made of the samples heard now, and the result
// is true: the queue is to be cut before the fall is written. Else the
// samples not yet taken fall over one edge; when there are none the source
// fades out itself, within a tenth of a second whatever it does. A silent
// sound ends at once.
bool player_stop(SoundPlayer& player, std::size_t queued);

}  // namespace dorva
