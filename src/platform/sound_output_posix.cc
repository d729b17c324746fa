// ALSA's `default` device, which desktops with PulseAudio or PipeWire route
// to themselves. libasound.so.2 is loaded with dlopen when a sound is opened:
// dorva builds without ALSA's headers and runs its dialogue and writes WAV
// files on a machine without the library. The few entry points used are
// declared here with the types of ALSA's stable ABI (the PCM handle is
// opaque; the enums are ints).

#include <dlfcn.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/sound_chunk.h"
#include "platform/sound_output.h"
#include "platform/sound_write.h"

namespace dorva {
namespace {

constexpr const char* LIBRARY = "libasound.so.2";
constexpr const char* DEVICE = "default";

// Values of ALSA's enums and flags.
constexpr int PCM_STREAM_PLAYBACK = 0;
constexpr int PCM_NONBLOCK = 1;
constexpr int PCM_FORMAT_S16_LE = 2;
constexpr int PCM_ACCESS_RW_INTERLEAVED = 3;

// The device's queue: short, so that a key stops the sound at once, yet
// long enough that a busy machine does not starve it.
constexpr unsigned LATENCY_US = 80000;
constexpr unsigned CHUNK_MS = 20;
constexpr std::size_t MAX_CHUNK = 2048;
constexpr int DRAIN_STEP_MS = 5;

struct Pcm;  // snd_pcm_t
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

struct Alsa {
  void* library;
  int (*pcm_open)(Pcm** pcm, const char* name, int stream, int mode);
  int (*pcm_nonblock)(Pcm* pcm, int nonblock);
  int (*pcm_wait)(Pcm* pcm, int timeout_ms);
  int (*pcm_set_params)(Pcm* pcm, int format, int access, unsigned channels, unsigned rate, int soft_resample,
                        unsigned latency_us);
  long (*pcm_writei)(Pcm* pcm, const void* buffer, unsigned long frames);
  int (*pcm_recover)(Pcm* pcm, int error, int silent);
  int (*pcm_prepare)(Pcm* pcm);
  int (*pcm_delay)(Pcm* pcm, long* frames);
  int (*pcm_drain)(Pcm* pcm);
  int (*pcm_drop)(Pcm* pcm);
  int (*pcm_close)(Pcm* pcm);
  const char* (*strerror)(int error);
  int (*set_error_handler)(ErrorHandler handler);
};

}  // namespace

struct SoundDevice {
  Alsa alsa;
  Pcm* pcm;
  std::size_t chunk;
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
               find(lib, "snd_pcm_wait", alsa.pcm_wait) && find(lib, "snd_pcm_set_params", alsa.pcm_set_params) &&
               find(lib, "snd_pcm_writei", alsa.pcm_writei) && find(lib, "snd_pcm_recover", alsa.pcm_recover) &&
               find(lib, "snd_pcm_prepare", alsa.pcm_prepare) && find(lib, "snd_pcm_delay", alsa.pcm_delay) &&
               find(lib, "snd_pcm_drain", alsa.pcm_drain) && find(lib, "snd_pcm_drop", alsa.pcm_drop) &&
               find(lib, "snd_pcm_close", alsa.pcm_close) && find(lib, "snd_strerror", alsa.strerror) &&
               find(lib, "snd_lib_error_set_handler", alsa.set_error_handler);
  if (!found) {
    fill_report(report, SoundFault::NO_LIBRARY, "%s: %s", LIBRARY, "not the ALSA library this program needs");
    dlclose(alsa.library);
    return false;
  }
  alsa.set_error_handler(quiet);
  return true;
}

SoundFault fault_of_open_error(int error) {
  return error == -EBUSY || error == -EAGAIN ? SoundFault::BUSY : SoundFault::NO_DEVICE;
}

}  // namespace

SoundDevice* sound_open(unsigned sample_rate, SoundReport& report) {
  report.fault = SoundFault::NONE;
  report.detail[0] = '\0';
  SoundDevice& device = device_storage;
  device = SoundDevice{};
  if (!load(device.alsa, report)) return nullptr;
  Alsa& alsa = device.alsa;
  // Opened without blocking, so that a device in use is reported at once
  // rather than waited for; the writes wait for room with snd_pcm_wait.
  int error = alsa.pcm_open(&device.pcm, DEVICE, PCM_STREAM_PLAYBACK, PCM_NONBLOCK);
  if (error >= 0) {
    error =
        alsa.pcm_set_params(device.pcm, PCM_FORMAT_S16_LE, PCM_ACCESS_RW_INTERLEAVED, 1, sample_rate, 1, LATENCY_US);
  }
  if (error < 0) {
    fill_report(report, fault_of_open_error(error), "ALSA device '%s': %s", DEVICE, alsa.strerror(error));
    if (device.pcm != nullptr) alsa.pcm_close(device.pcm);
    dlclose(alsa.library);
    return nullptr;
  }
  device.chunk = sound_chunk_samples(sample_rate, CHUNK_MS, MAX_CHUNK);
  return &device;
}

std::size_t sound_chunk(const SoundDevice& device) { return device.chunk; }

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

// The queue plays out and the stream underruns, which the next write
// recovers from; nothing is asked of the device until then.
void sound_pause(SoundDevice&) {}

// Drained, the stream stops; it is prepared again at once so that writes
// may follow (after a stop of the job). After an underrun there is nothing
// to drain and drain fails, which changes nothing.
// Without a limit, ALSA's own drain, which waits only in blocking mode.
// With one, the queue is watched as it empties (an underrun or an error
// ends the wait: nothing more will play) and dropped when time is up.
void sound_drain(SoundDevice& device, int limit_ms) {
  Alsa& alsa = device.alsa;
  if (limit_ms < 0) {
    alsa.pcm_nonblock(device.pcm, 0);
    alsa.pcm_drain(device.pcm);
    alsa.pcm_nonblock(device.pcm, 1);
  } else {
    long queued = 0;
    for (int waited = 0; alsa.pcm_delay(device.pcm, &queued) == 0 && queued > 0; waited += DRAIN_STEP_MS) {
      if (waited >= limit_ms) break;
      timespec step{0, DRAIN_STEP_MS * 1000L * 1000L};
      nanosleep(&step, nullptr);
    }
    alsa.pcm_drop(device.pcm);
  }
  alsa.pcm_prepare(device.pcm);
}

void sound_drop(SoundDevice& device) { device.alsa.pcm_drop(device.pcm); }

void sound_close(SoundDevice& device) {
  device.alsa.pcm_close(device.pcm);
  device.pcm = nullptr;
  // The library stays loaded: its own threads and handlers may outlive the
  // handle, and the process ends soon after.
}

}  // namespace dorva
