#include "commands/play_status.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/text/language.h"

namespace dorva {
namespace {

// m:ss, or h:mm:ss from an hour on.
int format_duration(char* out, std::size_t capacity, std::uint64_t samples, unsigned rate) {
  // A rate of 0 counts as no time, which avoids a division by zero. Part seconds are dropped:
  // 3725.9 s shows as 1:02:05.
  std::uint64_t seconds = rate > 0 ? samples / rate : 0;
  auto hours = static_cast<unsigned long long>(seconds / 3600);
  auto minutes = static_cast<unsigned>(seconds / 60 % 60);
  auto rest = static_cast<unsigned>(seconds % 60);
  if (hours > 0) return std::snprintf(out, capacity, "%llu:%02u:%02u", hours, minutes, rest);
  return std::snprintf(out, capacity, "%u:%02u", minutes, rest);
}

// The line's texts, looked up once at the first line: gettext allocates at a
// text's first lookup, and the lines after it allocate nothing.
struct StatusTexts {
  const char* spaced_speed;
  const char* speed;
  const char* paused_keys;
  const char* keys;
  const char* line;
};

const StatusTexts& status_texts() {
  static const StatusTexts texts{tr("%ld wpm, spaced as %ld"), tr("%ld wpm"), tr("  paused: Space goes on, q stops"),
                                 tr("  Space pause, q stop"), tr("%s elapsed, %s left  groups %lu/%lu  %s%s")};
  return texts;
}

}  // namespace

std::size_t format_play_status(const PlayStatus& status, int columns, std::size_t& shown_width, char* out,
                               std::size_t capacity) {
  const PlayProgress& progress = status.progress;
  const StatusTexts& texts = status_texts();
  std::uint64_t done = std::min(progress.samples_done, progress.samples_total);
  char elapsed[24];
  char left[24];
  format_duration(elapsed, sizeof elapsed, done, status.sample_rate);
  format_duration(left, sizeof left, progress.samples_total - done, status.sample_rate);
  char speed[40];
  // The speeds are positive, so adding a half and truncating rounds to nearest.
  // NOLINTBEGIN(bugprone-incorrect-roundings)
  long wpm = static_cast<long>(status.words_per_minute + 0.5);
  long effective = static_cast<long>(status.effective_wpm + 0.5);
  // NOLINTEND(bugprone-incorrect-roundings)
  if (effective != wpm) {
    std::snprintf(speed, sizeof speed, texts.spaced_speed, wpm, effective);
  } else {
    std::snprintf(speed, sizeof speed, texts.speed, wpm);
  }

  const char* keys = !status.keys ? "" : status.paused ? texts.paused_keys : texts.keys;
  char text[400];
  int length =
      std::snprintf(text, sizeof text, texts.line, elapsed, left, static_cast<unsigned long>(progress.groups_done),
                    static_cast<unsigned long>(progress.groups_total), speed, keys);
  // The band's conditions come last: a narrow terminal loses them before the keys.
  if (status.band[0] != '\0' && length > 0 && static_cast<std::size_t>(length) < sizeof text) {
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "  %s", status.band);
  }
  std::size_t width = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), sizeof text - 1);
  if (columns > 1) width = std::min(width, static_cast<std::size_t>(columns - 1));
  std::size_t blanks = shown_width > width ? shown_width - width : 0;
  if (1 + width + blanks > capacity) return 0;
  std::size_t used = 0;
  out[used++] = '\r';
  std::copy(text, text + width, out + used);
  used += width;
  std::fill(out + used, out + used + blanks, ' ');
  used += blanks;
  shown_width = width;
  return used;
}

}  // namespace dorva
