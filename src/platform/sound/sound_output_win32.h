// What the waveOut sound output adds for a wait of its caller's own: the
// event that waveOut sets each time a buffer has been played, so that one
// wait takes the console's input, its control events and the sound together.
#pragma once

#include "platform/sound/sound_output.h"

namespace dorva {

// The event (a HANDLE, kept as void* so this header needs no system
// header); it resets itself when a wait ends on it, and the next write
// finds out whether a buffer is free.
void* sound_room_event(SoundDevice& device);

}  // namespace dorva
