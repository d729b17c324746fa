/*
 * Turns one key into a playback event, by kind first, then by byte.
 */
#include "platform/sound/play_keys.h"

namespace dorva {

PlayEvent play_event_of_key(const Key& key) {
  if (key.kind == KeyKind::BREAK) return PlayEvent::BREAK;
  if (key.kind == KeyKind::ERASE) return PlayEvent::QUIT;  // Esc
  // From here on only a character's byte is compared.
  if (key.kind != KeyKind::CHARACTER) return PlayEvent::NONE;
  if (key.byte == ' ') return PlayEvent::PAUSE;
  if (key.byte == 'q' || key.byte == 'Q') return PlayEvent::QUIT;
  return PlayEvent::NONE;
}

}  // namespace dorva
