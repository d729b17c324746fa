// ALSA's `default` device, which desktops with PulseAudio or PipeWire route
// to themselves. libasound.so.2 is loaded with dlopen when a sound is opened:
// dorva builds without ALSA's headers and runs its dialogue and writes WAV
// files on a machine without the library. The few entry points used are
// declared here with the types of ALSA's stable ABI (the PCM handle is
// opaque; the enums are ints).

#include "platform/sound_output.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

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

struct Pcm;  // snd_pcm_t
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

struct Alsa {
  void* library;
  int (*pcm_open)(Pcm** pcm, const char* name, int stream, int mode);
  int (*pcm_nonblock)(Pcm* pcm, int nonblock);
  int (*pcm_set_params)(Pcm* pcm, int format, int access, unsigned channels, unsigned rate, int soft_resample,
                        unsigned latency_us);
  long (*pcm_writei)(Pcm* pcm, const void* buffer, unsigned long frames);
  int (*pcm_recover)(Pcm* pcm, int error, int silent);
  int (*pcm_prepare)(Pcm* pcm);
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
               find(lib, "snd_pcm_set_params", alsa.pcm_set_params) && find(lib, "snd_pcm_writei", alsa.pcm_writei) &&
               find(lib, "snd_pcm_recover", alsa.pcm_recover) && find(lib, "snd_pcm_prepare", alsa.pcm_prepare) &&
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
  // rather than waited for; the writes then block as usual.
  int error = alsa.pcm_open(&device.pcm, DEVICE, PCM_STREAM_PLAYBACK, PCM_NONBLOCK);
  if (error >= 0) error = alsa.pcm_nonblock(device.pcm, 0);
  if (error >= 0) {
    error = alsa.pcm_set_params(device.pcm, PCM_FORMAT_S16_LE, PCM_ACCESS_RW_INTERLEAVED, 1, sample_rate, 1,
                                LATENCY_US);
  }
  if (error < 0) {
    fill_report(report, fault_of_open_error(error), "ALSA device '%s': %s", DEVICE, alsa.strerror(error));
    if (device.pcm != nullptr) alsa.pcm_close(device.pcm);
    dlclose(alsa.library);
    return nullptr;
  }
  device.chunk = std::clamp<std::size_t>(sample_rate * CHUNK_MS / 1000, 1, MAX_CHUNK);
  return &device;
}

std::size_t sound_chunk(const SoundDevice& device) { return device.chunk; }

bool sound_write(SoundDevice& device, const std::int16_t* samples, std::size_t count, SoundReport& report) {
  Alsa& alsa = device.alsa;
  while (count > 0) {
    long written = alsa.pcm_writei(device.pcm, samples, count);
    if (written > 0) {
      samples += written;
      count -= static_cast<std::size_t>(written);
      continue;
    }
    if (written == 0 || written == -EINTR) continue;
    // An underrun (-EPIPE) or a suspend (-ESTRPIPE) after a pause or a stop
    // of the process: the stream is prepared again and the write retried.
    int error = static_cast<int>(written);
    if (alsa.pcm_recover(device.pcm, error, 1) >= 0) continue;
    report.fault = SoundFault::WRITE_FAILED;
    std::snprintf(report.detail, sizeof report.detail, "ALSA device '%s': %s", DEVICE, alsa.strerror(error));
    return false;
  }
  return true;
}

// The queue plays out and the stream underruns, which the next write
// recovers from; nothing is asked of the device until then.
void sound_pause(SoundDevice&) {}

void sound_drain(SoundDevice& device) {
  // After an underrun the stream holds nothing to play: drain would fail.
  if (device.alsa.pcm_drain(device.pcm) < 0) device.alsa.pcm_prepare(device.pcm);
}

void sound_drop(SoundDevice& device) { device.alsa.pcm_drop(device.pcm); }

void sound_close(SoundDevice& device) {
  device.alsa.pcm_close(device.pcm);
  device.pcm = nullptr;
  // The library stays loaded: its own threads and handlers may outlive the
  // handle, and the process ends soon after.
}

}  // namespace dorva
