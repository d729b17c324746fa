// The sound of `dorva copy` while the copy is typed: a thread of its own
// hands the player's samples to the sound device as the device takes them,
// so that the keys are read meanwhile. The typing loop reads how far the
// sound is.
#pragma once

#include <atomic>
#include <cstdint>

#include "morse/sample_source.h"
#include "morse/sound_player.h"
#include "platform/process/host_thread.h"
#include "platform/sound/sound_output.h"

namespace dorva {

struct CopySound {
  SampleSource source;
  SoundDevice* device;  // null when there is no sound
  SoundPlayer player;   // the thread's own
  HostThread thread;
  std::atomic<bool> stop;   // asked to fade out and end
  std::atomic<bool> ended;  // the last sample is played, or the sound failed
  std::atomic<std::uint32_t> groups_done;
  std::atomic<std::uint64_t> samples_done;
  SoundReport report;  // why there is no sound, when device is null
};

// Opens the device and starts playing; false with the report when there is
// no sound (the copy is typed all the same).
bool copy_sound_start(CopySound& sound, const SampleSource& source);

// Fades the sound out (when still playing), waits for the thread, closes the device.
void copy_sound_stop(CopySound& sound);

}  // namespace dorva
