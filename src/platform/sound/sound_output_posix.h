// What the POSIX sound output adds for a wait of its caller's own: the
// descriptors that poll(2) watches for room in the device's queue, so that
// one poll waits for the keys, the signals and the device together.
#pragma once

#include <poll.h>

#include "platform/sound/sound_output.h"

namespace dorva {

// Fills at most `room` descriptors to poll for room in the queue; their
// count, 0 when the device has none to give.
int sound_poll_descriptors(SoundDevice& device, pollfd* descriptors, int room);

// After a poll of those descriptors: true when the device has room for a
// write, or has failed (the next write says so).
bool sound_poll_ready(SoundDevice& device, pollfd* descriptors, int count);

}  // namespace dorva
