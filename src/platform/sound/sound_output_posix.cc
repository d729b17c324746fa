// ALSA's `default` device, which desktops with PulseAudio or PipeWire route
// to themselves. libasound.so.2 is loaded with dlopen when a sound is opened:
// dorva builds without ALSA's headers and runs its dialogue and writes WAV
// files on a machine without the library. The few entry points used are
// declared here with the types of ALSA's stable ABI (the PCM handle is
// opaque; the enums are ints).

#include "platform/sound/sound_output_posix.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/sound/sound_output.h"
#include "platform/sound/sound_write.h"

namespace dorva {
namespace {

constexpr const char* LIBRARY = "libasound.so.2";
constexpr const char* DEVICE = "default";

// Values of ALSA's enums and flags.
constexpr int PCM_STREAM_PLAYBACK = 0;
constexpr int PCM_NONBLOCK = 1;
constexpr int PCM_FORMAT_S16_LE = 2;
constexpr int PCM_ACCESS_RW_INTERLEAVED = 3;

// The device's queue, as the player asks for it. The short one is three
// periods of 35 ms (ALSA's PulseAudio plugin takes no fewer than three):
// two are still queued when room for the third comes, and what is written
// is heard about 105 ms later. The long one is 750 ms in three periods of
// 250 ms, twice the period ALSA's own player takes by default. The player
// wakes and writes once a period, and the sound server's client library in
// the player's process wakes about twice as often, each wake costing far
// more CPU time than the few calls made in it, so the period sets what
// playing costs: the long queue wakes a seventh as often as the short one,
// and half as often as ALSA's player. A pause or a stop then cuts the queue
// (snd_pcm_drop throws it away at once) and writes its fade alone.
//
// With the long queue a second stream is opened beside the first and never
// written: the keeper. ALSA's PulseAudio plugin makes its server stream
// anew at each cut (the drop closes it, the prepare opens another), and a
// sink left for that moment with no stream of its own may run far ahead
// of the clock: a null sink, given nothing that asks for a short latency,
// renders seconds of silence at once, and the new stream's fade is heard
// only after them. Under load the moment between the two streams is long
// enough for it, and the fade of a pause came a second late, full loud.
// The keeper holds the sink to the queue's latency throughout; a device
// that cannot open it plays as well without.
constexpr unsigned SHORT_BUFFER_US = 105000;
constexpr unsigned SHORT_PERIOD_US = 35000;
constexpr unsigned LONG_BUFFER_US = 750000;
constexpr unsigned LONG_PERIOD_US = 250000;
constexpr std::size_t MAX_CHUNK = 16384;
constexpr int DRAIN_STEP_MS = 5;

struct Pcm;                    // snd_pcm_t
struct HwParams;               // snd_pcm_hw_params_t
struct SwParams;               // snd_pcm_sw_params_t
using Frames = unsigned long;  // snd_pcm_uframes_t
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

struct Alsa {
  void* library;
  int (*pcm_open)(Pcm** pcm, const char* name, int stream, int mode);
  int (*pcm_nonblock)(Pcm* pcm, int nonblock);
  int (*pcm_wait)(Pcm* pcm, int timeout_ms);
  int (*pcm_poll_descriptors)(Pcm* pcm, pollfd* descriptors, unsigned room);
  int (*pcm_poll_descriptors_revents)(Pcm* pcm, pollfd* descriptors, unsigned count, unsigned short* revents);
  std::size_t (*hw_params_sizeof)();
  int (*hw_params_any)(Pcm* pcm, HwParams* params);
  int (*hw_params_set_rate_resample)(Pcm* pcm, HwParams* params, unsigned on);
  int (*hw_params_set_access)(Pcm* pcm, HwParams* params, int access);
  int (*hw_params_set_format)(Pcm* pcm, HwParams* params, int format);
  int (*hw_params_set_channels)(Pcm* pcm, HwParams* params, unsigned channels);
  int (*hw_params_set_rate)(Pcm* pcm, HwParams* params, unsigned rate, int direction);
  int (*hw_params_set_buffer_time_near)(Pcm* pcm, HwParams* params, unsigned* us, int* direction);
  int (*hw_params_set_period_time_near)(Pcm* pcm, HwParams* params, unsigned* us, int* direction);
  int (*hw_params)(Pcm* pcm, HwParams* params);
  int (*hw_params_get_buffer_size)(const HwParams* params, Frames* frames);
  int (*hw_params_get_period_size)(const HwParams* params, Frames* frames, int* direction);
  std::size_t (*sw_params_sizeof)();
  int (*sw_params_current)(Pcm* pcm, SwParams* params);
  int (*sw_params_set_start_threshold)(Pcm* pcm, SwParams* params, Frames frames);
  int (*sw_params_set_avail_min)(Pcm* pcm, SwParams* params, Frames frames);
  int (*sw_params)(Pcm* pcm, SwParams* params);
  long (*pcm_writei)(Pcm* pcm, const void* buffer, unsigned long frames);
  int (*pcm_recover)(Pcm* pcm, int error, int silent);
  int (*pcm_prepare)(Pcm* pcm);
  int (*pcm_start)(Pcm* pcm);
  int (*pcm_delay)(Pcm* pcm, long* frames);
  int (*pcm_drain)(Pcm* pcm);
  int (*pcm_drop)(Pcm* pcm);
  int (*pcm_close)(Pcm* pcm);
  const char* (*strerror)(int error);
  int (*set_error_handler)(ErrorHandler handler);
};

// Room for the library's parameter records (608 and 136 bytes in ALSA
// 1.2), so that opening allocates nothing for them.
constexpr std::size_t PARAMS_ROOM = 2048;

}  // namespace

struct SoundDevice {
  Alsa alsa;
  Pcm* pcm;
  unsigned sample_rate;
  std::size_t chunk;
  Pcm* keeper;          // the long queue's second stream, never written; null without one
  bool start_at_write;  // cut: the next write starts the stream, however little it is
  alignas(std::max_align_t) unsigned char hw_params[PARAMS_ROOM];
  alignas(std::max_align_t) unsigned char sw_params[PARAMS_ROOM];
};

namespace {

SoundDevice device_storage;

// ALSA prints its own complaints on standard error, several lines for one
// missing device; the player reports the failure in one line instead.
void quiet(const char*, int, const char*, int, const char*, ...) {}

void fill_report(SoundReport& report, SoundFault fault, const char* format, const char* what, const char* why) {
  report.fault = fault;
  std::snprintf(report.detail, sizeof report.detail, format, what, why);
}

template <typename Function>
bool find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool load(Alsa& alsa, SoundReport& report) {
  alsa.library = dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (alsa.library == nullptr) {
    const char* why = dlerror();
    fill_report(report, SoundFault::NO_LIBRARY, "%s: %s", LIBRARY, why != nullptr ? why : "cannot be loaded");
    return false;
  }
  void* lib = alsa.library;
  bool found = find(lib, "snd_pcm_open", alsa.pcm_open) && find(lib, "snd_pcm_nonblock", alsa.pcm_nonblock) &&
               find(lib, "snd_pcm_wait", alsa.pcm_wait) &&
               find(lib, "snd_pcm_poll_descriptors", alsa.pcm_poll_descriptors) &&
               find(lib, "snd_pcm_poll_descriptors_revents", alsa.pcm_poll_descriptors_revents) &&
               find(lib, "snd_pcm_hw_params_sizeof", alsa.hw_params_sizeof) &&
               find(lib, "snd_pcm_hw_params_any", alsa.hw_params_any) &&
               find(lib, "snd_pcm_hw_params_set_rate_resample", alsa.hw_params_set_rate_resample) &&
               find(lib, "snd_pcm_hw_params_set_access", alsa.hw_params_set_access) &&
               find(lib, "snd_pcm_hw_params_set_format", alsa.hw_params_set_format) &&
               find(lib, "snd_pcm_hw_params_set_channels", alsa.hw_params_set_channels) &&
               find(lib, "snd_pcm_hw_params_set_rate", alsa.hw_params_set_rate) &&
               find(lib, "snd_pcm_hw_params_set_buffer_time_near", alsa.hw_params_set_buffer_time_near) &&
               find(lib, "snd_pcm_hw_params_set_period_time_near", alsa.hw_params_set_period_time_near) &&
               find(lib, "snd_pcm_hw_params", alsa.hw_params) &&
               find(lib, "snd_pcm_hw_params_get_buffer_size", alsa.hw_params_get_buffer_size) &&
               find(lib, "snd_pcm_hw_params_get_period_size", alsa.hw_params_get_period_size) &&
               find(lib, "snd_pcm_sw_params_sizeof", alsa.sw_params_sizeof) &&
               find(lib, "snd_pcm_sw_params_current", alsa.sw_params_current) &&
               find(lib, "snd_pcm_sw_params_set_start_threshold", alsa.sw_params_set_start_threshold) &&
               find(lib, "snd_pcm_sw_params_set_avail_min", alsa.sw_params_set_avail_min) &&
               find(lib, "snd_pcm_sw_params", alsa.sw_params) && find(lib, "snd_pcm_writei", alsa.pcm_writei) &&
               find(lib, "snd_pcm_recover", alsa.pcm_recover) && find(lib, "snd_pcm_prepare", alsa.pcm_prepare) &&
               find(lib, "snd_pcm_start", alsa.pcm_start) && find(lib, "snd_pcm_delay", alsa.pcm_delay) &&
               find(lib, "snd_pcm_drain", alsa.pcm_drain) && find(lib, "snd_pcm_drop", alsa.pcm_drop) &&
               find(lib, "snd_pcm_close", alsa.pcm_close) && find(lib, "snd_strerror", alsa.strerror) &&
               find(lib, "snd_lib_error_set_handler", alsa.set_error_handler) &&
               alsa.hw_params_sizeof() <= PARAMS_ROOM && alsa.sw_params_sizeof() <= PARAMS_ROOM;
  if (!found) {
    fill_report(report, SoundFault::NO_LIBRARY, "%s: %s", LIBRARY, "not the ALSA library this program needs");
    dlclose(alsa.library);
    return false;
  }
  alsa.set_error_handler(quiet);
  return true;
}

// The format of `pcm`, its queue, and the software side as the library's
// own simple set-up makes it: playing starts once the queue is full, and a
// wait ends when a whole period has room. A device that cannot have the
// period asked keeps the nearest it has; the player writes a period at a
// time, whatever it is. Negative: ALSA's error.
int configure(SoundDevice& device, Pcm* pcm, unsigned sample_rate, SoundQueue queue) {
  Alsa& alsa = device.alsa;
  auto* hw = reinterpret_cast<HwParams*>(device.hw_params);
  auto* sw = reinterpret_cast<SwParams*>(device.sw_params);
  unsigned buffer_us = queue == SoundQueue::LONG ? LONG_BUFFER_US : SHORT_BUFFER_US;
  unsigned period_us = queue == SoundQueue::LONG ? LONG_PERIOD_US : SHORT_PERIOD_US;
  int error = alsa.hw_params_any(pcm, hw);
  if (error >= 0) error = alsa.hw_params_set_rate_resample(pcm, hw, 1);
  if (error >= 0) error = alsa.hw_params_set_access(pcm, hw, PCM_ACCESS_RW_INTERLEAVED);
  if (error >= 0) error = alsa.hw_params_set_format(pcm, hw, PCM_FORMAT_S16_LE);
  if (error >= 0) error = alsa.hw_params_set_channels(pcm, hw, 1);
  if (error >= 0) error = alsa.hw_params_set_rate(pcm, hw, sample_rate, 0);
  if (error >= 0) error = alsa.hw_params_set_buffer_time_near(pcm, hw, &buffer_us, nullptr);
  if (error >= 0) (void)alsa.hw_params_set_period_time_near(pcm, hw, &period_us, nullptr);
  if (error >= 0) error = alsa.hw_params(pcm, hw);
  Frames buffer = 0;
  Frames period = 0;
  if (error >= 0) error = alsa.hw_params_get_buffer_size(hw, &buffer);
  if (error >= 0) error = alsa.hw_params_get_period_size(hw, &period, nullptr);
  if (error >= 0 && (period == 0 || buffer < period)) error = -EINVAL;
  if (error >= 0) error = alsa.sw_params_current(pcm, sw);
  if (error >= 0) error = alsa.sw_params_set_start_threshold(pcm, sw, buffer / period * period);
  if (error >= 0) error = alsa.sw_params_set_avail_min(pcm, sw, period);
  if (error >= 0) error = alsa.sw_params(pcm, sw);
  if (error >= 0) device.chunk = std::clamp<std::size_t>(period, 1, MAX_CHUNK);
  return error;
}

// The keeper: configured as the player's stream, which prepares it, so
// its server stream is open and waits for samples that never come.
void open_keeper(SoundDevice& device, unsigned sample_rate) {
  Alsa& alsa = device.alsa;
  std::size_t chunk = device.chunk;
  if (alsa.pcm_open(&device.keeper, DEVICE, PCM_STREAM_PLAYBACK, PCM_NONBLOCK) < 0) {
    device.keeper = nullptr;
  } else if (configure(device, device.keeper, sample_rate, SoundQueue::LONG) < 0) {
    alsa.pcm_close(device.keeper);
    device.keeper = nullptr;
  }
  device.chunk = chunk;
}

SoundFault fault_of_open_error(int error) {
  return error == -EBUSY || error == -EAGAIN ? SoundFault::BUSY : SoundFault::NO_DEVICE;
}

}  // namespace

SoundDevice* sound_open(unsigned sample_rate, SoundQueue queue, SoundReport& report) {
  report.fault = SoundFault::NONE;
  report.detail[0] = '\0';
  SoundDevice& device = device_storage;
  device = SoundDevice{};
  if (!load(device.alsa, report)) return nullptr;
  Alsa& alsa = device.alsa;
  // Opened without blocking, so that a device in use is reported at once
  // rather than waited for; the writes wait for room with snd_pcm_wait.
  device.sample_rate = sample_rate;
  int error = alsa.pcm_open(&device.pcm, DEVICE, PCM_STREAM_PLAYBACK, PCM_NONBLOCK);
  if (error >= 0) error = configure(device, device.pcm, sample_rate, queue);
  if (error < 0) {
    fill_report(report, fault_of_open_error(error), "ALSA device '%s': %s", DEVICE, alsa.strerror(error));
    if (device.pcm != nullptr) alsa.pcm_close(device.pcm);
    dlclose(alsa.library);
    return nullptr;
  }
  if (queue == SoundQueue::LONG) open_keeper(device, sample_rate);
  return &device;
}

std::size_t sound_chunk(const SoundDevice& device) { return device.chunk; }

int sound_poll_descriptors(SoundDevice& device, pollfd* descriptors, int room) {
  if (room <= 0) return 0;
  int count = device.alsa.pcm_poll_descriptors(device.pcm, descriptors, static_cast<unsigned>(room));
  return count > 0 ? count : 0;
}

// The library turns what poll saw on its descriptors (a pipe, for a sound
// server's plugin) into what they mean for the stream.
bool sound_poll_ready(SoundDevice& device, pollfd* descriptors, int count) {
  unsigned short events = 0;
  if (device.alsa.pcm_poll_descriptors_revents(device.pcm, descriptors, static_cast<unsigned>(count), &events) < 0) {
    return true;
  }
  return (events & (POLLOUT | POLLERR | POLLNVAL)) != 0;
}

namespace {

void report_broken(SoundDevice& device, int error, SoundReport& report) {
  report.fault = SoundFault::WRITE_FAILED;
  std::snprintf(report.detail, sizeof report.detail, "ALSA device '%s': %s", DEVICE, device.alsa.strerror(error));
}

// An underrun (-EPIPE) or a suspend (-ESTRPIPE) after a pause or a stop of
// the process: the stream is prepared again and the write retried.
bool recovered(SoundDevice& device, int error, SoundReport& report) {
  if (error == -EINTR || device.alsa.pcm_recover(device.pcm, error, 1) >= 0) return true;
  report_broken(device, error, report);
  return false;
}

long take_samples(SoundDevice& device, const std::int16_t* samples, std::size_t count, SoundReport& report) {
  for (;;) {
    long written = device.alsa.pcm_writei(device.pcm, samples, count);
    if (written > 0 && device.start_at_write) {
      // A fade written alone after a cut is far from a full queue: it is
      // started by hand, after its samples, since a sound server's stream
      // started empty waits again for most of its queue before it plays.
      device.start_at_write = false;
      device.alsa.pcm_start(device.pcm);
    }
    if (written > 0) return written;
    if (written == -EAGAIN) return 0;
    if (written != 0 && !recovered(device, static_cast<int>(written), report)) return -1;
  }
}

int wait_for_room(SoundDevice& device, int wait_ms, SoundReport& report) {
  int ready = device.alsa.pcm_wait(device.pcm, wait_ms);
  if (ready >= 0) return ready > 0 ? 1 : 0;
  return recovered(device, ready, report) ? 1 : -1;
}

}  // namespace

std::size_t sound_write(SoundDevice& device, const std::int16_t* samples, std::size_t count, int wait_ms,
                        SoundReport& report) {
  return sound_write_waiting_once(device, samples, count, wait_ms, report, take_samples, wait_for_room);
}

namespace {

void sleep_ms(long milliseconds) {
  timespec step{milliseconds / 1000, milliseconds % 1000 * 1000L * 1000L};
  nanosleep(&step, nullptr);
}

}  // namespace

// Drained, the stream stops; it is prepared again at once so that writes
// may follow (after a stop of the job). After an underrun there is nothing
// to drain and drain fails, which changes nothing.
// Without a limit, ALSA's own drain, which waits only in blocking mode.
// With one, the queue is watched as it empties (an underrun or an error
// ends the wait: nothing more will play) and dropped when time is up. A
// delay that stops falling ends the watch too: a sound server's stream
// never reports an empty queue, its delay stays at the server's own
// latency once all that was written has gone to the server, and a card
// whose position moves a period at a time holds it still between moves.
// Either way, what the delay still says is left is waited out once, so
// that the end of a fade is heard, and the rest (silence) dropped.
void sound_drain(SoundDevice& device, int limit_ms) {
  Alsa& alsa = device.alsa;
  if (limit_ms < 0) {
    alsa.pcm_nonblock(device.pcm, 0);
    alsa.pcm_drain(device.pcm);
    alsa.pcm_nonblock(device.pcm, 1);
  } else {
    long queued = 0;
    long before = -1;
    for (int waited = 0; waited < limit_ms && alsa.pcm_delay(device.pcm, &queued) == 0 && queued > 0;
         waited += DRAIN_STEP_MS) {
      if (queued == before) {
        long left_ms = queued * 1000L / static_cast<long>(device.sample_rate) + 1;
        sleep_ms(std::min<long>(left_ms, limit_ms - waited));
        break;
      }
      before = queued;
      sleep_ms(DRAIN_STEP_MS);
    }
    alsa.pcm_drop(device.pcm);
  }
  alsa.pcm_prepare(device.pcm);
}

void sound_drop(SoundDevice& device) { device.alsa.pcm_drop(device.pcm); }

std::size_t sound_queued(SoundDevice& device) {
  long queued = 0;
  if (device.alsa.pcm_delay(device.pcm, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

void sound_cut(SoundDevice& device) {
  device.alsa.pcm_drop(device.pcm);
  device.alsa.pcm_prepare(device.pcm);
  device.start_at_write = true;
}

void sound_close(SoundDevice& device) {
  device.alsa.pcm_close(device.pcm);
  device.pcm = nullptr;
  if (device.keeper != nullptr) device.alsa.pcm_close(device.keeper);
  device.keeper = nullptr;
  // The library stays loaded: its own threads and handlers may outlive the
  // handle, and the process ends soon after.
}

}  // namespace dorva
