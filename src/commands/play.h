// `dorva play`: sends a text as Morse code on the sound device, or writes it
// as a WAV file. The whole text is read and checked before the first sample.
#pragma once

namespace dorva {

// The exit statuses of `dorva play`.
constexpr int PLAY_DONE = 0;            // sent to the end, stopped by a key, or written
constexpr int PLAY_USAGE = 2;           // a bad option or value
constexpr int PLAY_OUTPUT_FAILED = 57;  // OUT or standard output could not be written
constexpr int PLAY_NOT_SENDABLE = 65;   // a character with no code, or nothing to send
constexpr int PLAY_UNREADABLE = 66;     // FILE could not be read
constexpr int PLAY_NO_SOUND = 69;       // no sound library or device
// The break key gives 130, another signal 128 + its number.
// From the live player (play_live.h): finished and stopped_by_key are 0;
// interrupted ends the process by its signal (SIGINT when none is given);
// no_sound is 69, after the player's message, printed as the whole line it
// is.

// argv[0] is "play". Returns the exit status.
int play_command(int argc, const char* const* argv);

}  // namespace dorva
