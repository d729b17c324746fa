// The closing prompt after `dorva copy` has shown its sheet: the prompt on
// standard output, then one key from the keyboard, read as it is pressed and
// not echoed, and the terminal's settings put back after it. Only when both
// standard streams are the terminal (the console on Windows); a script's run
// never waits. A termination from outside while it waits ends the process
// as it would have, the terminal put back first.
#pragma once

namespace dorva {

// Returns the character the key typed (its first byte on POSIX), 0 for a
// key that types none or when there is no terminal to wait at.
char32_t wait_for_closing_key(const char* prompt);

}  // namespace dorva
