// What the terminal's own keys for a job and for the end of typed input are
// on this system: a stop that a program in raw mode takes as a key and hands
// on as the terminal would, and the words that tell how typed input ends.
#pragma once

namespace dorva {

// The keys that end input typed at the terminal, as a help line names them.
extern const char* const END_OF_INPUT_KEYS;

// Stops the job as the terminal's Ctrl+Z does where it reads lines: the
// stop goes to the whole process group, and dorva's own handler takes it as
// it takes a stop from outside. False where jobs do not stop (Windows).
bool stop_job_from_keyboard();

}  // namespace dorva
