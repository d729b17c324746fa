/*
 * Turns the bytes of a descriptor into keys through a buffer whose unread part runs from `start`
 * to `end`. After keyboard_init the caller alternates: keyboard_wait blocks until something
 * happens, then keyboard_take_key is called until it returns false. Bytes left over at the next
 * wait are taken for the beginning of an unfinished sequence.
 */
#include "platform/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/key_decoder.h"

namespace dorva {
namespace {

// How long a lone Esc waits for the rest of a sequence.
constexpr int ESCAPE_TIMEOUT_MS = 40;

// CR LF counts as one key: 0D gives it and the 0A right after is dropped. The flag is kept in
// `keyboard`, so the pair may be split between two reads.
bool take_stream_key(Keyboard& keyboard, Key& key) {
  while (keyboard.start < keyboard.end) {
    std::uint8_t byte = keyboard.buffer[keyboard.start++];
    bool pair_end = byte == 0x0A && keyboard.after_cr;
    keyboard.after_cr = byte == 0x0D;
    if (pair_end) continue;
    key = key_of_stream_byte(byte);
    return true;
  }
  return false;
}

bool take_terminal_key(Keyboard& keyboard, Key& key) {
  int count = keyboard.end - keyboard.start;
  if (count <= 0) return false;
  // Tells the decoder whether waiting could still bring the rest of a sequence.
  bool more = !keyboard.flush_partial && !keyboard.ended;
  DecodedKey decoded = decode_terminal_key(keyboard.buffer + keyboard.start, count, more);
  if (decoded.need_more) return false;
  keyboard.flush_partial = false;
  keyboard.start += decoded.used;
  key = decoded.key;
  return true;
}

// Moves the unread bytes to the front first, to make room: start 3, end 5 becomes 0 and 2. Read
// errors other than EINTR count as the end of input.
bool read_more(Keyboard& keyboard) {
  if (keyboard.start > 0) {
    std::memmove(keyboard.buffer, keyboard.buffer + keyboard.start,
                 static_cast<std::size_t>(keyboard.end - keyboard.start));
    keyboard.end -= keyboard.start;
    keyboard.start = 0;
  }
  for (;;) {
    ssize_t count = read(keyboard.fd, keyboard.buffer + keyboard.end,
                         static_cast<std::size_t>(KEYBOARD_BUFFER_SIZE - keyboard.end));
    if (count > 0) {
      keyboard.end += static_cast<int>(count);
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    keyboard.ended = true;
    return false;
  }
}

}  // namespace

void keyboard_init(Keyboard& keyboard, int fd, bool terminal) {
  keyboard.fd = fd;
  keyboard.terminal = terminal;
  keyboard.start = 0;
  keyboard.end = 0;
  keyboard.after_cr = false;
  keyboard.flush_partial = false;
  keyboard.ended = false;
}

bool keyboard_take_key(Keyboard& keyboard, Key& key) {
  return keyboard.terminal ? take_terminal_key(keyboard, key) : take_stream_key(keyboard, key);
}

KeyboardEvent keyboard_wait(Keyboard& keyboard, int signal_fd) {
  // Leftover bytes are still handed out after the end, now decoded without hope of more.
  if (keyboard.ended) {
    if (keyboard.start < keyboard.end) return KeyboardEvent::INPUT;
    return KeyboardEvent::END_OF_INPUT;
  }
  bool partial = keyboard.start < keyboard.end;
  pollfd watched[2] = {{keyboard.fd, POLLIN, 0}, {signal_fd, POLLIN, 0}};
  for (;;) {
    // With nothing pending the wait has no limit. A pending 1B gets 40 ms, after which
    // flush_partial makes the next take settle for what is there.
    int ready = poll(watched, signal_fd >= 0 ? 2 : 1, partial ? ESCAPE_TIMEOUT_MS : -1);
    if (ready < 0 && errno == EINTR) {
      if (signal_fd >= 0) return KeyboardEvent::SIGNAL;
      continue;
    }
    if (ready == 0) {
      keyboard.flush_partial = true;
      return KeyboardEvent::INPUT;
    }
    // Signals go before keys. The descriptor is not read here, so it stays readable until the
    // caller empties it.
    if (ready > 0 && signal_fd >= 0 && (watched[1].revents & POLLIN)) return KeyboardEvent::SIGNAL;
    // With no room left, read would be asked for 0 bytes and its 0 taken for the end of input.
    if (keyboard.end >= KEYBOARD_BUFFER_SIZE && keyboard.start == 0) {
      keyboard.flush_partial = true;  // cannot happen with real sequences; never stall
      return KeyboardEvent::INPUT;
    }
    if (read_more(keyboard)) return KeyboardEvent::INPUT;
    return keyboard.start < keyboard.end ? KeyboardEvent::INPUT : KeyboardEvent::END_OF_INPUT;
  }
}

// Drops both what the terminal has queued and what was already read; `ended` stays set.
void keyboard_discard(Keyboard& keyboard) {
  if (keyboard.terminal) tcflush(keyboard.fd, TCIFLUSH);
  keyboard.start = 0;
  keyboard.end = 0;
  keyboard.flush_partial = false;
}

}  // namespace dorva
