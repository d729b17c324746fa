#include "commands/copy_sound.h"

#include "platform/terminal/console_wake.h"

namespace dorva {
namespace {

// Longer than the device's period (35 ms): a wait ends when room comes.
constexpr int WRITE_WAIT_MS = 50;
// A stop lets this much of what is queued play out, then drops the rest.
constexpr int STOP_DRAIN_MS = 150;

// Hands `count` samples to the device; false when the stream broke.
bool write_all(CopySound& sound, const std::int16_t* samples, std::size_t count) {
  return sound_write_all(*sound.device, samples, count, WRITE_WAIT_MS, sound.report);
}

void play(void* context) {
  CopySound& sound = *static_cast<CopySound*>(context);
  leave_signals_to_other_threads();
  SoundPlayer& player = sound.player;
  player_start(player, sound.source, sound_chunk(*sound.device));
  bool stopping = false;
  bool broken = false;
  for (;;) {
    if (sound.stop.load() && !stopping) {
      // The short queue plays out: what is queued is never cut.
      (void)player_stop(player, 0);
      stopping = true;
    }
    PlayerSamples next = player_next(player);
    if (next.count == 0) break;
    if (!write_all(sound, next.samples, next.count)) {
      broken = true;
      break;
    }
    player_taken(player, next.count);
    SampleSource& source = sound.source;
    PlayProgress progress = source.progress(source.context);
    sound.groups_done.store(progress.groups_done);
    // The screen shows the time about twice a second.
    std::uint64_t step = source.sample_rate / 2;
    bool new_step = step > 0 && progress.samples_done / step != sound.samples_done.load() / step;
    sound.samples_done.store(progress.samples_done);
    if (new_step) wake_console();
  }
  if (broken) {
    sound_drop(*sound.device);
  } else {
    sound_drain(*sound.device, stopping ? STOP_DRAIN_MS : -1);
  }
  sound.ended.store(true);
  wake_console();
}

}  // namespace

bool copy_sound_start(CopySound& sound, const SampleSource& source) {
  sound.source = source;
  sound.stop.store(false);
  sound.ended.store(false);
  sound.groups_done.store(0);
  sound.samples_done.store(0);
  // The short queue: the groups counted as sent are heard soon after.
  sound.device = sound_open(source.sample_rate, SoundQueue::SHORT, sound.report);
  if (sound.device == nullptr) {
    sound.ended.store(true);
    return false;
  }
  if (!host_thread_start(sound.thread, play, &sound)) {
    // No thread for the sound: the copy is typed without it.
    sound_close(*sound.device);
    sound.device = nullptr;
    sound.report = SoundReport{SoundFault::NO_DEVICE, "the system gave no thread to play on"};
    sound.ended.store(true);
    return false;
  }
  return true;
}

void copy_sound_stop(CopySound& sound) {
  if (sound.device == nullptr) return;
  sound.stop.store(true);
  host_thread_join(sound.thread);
  sound_close(*sound.device);
  sound.device = nullptr;
}

}  // namespace dorva
