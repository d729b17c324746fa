// Any bytes as a text to send: the check never fails but with a named
// answer, and the sound of a checked text is exactly the samples and groups
// the check counted, in whatever buffers it is asked for. The first two bytes
// choose the speeds and the buffer size.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "check.h"
#include "memory_bytes.h"
#include "morse/morse_stream.h"
#include "morse/text_check.h"

using namespace dorva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A short text keeps each run quick: the sound of 500 bytes is seconds long.
  if (size < 2 || size > 500) return 0;
  unsigned wpm = 5 + data[0] % 56;
  unsigned effective = 5 + data[1] % (wpm - 4);
  std::size_t buffer = 1 + static_cast<std::size_t>(data[1]) * 7;
  MorseSound sound{4000, wpm, effective, 300 + data[0] % 1201u, data[1] % 61u};
  MemoryBytes bytes{std::string(reinterpret_cast<const char*>(data) + 2, size - 2), 1 + data[0] % 64u};
  TextCheck check = check_text(bytes.input(), morse_timing(4000, wpm, effective), EncodingChoice::automatic);
  if (check.result != TextCheckResult::ok) {
    FUZZ_CHECK(check.result != TextCheckResult::read_failed);
    FUZZ_CHECK(check.result != TextCheckResult::no_code || check.no_code.line >= 1);
    return 0;
  }
  FUZZ_CHECK(check.signs >= check.groups);
  bytes.position = 0;
  static auto stream = std::make_unique<MorseStream>();
  morse_stream_start(*stream, bytes.input(), check.encoding, sound, check.samples, check.groups);
  static std::int16_t out[2048];
  std::uint64_t made = 0;
  while (std::size_t got = morse_stream_fill(*stream, out, buffer)) {
    FUZZ_CHECK(got <= buffer);
    made += got;
    FUZZ_CHECK(made <= check.samples);
  }
  FUZZ_CHECK(made == check.samples);
  FUZZ_CHECK(stream->progress.samples_done == made);
  FUZZ_CHECK(stream->progress.groups_done == check.groups);
  return 0;
}
