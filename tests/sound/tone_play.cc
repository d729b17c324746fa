// A tone played through play_live, for the device tests: bursts of a
// triangle wave (no sine: the samples are exact integers) with gaps between
// them, one "group" a second, plain enough to check sample for sample.
//   dorva_tone_play SECONDS [SAMPLES_FILE]
// SAMPLES_FILE gets the samples as little-endian 16-bit values, as they
// should reach the device. The exit status follows dorva play's table: 0
// played or stopped by a key, 128 + n for a signal, 3 without sound.
#include <cstdio>
#include <cstdlib>

#include "commands/play_live.h"

namespace {

constexpr unsigned RATE = 48000;
constexpr unsigned LEAD_IN = RATE / 5;
constexpr unsigned BURST = RATE / 10;  // tone, then as long a gap
constexpr unsigned PERIOD = 80;        // 600 Hz
constexpr unsigned FADE = RATE / 200;

struct Tone {
  std::uint64_t next, total;
  bool fading;
  unsigned fade_left;
};

std::int16_t sample_at(std::uint64_t index) {
  if (index < LEAD_IN) return 0;
  std::uint64_t t = index - LEAD_IN;
  if ((t / BURST) % 2 == 1) return 0;
  auto phase = static_cast<int>(t % PERIOD);
  int wave = phase < 40 ? phase * 400 - 8000 : 8000 - (phase - 40) * 400;
  return static_cast<std::int16_t>(wave);
}

std::size_t fill(void* context, std::int16_t* out, std::size_t capacity) {
  auto& tone = *static_cast<Tone*>(context);
  std::size_t count = 0;
  while (count < capacity && tone.next < tone.total) {
    if (tone.fading) {
      if (tone.fade_left == 0) break;
      out[count++] = static_cast<std::int16_t>(sample_at(tone.next++) * static_cast<int>(--tone.fade_left) /
                                               static_cast<int>(FADE));
    } else {
      out[count++] = sample_at(tone.next++);
    }
  }
  return count;
}

void fade_out(void* context) {
  auto& tone = *static_cast<Tone*>(context);
  tone.fading = true;
  tone.fade_left = FADE;
}

PlayProgress progress(const void* context) {
  const auto& tone = *static_cast<const Tone*>(context);
  return PlayProgress{tone.next, tone.total, static_cast<std::uint32_t>(tone.next / RATE),
                      static_cast<std::uint32_t>((tone.total + RATE - 1) / RATE)};
}

bool write_expected(const char* name, std::uint64_t total) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) return false;
  for (std::uint64_t i = 0; i < total; ++i) {
    auto value = static_cast<std::uint16_t>(sample_at(i));
    std::fputc(value & 0xFF, file);
    std::fputc(value >> 8, file);
  }
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: dorva_tone_play SECONDS [SAMPLES_FILE]\n", stderr);
    return 2;
  }
  Tone tone{0, static_cast<std::uint64_t>(std::atof(argv[1]) * RATE), false, 0};
  if (argc > 2 && !write_expected(argv[2], tone.total)) return 1;
  SampleSource source{fill, fade_out, progress, &tone, RATE, 20.0, 20.0};
  LivePlayResult result = play_live(source);
  switch (result.end) {
    case LivePlayEnd::finished:
    case LivePlayEnd::stopped_by_key: return 0;
    case LivePlayEnd::interrupted: return 128 + result.signal_number;
    case LivePlayEnd::no_sound:
    case LivePlayEnd::write_failed: std::fprintf(stderr, "%s\n", result.message); return 3;
  }
  return 1;
}
