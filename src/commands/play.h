// `dorva play`: sends a text as Morse code on the sound device, or writes it
// as a WAV file. The whole text is read and checked before the first sample.
#pragma once

#include "commands/exit_status.h"

namespace dorva {

// Its exit statuses are those of exit_status.h: done, trouble (a bad option
// or value), output failed, not sendable, unreadable, no sound; the break key
// gives 130 and another signal ends the process by that signal. From the live
// player (play_live.h): finished and stopped_by_key are done; interrupted
// ends the process by its signal (SIGINT when none is given); no_sound is
// no sound, after the player's message, printed as the whole line it is.

// argv[0] is "play". Returns the exit status.
int play_command(int argc, const char* const* argv);

}  // namespace dorva
