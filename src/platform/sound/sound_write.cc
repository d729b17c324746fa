/*
 * Feeds samples to a device queue piece by piece, either until all are taken or with a single wait
 * for room.
 */
#include "platform/sound/sound_write.h"

namespace dorva {

bool sound_write_all(SoundDevice& device, const std::int16_t* samples, std::size_t count, int wait_ms,
                     SoundReport& report) {
  while (count > 0) {
    std::size_t written = sound_write(device, samples, count, wait_ms, report);
    if (written == 0 && report.fault != SoundFault::NONE) return false;
    samples += written;
    count -= written;
  }
  return true;
}

std::size_t sound_write_waiting_once(SoundDevice& device, const std::int16_t* samples, std::size_t count, int wait_ms,
                                     SoundReport& report, SoundTake take, SoundWaitForRoom wait_for_room) {
  std::size_t done = 0;
  bool waited = false;
  while (done < count) {
    long taken = take(device, samples + done, count - done, report);
    // Even after earlier pieces went in, 0 is returned, since sound_write_all looks for a fault
    // only then.
    if (taken < 0) return 0;
    if (taken > 0) {
      done += static_cast<std::size_t>(taken);
      continue;
    }
    // One wait per call: 500 of 960 taken, a wait, 300 more, then full again returns 800.
    if (waited || wait_ms == 0) break;
    waited = true;
    int room = wait_for_room(device, wait_ms, report);
    if (room < 0) return 0;
    if (room == 0) break;
  }
  return done;
}

}  // namespace dorva
