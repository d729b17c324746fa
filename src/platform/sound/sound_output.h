// The sound card, as the live player needs it: one mono stream of signed
// 16-bit samples at a chosen rate. Writing blocks until the device has room,
// so the device paces the player. A failure comes back in the program's own
// words (no sound library, no device, the device busy, the stream broken)
// with a detail text that names what the host said; nothing here prints.
//
// There is one implementation per system: ALSA's `default` device on POSIX
// systems (libasound.so.2 loaded only when a sound is opened, so dorva starts
// and writes files on a machine without it), waveOut on Windows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorva {

enum class SoundFault : std::uint8_t {
  NONE,
  NO_LIBRARY,    // the system's sound library is not installed
  NO_DEVICE,     // no device to play on, or it refused the format
  BUSY,          // the device is in use by another program
  WRITE_FAILED,  // the stream broke while playing (the device went away)
};

struct SoundReport {
  SoundFault fault;
  char detail[160];  // what the host said, one line; empty with NONE
};

// The open device. One at a time; it lives in static storage.
struct SoundDevice;

// How much the device's queue holds. SHORT: a tenth of a second, so that
// what was handed to the device is heard soon after (the copy screen counts
// the groups sent as they are handed out). LONG: three quarters of a
// second, woken for a third of it at a time, which costs far fewer wakes;
// a pause or a stop then cuts the queue (sound_queued, sound_cut) rather
// than wait for it.
enum class SoundQueue : std::uint8_t { SHORT, LONG };

// Opens the system's default output at `sample_rate` Hz, mono, 16-bit.
// Null on failure, with the report filled in. Returns within a second.
SoundDevice* sound_open(unsigned sample_rate, SoundQueue queue, SoundReport& report);

// The samples the device takes in one write at most: one period of its
// queue (with ALSA 35 ms in the short queue, 250 ms in the long one; 40 ms
// with waveOut); the player hands it buffers of this size.
std::size_t sound_chunk(const SoundDevice& device);

// Hands the device as many of the `count` samples as it takes within
// `wait_ms` milliseconds, and returns how many that was: a device that
// stalls never holds the player away from its keys for longer. A gap since
// the last write (a pause, a stopped process) is not an error: the stream
// starts again. 0 with the report's fault set when the stream broke.
std::size_t sound_write(SoundDevice& device, const std::int16_t* samples, std::size_t count, int wait_ms,
                        SoundReport& report);

// Hands the device all `count` samples, `wait_ms` at a time, for a player
// whose thread has nothing else to do meanwhile; false with the report's
// fault set when the stream broke.
bool sound_write_all(SoundDevice& device, const std::int16_t* samples, std::size_t count, int wait_ms,
                     SoundReport& report);

// Waits until every sample written has been played, or for `limit_ms`
// milliseconds at most (-1: no limit) and then throws away the rest: a stop
// ends within that time however the device lags. The stream can take more
// after it.
void sound_drain(SoundDevice& device, int limit_ms);

// Throws away what is queued and not yet played.
void sound_drop(SoundDevice& device);

// The samples written and not yet heard: what the device still holds before
// the last sample written comes out, the sound server's own latency included
// (ALSA's delay, waveOut's position behind what was written). 0 when the
// device cannot say.
std::size_t sound_queued(SoundDevice& device);

// Throws away what is queued at once, however long the queue, and takes
// the next write at once: that write is heard as soon as the device can.
void sound_cut(SoundDevice& device);

// Closes the device (after sound_drain, or sound_drop to cut it short).
void sound_close(SoundDevice& device);

}  // namespace dorva
