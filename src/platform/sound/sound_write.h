// How samples are handed to a sound device whose queue takes them a piece
// at a time, the same for every device: as many as it takes now, and when
// its queue is full one wait for room of at most `wait_ms`, after which
// what was taken so far is returned (with a `wait_ms` of 0, none: what the
// device takes now). A device that stalls never holds the player away from
// its keys for longer than that wait.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sound/sound_output.h"

namespace dorva {

// Hands the device what it takes of `count` samples now: how many (0 when
// its queue is full), or -1 when the stream broke, with the report filled in.
using SoundTake = long (*)(SoundDevice& device, const std::int16_t* samples, std::size_t count, SoundReport& report);

// Waits up to `wait_ms` for room in the queue: 1 when there may be room now,
// 0 when the time is up, -1 when the stream broke, with the report filled in.
using SoundWaitForRoom = int (*)(SoundDevice& device, int wait_ms, SoundReport& report);

// The samples taken; 0 with the report's fault set when the stream broke.
std::size_t sound_write_waiting_once(SoundDevice& device, const std::int16_t* samples, std::size_t count, int wait_ms,
                                     SoundReport& report, SoundTake take, SoundWaitForRoom wait_for_room);

}  // namespace dorva
