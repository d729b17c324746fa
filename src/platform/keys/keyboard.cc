/*
 * Queues input bytes between whoever reads them and the key decoders. The reader asks
 * keyboard_room for space, fills it and reports the count with keyboard_added; keyboard_take_key
 * then decodes one key from the front. The space pointer holds only until the buffer is next moved
 * or cleared.
 */
#include "platform/keys/keyboard.h"

#include <cstring>

#include "platform/keys/key_decoder.h"

namespace dorva {
namespace {

// The beginning of a UTF-8 character at the end of the buffer stays there
// until the next read completes it or the input ends.
bool take_stream_key(Keyboard& keyboard, Key& key) {
  while (keyboard.start < keyboard.end) {
    DecodedKey decoded = decode_line_key(keyboard.buffer + keyboard.start, keyboard.end - keyboard.start,
                                         !keyboard.ended, *keyboard.charset);
    if (decoded.need_more) return false;
    std::uint8_t first = keyboard.buffer[keyboard.start];
    keyboard.start += decoded.used;
    // In CR LF the CR gives the key and the LF is used up silently, even when it comes with a
    // later read. In CR LF LF the second LF gives a key again.
    bool pair_end = first == 0x0A && keyboard.after_cr;
    keyboard.after_cr = first == 0x0D;
    if (pair_end) continue;
    key = decoded.key;
    return true;
  }
  return false;
}

bool take_terminal_key(Keyboard& keyboard, Key& key) {
  int count = keyboard.end - keyboard.start;
  if (count <= 0) return false;
  bool more = !keyboard.flush_partial && !keyboard.ended;
  DecodedKey decoded = decode_terminal_key(keyboard.buffer + keyboard.start, count, more, *keyboard.charset);
  if (decoded.need_more) return false;
  // One timeout decides one key; bytes after it may wait for more again.
  keyboard.flush_partial = false;
  keyboard.start += decoded.used;
  key = decoded.key;
  return true;
}

}  // namespace

void keyboard_init(Keyboard& keyboard, KeySource source) {
  keyboard.terminal = source == KeySource::TERMINAL;
  keyboard.charset = &utf8_charset();
  keyboard.start = 0;
  keyboard.end = 0;
  keyboard.after_cr = false;
  keyboard.flush_partial = false;
  keyboard.ended = false;
  keyboard.failed = false;
}

bool keyboard_take_key(Keyboard& keyboard, Key& key) {
  return keyboard.terminal ? take_terminal_key(keyboard, key) : take_stream_key(keyboard, key);
}

int keyboard_room(Keyboard& keyboard, std::uint8_t*& space) {
  if (keyboard.start > 0) {
    std::memmove(keyboard.buffer, keyboard.buffer + keyboard.start,
                 static_cast<std::size_t>(keyboard.end - keyboard.start));
    // With start 3 and end 10, seven bytes move and end becomes 7, so start is zeroed last.
    keyboard.end -= keyboard.start;
    keyboard.start = 0;
  }
  space = keyboard.buffer + keyboard.end;
  return KEYBOARD_BUFFER_SIZE - keyboard.end;
}

void keyboard_added(Keyboard& keyboard, int count) { keyboard.end += count; }

// after_cr stays, so the LF of a CR already taken is still swallowed.
void keyboard_clear(Keyboard& keyboard) {
  keyboard.start = 0;
  keyboard.end = 0;
  keyboard.flush_partial = false;
}

}  // namespace dorva
