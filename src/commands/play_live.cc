#include "commands/play_live.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "commands/play_status.h"
#include "platform/process/process.h"
#include "platform/process/stop_signals.h"
#include "platform/sound/sound_output.h"
#include "platform/terminal/play_console.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr std::size_t BUFFER_SAMPLES = 4096;  // at least the device's chunk
constexpr int STATUS_PER_SECOND = 4;
constexpr int PAUSED_WAIT_MS = 1000 / STATUS_PER_SECOND;
// A pause and a stop after one fade the sound over this long: no click.
constexpr unsigned EDGE_PER_SECOND = 200;  // 5 ms
// After fade_out the source ends within a few milliseconds; this bounds the
// wait for it whatever the source does.
constexpr unsigned FADE_LIMIT_PER_SECOND = 10;  // 100 ms
// The player waits for room in the device's queue and for the keys in one
// wait, which room ends; only a device that lags lets it last this long
// before the player tries a write again.
constexpr int ROOM_WAIT_MS = 100;
// A stop's fade is written with waits of its own, each longer than the
// device's period (35 ms), so that a wait ends when room comes.
constexpr int WRITE_WAIT_MS = 50;
// A fade's few samples get this many waits (100 ms): a device that takes
// none in that time lags behind, has a full queue that nothing plays yet,
// and the stop goes on without them.
constexpr int WRITE_TRIES = 2;
// A stop waits this long at most for the device's queue to play out (about
// 110 ms with ALSA, 200 ms with waveOut): past it the device lags, nothing
// is heard yet, and dropping the rest is silent.
constexpr int STOP_DRAIN_MS = 250;

// The run's state, in static storage: nothing is allocated while playing.
struct Player {
  SampleSource* source;
  SoundDevice* device;
  PlayConsole console;
  std::size_t chunk;  // samples per write
  std::int16_t buffer[BUFFER_SAMPLES];
  std::size_t held_begin, held_end;  // made by the source, not yet written
  bool full;                         // the last write found no room for all it was given
  bool silent;                       // a pause or stop faded the sound out
  bool owes_going_back;              // faded out in a sign: it starts again when the sound goes on
  std::uint64_t heard;               // the source's samples played before the fade's end
  bool paused;                       // Space pressed: nothing is written
  std::uint64_t since_status;        // samples written since the status line was shown
  std::size_t shown_width;           // the status line's text on the terminal
  bool status_on_screen;             // a status line is shown and no line end after it
  char line[512];
  SoundReport report;
};

Player player;

// A smooth rise from 0 to 1 (3t^2 - 2t^3) in 1/65536, in integer
// arithmetic: the same on every system.
std::int64_t rise(std::size_t index, std::size_t length) {
  std::int64_t t = static_cast<std::int64_t>((2 * index + 1) * 32768 / length);
  return (3 * t * t - 2 * t * t * t / 65536) / 65536;
}

enum class Edge { RISING, FALLING };

void shape_edge(std::int16_t* samples, std::size_t length, Edge edge) {
  for (std::size_t i = 0; i < length; ++i) {
    std::int64_t gain = rise(edge == Edge::RISING ? i : length - 1 - i, length);
    samples[i] = static_cast<std::int16_t>(samples[i] * gain / 65536);
  }
}

std::size_t edge_length() { return std::max<std::size_t>(1, player.source->sample_rate / EDGE_PER_SECOND); }

bool held() { return player.held_begin < player.held_end; }

// Takes the next samples from the source when none are held; false at the end.
bool fill_held() {
  if (held()) return true;
  std::size_t count = player.source->fill(player.source->context, player.buffer, player.chunk);
  player.held_begin = 0;
  player.held_end = count;
  return count > 0;
}

// What the device takes within `wait_ms`; false when the stream broke.
bool write_some(const std::int16_t* samples, std::size_t count, int wait_ms, std::size_t& written) {
  written = sound_write(*player.device, samples, count, wait_ms, player.report);
  player.since_status += written;
  player.full = written < count;
  return player.report.fault == SoundFault::NONE;
}

// The few samples of an edge or a fade, all of them unless the device lags.
bool write_samples(const std::int16_t* samples, std::size_t count) {
  for (int tries = 0; count > 0 && tries < WRITE_TRIES; ++tries) {
    std::size_t written = 0;
    if (!write_some(samples, count, WRITE_WAIT_MS, written)) return false;
    samples += written;
    count -= written;
  }
  return true;
}

void show_status() {
  if (!player.console.keys) return;
  SampleSource& source = *player.source;
  PlayStatus status{source.progress(source.context),
                    source.sample_rate,
                    source.words_per_minute,
                    source.effective_wpm,
                    player.paused,
                    true};
  std::size_t length =
      format_play_status(status, player.console.columns, player.shown_width, player.line, sizeof player.line);
  player.since_status = 0;
  if (length == 0) return;
  // A terminal that cannot be written loses its status line, not the sound.
  if (!play_console_show(player.line, length)) player.console.keys = false;
  player.status_on_screen = true;
}

// The status line's last state stays on the screen; the shell goes on below it.
void end_status_line() {
  if (!player.status_on_screen) return;
  show_status();
  if (player.console.keys) play_console_show("\n", 1);
  player.status_on_screen = false;
  player.shown_width = 0;
}

// The sound goes quiet over one edge, from the samples held; those after the
// edge wait for the sound to go on, which rises again from them.
bool fade_to_silence() {
  if (player.silent) return true;
  player.silent = true;
  if (!fill_held()) return true;
  std::size_t length = std::min(edge_length(), player.held_end - player.held_begin);
  std::int16_t* edge = player.buffer + player.held_begin;
  shape_edge(edge, length, Edge::FALLING);
  player.held_begin += length;
  SampleSource& source = *player.source;
  player.heard = source.progress(source.context).samples_done - (player.held_end - player.held_begin);
  player.owes_going_back = source.go_back != nullptr;
  if (!write_samples(edge, length)) return false;
  sound_pause(*player.device);
  return true;
}

// The sound goes on from the start of the sign the fade cut, not from the
// middle of it: the samples held past the fade are dropped, and the source
// makes them again from there.
void go_back_to_heard() {
  if (!player.owes_going_back) return;
  player.owes_going_back = false;
  SampleSource& source = *player.source;
  source.go_back(source.context, player.heard);
  player.held_begin = player.held_end;
}

// The end of playing after a key or a signal: the sound fades out (unless
// it is silent already), and the device plays what it has. Samples still
// held, which the device did not take yet, fade out themselves; else the
// source fades out and ends.
bool finish_with_fade() {
  bool written = true;
  if (!player.silent && held()) {
    written = fade_to_silence();
  } else if (!player.silent) {
    SampleSource& source = *player.source;
    source.fade_out(source.context);
    std::size_t limit = source.sample_rate / FADE_LIMIT_PER_SECOND;
    std::size_t count = 0;
    while (written && limit > 0 && (count = source.fill(source.context, player.buffer, player.chunk)) > 0) {
      count = std::min(count, limit);
      limit -= count;
      if (limit == 0) {
        std::size_t edge = std::min(count, edge_length());
        shape_edge(player.buffer + count - edge, edge, Edge::FALLING);
      }
      written = write_samples(player.buffer, count);
    }
  }
  if (written) sound_drain(*player.device, STOP_DRAIN_MS);
  return written;
}

LivePlayResult result_of(LivePlayEnd end) {
  LivePlayResult result{};
  result.end = end;
  return result;
}

// The whole line for standard error: what is missing, in the host's words
// too, and the way round it.
enum class SoundStage { OPENING, PLAYING };

void describe_fault(LivePlayResult& result, const SoundReport& report, SoundStage stage) {
  const char* what = tr("no sound device");
  const char* advice = tr("'dorva play --wav OUT' writes a WAV file instead");
  if (stage == SoundStage::PLAYING) {
    what = tr("the sound device failed while playing");
  } else if (report.fault == SoundFault::NO_LIBRARY) {
    what = tr("the sound library is not installed");
    advice = tr("install libasound2, or use 'dorva play --wav OUT'");
  } else if (report.fault == SoundFault::BUSY) {
    what = tr("the sound device is busy");
    advice = tr("close the program using it, or use 'dorva play --wav OUT'");
  }
  std::snprintf(result.message, sizeof result.message, tr("dorva play: %s (%.85s); %s"), what, report.detail, advice);
}

// The way out of a stop by key or from outside: the terminal first, so the
// shell has it back at once, then the sound fades and plays out.
LivePlayResult stop_playing(LivePlayEnd end) {
  end_status_line();
  play_console_restore();
  LivePlayResult result = result_of(end);
  if (end == LivePlayEnd::interrupted) result.signal_number = play_console_signal();
  if (!finish_with_fade()) describe_fault(result, player.report, SoundStage::PLAYING);
  sound_close(*player.device);
  return result;
}

// Ctrl+Z: the sound fades and plays out, so that the stopped job is silent;
// after `fg` it goes on where it stopped, paused if it was.
bool stop_job() {
  if (!fade_to_silence()) return false;
  sound_drain(*player.device, STOP_DRAIN_MS);
  end_status_line();
  play_console_stop();
  if (!player.paused) go_back_to_heard();
  show_status();
  return true;
}

enum class Step : std::uint8_t { PLAYING, ENDED, FAILED };

// The held samples, or the next buffer, to the device as far as it takes
// them now; after a pause they rise from silence.
Step play_chunk() {
  if (!fill_held()) return Step::ENDED;
  std::int16_t* samples = player.buffer + player.held_begin;
  std::size_t count = player.held_end - player.held_begin;
  if (player.silent) {
    shape_edge(samples, std::min(count, edge_length()), Edge::RISING);
    player.silent = false;
  }
  std::size_t written = 0;
  if (!write_some(samples, count, 0, written)) return Step::FAILED;
  player.held_begin += written;
  return Step::PLAYING;
}

LivePlayResult play_loop() {
  show_status();
  for (;;) {
    // Playing, the device is written as long as it takes samples, and
    // waited for when it takes no more, together with the keys.
    bool wait_for_room = player.full && !player.paused;
    int wait_ms = player.paused ? PAUSED_WAIT_MS : wait_for_room ? ROOM_WAIT_MS : 0;
    PlayEvent event = play_console_wait(wait_ms, wait_for_room ? player.device : nullptr);
    bool ok = true;
    switch (event) {
      case PlayEvent::QUIT: return stop_playing(LivePlayEnd::stopped_by_key);
      case PlayEvent::BREAK:
      case PlayEvent::END: return stop_playing(LivePlayEnd::interrupted);
      case PlayEvent::STOP: ok = stop_job(); break;
      case PlayEvent::CONTINUED:
        // The queue was cut off by a stop nobody could handle; the sound
        // rises again from silence.
        player.silent = true;
        show_status();
        break;
      case PlayEvent::PAUSE:
        player.paused = !player.paused;
        if (player.paused) {
          ok = fade_to_silence();
        } else {
          go_back_to_heard();
        }
        show_status();
        break;
      case PlayEvent::NONE: break;
    }
    // After a stop, a pause or a continuation the queue may have run dry
    // or been cut off: the next write finds out before any wait for room.
    if (event != PlayEvent::NONE) player.full = false;
    if (ok && player.paused) {
      show_status();
      continue;
    }
    Step step = ok ? play_chunk() : Step::FAILED;
    if (step == Step::FAILED) {
      LivePlayResult result = result_of(LivePlayEnd::no_sound);
      describe_fault(result, player.report, SoundStage::PLAYING);
      end_status_line();
      play_console_restore();
      sound_close(*player.device);
      return result;
    }
    if (step == Step::ENDED) {
      sound_drain(*player.device, -1);
      end_status_line();
      play_console_restore();
      sound_close(*player.device);
      return result_of(LivePlayEnd::finished);
    }
    if (player.since_status * STATUS_PER_SECOND >= player.source->sample_rate) show_status();
  }
}

}  // namespace
}  // namespace dorva

LivePlayResult play_live(SampleSource& source) {
  using namespace dorva;
  // A break that came while the text was checked ends the run before a sound.
  if (int signal_number = stop_signal()) {
    LivePlayResult result = result_of(LivePlayEnd::interrupted);
    result.signal_number = signal_number;
    return result;
  }
  process_start();
  player = Player{};
  player.source = &source;
  player.device = sound_open(source.sample_rate, player.report);
  if (player.device == nullptr) {
    LivePlayResult result = result_of(LivePlayEnd::no_sound);
    describe_fault(result, player.report, SoundStage::OPENING);
    return result;
  }
  player.chunk = std::min(sound_chunk(*player.device), BUFFER_SAMPLES);
  player.console = play_console_start();
  return play_loop();
}
