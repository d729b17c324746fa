// Until the sound device is in place, playing reports that there is no sound
// and points at the WAV file.
#include "commands/play_live.h"

#include <cstdio>

LivePlayResult play_live(SampleSource&) {
  LivePlayResult result{LivePlayEnd::no_sound, 0, {}};
  std::snprintf(result.message, sizeof result.message, "dorva play: no sound output in this build; 'dorva play --wav OUT' writes a WAV file");
  return result;
}
