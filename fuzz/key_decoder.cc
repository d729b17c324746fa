// The key decoder over any terminal bytes, read key by key as the keyboard
// reads them, both with more bytes possibly on the way and without.
#include "platform/keys/key_decoder.h"

#include <cstddef>
#include <cstdint>

#include "check.h"

using namespace dorva;

namespace {

bool same(DecodedKey a, DecodedKey b) {
  return a.need_more == b.need_more && a.used == b.used && a.key.kind == b.key.kind && a.key.byte == b.key.byte;
}

void check_key(Key key) {
  FUZZ_CHECK(key.kind <= KeyKind::REFUSED);
  if (key.kind != KeyKind::CHARACTER) FUZZ_CHECK(key.byte == 0);
}

// One decode at the start of bytes[0, count); returns the bytes it took.
int decode_one(const std::uint8_t* bytes, int count, bool more_may_follow) {
  DecodedKey decoded = decode_terminal_key(bytes, count, more_may_follow);
  if (decoded.need_more) {
    FUZZ_CHECK(more_may_follow);
    FUZZ_CHECK(decoded.used == 0);
    return 0;
  }
  FUZZ_CHECK(decoded.used >= 1);
  FUZZ_CHECK(decoded.used <= count);
  check_key(decoded.key);
  // A key is known from its own bytes: the same bytes alone, with nothing to
  // wait for, give the same key, and a decided key stays decided without a wait.
  FUZZ_CHECK(same(decode_terminal_key(bytes, decoded.used, false), decoded));
  if (more_may_follow) FUZZ_CHECK(same(decode_terminal_key(bytes, count, false), decoded));
  std::uint8_t first = bytes[0];
  if (first >= 0x20 && first < 0x7F) {
    FUZZ_CHECK(decoded.used == 1 && decoded.key.kind == KeyKind::CHARACTER && decoded.key.byte == first);
  }
  return decoded.used;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const int count = static_cast<int>(size);
  // Without a wait: every key is decided and the bytes are used up key by key.
  for (int at = 0; at < count;) at += decode_one(data + at, count - at, false);
  // Bytes arriving one at a time: the keyboard asks for more until a key is
  // decided; the keys and their bytes add up to the input exactly.
  for (int at = 0, seen = 1; at < count;) {
    int used = decode_one(data + at, seen, true);
    if (used == 0 && at + seen < count) {
      ++seen;
    } else if (used == 0) {
      used = decode_one(data + at, seen, false);  // the wait ran out
    }
    if (used > 0) {
      at += used;
      seen = 1;
    }
  }
  // Redirected input: every byte is one key, or a UTF-8 character is.
  for (int at = 0; at < count; ++at) {
    Key key = key_of_stream_byte(data[at]);
    check_key(key);
    if (data[at] == 0x0A || data[at] == 0x0D) FUZZ_CHECK(key.kind == KeyKind::ENTER);
    if (data[at] >= 0x20) FUZZ_CHECK(key.kind == KeyKind::CHARACTER && key.byte == data[at]);
  }
  for (int at = 0; at < count;) {
    DecodedKey decoded = decode_stream_key(data + at, count - at, false);
    FUZZ_CHECK(!decoded.need_more);
    FUZZ_CHECK(decoded.used >= 1 && decoded.used <= 4 && decoded.used <= count - at);
    check_key(decoded.key);
    // A byte taken alone keeps its meaning; a character of several bytes is
    // the key the terminal gives it.
    if (decoded.used == 1) {
      FUZZ_CHECK(same(decoded, {false, key_of_stream_byte(data[at]), 1}));
    } else {
      FUZZ_CHECK(same(decoded, decode_terminal_key(data + at, decoded.used, false)));
    }
    // Where a whole character fits in what is left, more bytes on the way
    // change nothing.
    if (count - at >= 4) FUZZ_CHECK(same(decode_stream_key(data + at, count - at, true), decoded));
    at += decoded.used;
  }
  return 0;
}
