#include "commands/play_live.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "commands/play_status.h"
#include "morse/sound_player.h"
#include "platform/process/process.h"
#include "platform/process/stop_signals.h"
#include "platform/sound/play_console.h"
#include "platform/sound/sound_output.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr int STATUS_PER_SECOND = 4;
constexpr int PAUSED_WAIT_MS = 1000 / STATUS_PER_SECOND;
// The player waits for room in the device's queue and for the keys in one
// wait, which room ends, a period (250 ms) after the last write; only a
// device that lags lets it last this long before the player tries a write
// again.
constexpr int ROOM_WAIT_MS = 500;
// A fade is written with waits of its own, each longer than the short
// queue's period (35 ms), so that a wait ends when room comes; after a cut
// of the queue there is room at once.
constexpr int WRITE_WAIT_MS = 50;
// A fade's few samples get this many waits (100 ms): a device that takes
// none in that time lags behind, has a full queue that nothing plays yet,
// and the stop goes on without them.
constexpr int WRITE_TRIES = 2;
// A stop waits this long at most for the device's queue to play out (the
// fade alone after a cut, 200 ms with waveOut): past it the device lags,
// nothing is heard yet, and dropping the rest is silent.
constexpr int STOP_DRAIN_MS = 250;

// The run's state, in static storage: nothing is allocated while playing.
struct LivePlay {
  const char* command;  // names the no-sound line
  SoundDevice* device;
  PlayConsole console;
  bool full;                   // the last write found no room for all it was given
  bool paused;                 // Space pressed: nothing is written
  bool padded;                 // the fade of a pause is followed by silence
  PlayProgress paused_at;      // paused: what had been heard when the pause came
  std::uint64_t since_status;  // samples written since the status line was shown
  std::size_t shown_width;     // the status line's text on the terminal
  bool status_on_screen;       // a status line is shown and no line end after it
  char line[512];
  SoundReport report;
};

LivePlay live;
// The player, with its buffers, apart: a run starts it afresh rather than
// build a copy of it to assign.
SoundPlayer player;

// What the device takes within `wait_ms`; false when the stream broke.
bool write_some(const std::int16_t* samples, std::size_t count, int wait_ms, std::size_t& written) {
  written = sound_write(*live.device, samples, count, wait_ms, live.report);
  live.since_status += written;
  live.full = written < count;
  return live.report.fault == SoundFault::NONE;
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

// The samples made and not yet heard, held or in the device's queue, are
// not counted as sent yet.
PlayProgress heard_progress() {
  SampleSource& source = *player.source;
  PlayProgress progress = source.progress(source.context);
  std::uint64_t ahead = player.held_end - player.held_begin + sound_queued(*live.device);
  progress.samples_done -= std::min(progress.samples_done, ahead);
  return progress;
}

void show_status() {
  if (!live.console.keys) return;
  SampleSource& source = *player.source;
  // Paused, the clock stands where the pause came: the queue the cut left
  // (the fade and its silence) is no sound of the text.
  PlayProgress progress = live.paused ? live.paused_at : heard_progress();
  PlayStatus status{progress, source.sample_rate, source.words_per_minute, source.effective_wpm, live.paused,
                    true,     source.band};
  std::size_t length = format_play_status(status, live.console.columns, live.shown_width, live.line, sizeof live.line);
  live.since_status = 0;
  if (length == 0) return;
  // A terminal that cannot be written loses its status line, not the sound.
  if (!play_console_show(live.line, length)) live.console.keys = false;
  live.status_on_screen = true;
}

// The status line's last state stays on the screen; the shell goes on below it.
void end_status_line() {
  if (!live.status_on_screen) return;
  show_status();
  if (live.console.keys) play_console_show("\n", 1);
  live.status_on_screen = false;
  live.shown_width = 0;
}

// The sound goes quiet over one edge; it goes on later from the start of
// the sign the fade cut.
// Silence after a fade written alone: a sound server's stream plays
// nothing until it holds most of its queue, so the fade is followed by
// this much, which a going on cuts again.
constexpr unsigned PADDING_PER_SECOND = 2;  // 500 ms
const std::int16_t SILENCE[4096] = {};

bool pad_with_silence() {
  std::size_t left = player.source->sample_rate / PADDING_PER_SECOND;
  while (left > 0) {
    std::size_t count = std::min(left, sizeof SILENCE / sizeof SILENCE[0]);
    std::size_t written = 0;
    if (!write_some(SILENCE, count, WRITE_WAIT_MS, written)) return false;
    if (written == 0) break;
    left -= written;
  }
  return true;
}

bool fade_to_silence() {
  PlayerFall fall = player_pause(player, sound_queued(*live.device));
  if (fall.cut) sound_cut(*live.device);
  if (!write_samples(fall.samples, fall.count)) return false;
  live.padded = fall.cut;
  return !fall.cut || pad_with_silence();
}

// The sound goes on after a pause: the silence after a fade is cut first.
void go_on() {
  if (live.padded) sound_cut(*live.device);
  live.padded = false;
  player_go_on(player);
}

// The end of playing after a key or a signal: the sound fades out (unless
// it is silent already), and the device plays what it has.
bool finish_with_fade() {
  if (player_stop(player, sound_queued(*live.device))) sound_cut(*live.device);
  bool written = true;
  for (PlayerSamples fade = player_next(player); written && fade.count > 0; fade = player_next(player)) {
    written = write_samples(fade.samples, fade.count);
    // What a lagging device did not take is not waited for.
    player_taken(player, fade.count);
  }
  if (written) sound_drain(*live.device, STOP_DRAIN_MS);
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
  std::snprintf(result.message, sizeof result.message, tr("dorva %s: %s (%.85s); %s"), live.command, what,
                report.detail, advice);
}

// The way out of a stop by key or from outside: the terminal first, so the
// shell has it back at once, then the sound fades and plays out.
LivePlayResult stop_playing(LivePlayEnd end) {
  end_status_line();
  play_console_restore();
  LivePlayResult result = result_of(end);
  if (end == LivePlayEnd::interrupted) result.signal_number = play_console_signal();
  if (!finish_with_fade()) describe_fault(result, live.report, SoundStage::PLAYING);
  sound_close(*live.device);
  return result;
}

// Ctrl+Z: the sound fades and plays out, so that the stopped job is silent;
// after `fg` it goes on where it stopped, paused if it was.
bool stop_job() {
  if (!fade_to_silence()) return false;
  sound_drain(*live.device, STOP_DRAIN_MS);
  end_status_line();
  play_console_stop();
  if (!live.paused) go_on();
  show_status();
  return true;
}

enum class Step : std::uint8_t { PLAYING, ENDED, FAILED };

// The player's next samples to the device as far as it takes them now.
Step play_chunk() {
  PlayerSamples next = player_next(player);
  if (next.count == 0) return Step::ENDED;
  std::size_t written = 0;
  if (!write_some(next.samples, next.count, 0, written)) return Step::FAILED;
  player_taken(player, written);
  return Step::PLAYING;
}

LivePlayResult play_loop() {
  show_status();
  for (;;) {
    // Playing, the device is written as long as it takes samples, and
    // waited for when it takes no more, together with the keys.
    bool wait_for_room = live.full && !live.paused;
    int wait_ms = live.paused ? PAUSED_WAIT_MS : wait_for_room ? ROOM_WAIT_MS : 0;
    PlayEvent event = play_console_wait(wait_ms, wait_for_room ? live.device : nullptr);
    bool ok = true;
    switch (event) {
      case PlayEvent::QUIT: return stop_playing(LivePlayEnd::stopped_by_key);
      case PlayEvent::BREAK:
      case PlayEvent::END: return stop_playing(LivePlayEnd::interrupted);
      case PlayEvent::STOP: ok = stop_job(); break;
      case PlayEvent::CONTINUED:
        // The queue was cut off by a stop nobody could handle; the sound
        // rises again from silence.
        player_cut_off(player);
        show_status();
        break;
      case PlayEvent::PAUSE:
        live.paused = !live.paused;
        if (live.paused) {
          live.paused_at = heard_progress();
          ok = fade_to_silence();
        } else {
          go_on();
        }
        show_status();
        break;
      case PlayEvent::NONE: break;
    }
    // After a stop, a pause or a continuation the queue may have run dry
    // or been cut off: the next write finds out before any wait for room.
    if (event != PlayEvent::NONE) live.full = false;
    if (ok && live.paused) {
      show_status();
      continue;
    }
    Step step = ok ? play_chunk() : Step::FAILED;
    if (step == Step::FAILED) {
      LivePlayResult result = result_of(LivePlayEnd::no_sound);
      describe_fault(result, live.report, SoundStage::PLAYING);
      end_status_line();
      play_console_restore();
      sound_close(*live.device);
      return result;
    }
    if (step == Step::ENDED) {
      sound_drain(*live.device, -1);
      end_status_line();
      play_console_restore();
      sound_close(*live.device);
      return result_of(LivePlayEnd::finished);
    }
    if (live.since_status * STATUS_PER_SECOND >= player.source->sample_rate) show_status();
  }
}

}  // namespace

LivePlayResult play_live(SampleSource& source, const char* command) {
  // A break that came while the text was checked ends the run before a sound.
  if (int signal_number = stop_signal()) {
    LivePlayResult result = result_of(LivePlayEnd::interrupted);
    result.signal_number = signal_number;
    return result;
  }
  process_start();
  live = LivePlay{};
  live.command = command;
  live.device = sound_open(source.sample_rate, SoundQueue::LONG, live.report);
  if (live.device == nullptr) {
    LivePlayResult result = result_of(LivePlayEnd::no_sound);
    describe_fault(result, live.report, SoundStage::OPENING);
    return result;
  }
  player_start(player, source, sound_chunk(*live.device));
  live.console = play_console_start();
  return play_loop();
}

}  // namespace dorva
