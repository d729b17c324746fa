// What the keys do while a text plays, the same on every console: Space
// pauses and goes on, q or Esc stops, Ctrl+C breaks; any other key does
// nothing.
#pragma once

#include "platform/keys/keys.h"
#include "platform/sound/play_console.h"

namespace dorva {

PlayEvent play_event_of_key(const Key& key);

}  // namespace dorva
