// Where keys come from: the terminal in raw mode (escape sequences and UTF-8
// decoded) or redirected standard input (each byte the key that produces it).
// Nothing typed is ever dropped: bytes wait in the buffer until they are used.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace dorva {

inline constexpr int KEYBOARD_BUFFER_SIZE = 1024;

struct Keyboard {
  int fd;                 // standard input
  bool terminal;          // decode terminal sequences rather than single bytes
  std::uint8_t buffer[KEYBOARD_BUFFER_SIZE];
  int start, end;         // the unread bytes are buffer[start, end)
  bool after_cr;          // redirected input: a LF right after CR ends no answer
  bool flush_partial;     // the escape timeout passed: decode what is there
  bool ended;             // no more input will come
};

enum class KeyboardEvent { INPUT, END_OF_INPUT, SIGNAL };

void keyboard_init(Keyboard& keyboard, int fd, bool terminal);

// The next complete key already read, without waiting; false when there is none.
bool keyboard_take_key(Keyboard& keyboard, Key& key);

// Waits until more input can be taken, input ends or a signal arrives. A lone
// Esc (or an unfinished sequence) followed by a short silence is let through.
KeyboardEvent keyboard_wait(Keyboard& keyboard, int signal_fd);

// Throws away whatever was typed ahead (terminal only).
void keyboard_discard(Keyboard& keyboard);

}  // namespace dorva
