// The bytes typed or piped, and the keys made of them: terminal input in raw
// mode (escape sequences and UTF-8 decoded) or redirected standard input (each
// byte the key that produces it, a well-formed UTF-8 character the key that
// types it). Nothing typed is ever dropped: bytes wait in the buffer until
// they are used. Reading the bytes is the host console's job.
#pragma once

#include <cstdint>

#include "platform/keys/host_console.h"
#include "platform/keys/keys.h"
#include "platform/text/terminal_charset.h"

namespace dorva {

inline constexpr int KEYBOARD_BUFFER_SIZE = 1024;

// Its fields are read and written through the functions below only.
struct Keyboard {
  bool terminal;                   // decode terminal sequences rather than single bytes
  const TerminalCharset* charset;  // the set a terminal types in: UTF-8 unless told
                                   // otherwise; redirected input keeps its own rules
  int start, end;                  // the unread bytes are buffer[start, end)
  bool after_cr;                   // redirected input: a LF right after CR ends no answer
  bool flush_partial;              // the escape timeout passed: decode what is there
  bool ended;                      // no more input will come
  bool failed;                     // ... because reading failed, not because the input was at its end
  std::uint8_t buffer[KEYBOARD_BUFFER_SIZE];
};

// Where the keys come from, which decides how the bytes are decoded.
enum class KeySource : std::uint8_t {
  PIPED,     // redirected standard input: each byte the key that produces it
  TERMINAL,  // a terminal's keyboard in raw mode: escape sequences and UTF-8
};

void keyboard_init(Keyboard& keyboard, KeySource source);

// The next complete key already read, without waiting; false when there is none.
bool keyboard_take_key(Keyboard& keyboard, Key& key);

// Where the next bytes read go: moves the unread bytes to the front and
// returns the free room after them (0 when the buffer is full).
int keyboard_room(Keyboard& keyboard, std::uint8_t*& space);

// `count` bytes were read into the room.
void keyboard_added(Keyboard& keyboard, int count);

// Bytes are waiting that make no complete key yet (a lone Esc, say).
inline bool keyboard_partial(const Keyboard& keyboard) { return keyboard.start < keyboard.end; }

// A short silence decides what the waiting bytes are: a terminal's lone Esc
// or cut sequence. Piped input that stops inside a UTF-8 character waits for
// the rest of it or for the end of the input instead.
inline bool keyboard_silence_decides(const Keyboard& keyboard) {
  return keyboard.terminal && keyboard_partial(keyboard);
}

// What the wait reports once no more input comes: the keys still waiting
// first, then the end of the input, or the failure that ended it.
inline ConsoleEvent keyboard_end_event(const Keyboard& keyboard) {
  if (keyboard_partial(keyboard)) return ConsoleEvent::INPUT;
  return keyboard.failed ? ConsoleEvent::INPUT_FAILED : ConsoleEvent::END_OF_INPUT;
}

// No more input will come: the input is at its end, or (`failed`) reading it
// failed.
inline void keyboard_input_ended(Keyboard& keyboard, bool failed) {
  keyboard.ended = true;
  keyboard.failed = failed;
}

// True once no more input will come.
inline bool keyboard_ended(const Keyboard& keyboard) { return keyboard.ended; }

// The silence that decides (keyboard_silence_decides) has passed: the waiting
// bytes are decoded as they stand.
inline void keyboard_decide_now(Keyboard& keyboard) { keyboard.flush_partial = true; }

// Throws away every byte not yet used.
void keyboard_clear(Keyboard& keyboard);

}  // namespace dorva
