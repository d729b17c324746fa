// The Windows sound output: waveOut, from winmm, a DLL of Windows itself.
// A few buffers of 40 ms each go round: a write waits until the
// oldest has been played, copies the samples into it and queues it again.

#include "platform/sound/sound_output_win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/process/system_win32.h"
#include "platform/sound/sound_chunk.h"
#include "platform/sound/sound_output.h"
#include "platform/sound/sound_write.h"
// After the system header it needs.
#include <mmsystem.h>

namespace dorva {
namespace {

constexpr unsigned CHUNK_MS = 40;
constexpr std::size_t MAX_CHUNK = 4096;
constexpr int BUFFERS = 5;  // 200 ms queued at most: waveOut and the drivers under it need more than ALSA

}  // namespace

struct SoundDevice {
  HWAVEOUT wave;
  HANDLE done;  // set by waveOut each time a buffer has been played
  std::size_t chunk;
  WAVEHDR headers[BUFFERS];
  std::int16_t samples[BUFFERS][MAX_CHUNK];
  int next;               // the buffer the next write fills
  std::uint64_t written;  // samples queued since the device was opened or reset
};

namespace {

SoundDevice device_storage;

void fill_report(SoundReport& report, SoundFault fault, const char* what, MMRESULT result) {
  report.fault = fault;
  char text[MAXERRORLENGTH] = "";
  if (waveOutGetErrorTextA(result, text, sizeof text) != MMSYSERR_NOERROR) {
    std::snprintf(text, sizeof text, "error %u", static_cast<unsigned>(result));
  }
  std::snprintf(report.detail, sizeof report.detail, "%s: %s", what, text);
}

SoundFault fault_of_open_error(MMRESULT result) {
  if (result == MMSYSERR_ALLOCATED) return SoundFault::BUSY;
  if (result == MMSYSERR_NODRIVER) return SoundFault::NO_LIBRARY;
  return SoundFault::NO_DEVICE;
}

bool queued(const WAVEHDR& header) { return (header.dwFlags & WHDR_PREPARED) && !(header.dwFlags & WHDR_DONE); }

}  // namespace

SoundDevice* sound_open(unsigned sample_rate, SoundQueue, SoundReport& report) {
  report.fault = SoundFault::NONE;
  report.detail[0] = '\0';
  SoundDevice& device = device_storage;
  std::memset(&device, 0, sizeof device);
  if (waveOutGetNumDevs() == 0) {
    report.fault = SoundFault::NO_DEVICE;
    std::snprintf(report.detail, sizeof report.detail, "waveOut: no output device");
    return nullptr;
  }
  device.done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = sample_rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = sample_rate * 2;
  MMRESULT result =
      waveOutOpen(&device.wave, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(device.done), 0, CALLBACK_EVENT);
  if (result != MMSYSERR_NOERROR) {
    fill_report(report, fault_of_open_error(result), "waveOut", result);
    CloseHandle(device.done);
    return nullptr;
  }
  device.chunk = sound_chunk_samples(sample_rate, CHUNK_MS, MAX_CHUNK);
  return &device;
}

std::size_t sound_chunk(const SoundDevice& device) { return device.chunk; }

void* sound_room_event(SoundDevice& device) { return device.done; }

namespace {

// The next buffer in turn, filled and queued; 0 while it is still queued.
long take_samples(SoundDevice& device, const std::int16_t* samples, std::size_t count, SoundReport& report) {
  WAVEHDR& header = device.headers[device.next];
  if (queued(header)) return 0;
  if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device.wave, &header, sizeof header);
  std::size_t part = std::min(count, device.chunk);
  std::memcpy(device.samples[device.next], samples, part * sizeof samples[0]);
  header = WAVEHDR{};
  header.lpData = reinterpret_cast<LPSTR>(device.samples[device.next]);
  header.dwBufferLength = static_cast<DWORD>(part * sizeof samples[0]);
  MMRESULT result = waveOutPrepareHeader(device.wave, &header, sizeof header);
  if (result == MMSYSERR_NOERROR) result = waveOutWrite(device.wave, &header, sizeof header);
  if (result != MMSYSERR_NOERROR) {
    fill_report(report, SoundFault::WRITE_FAILED, "waveOut", result);
    return -1;
  }
  device.next = (device.next + 1) % BUFFERS;
  device.written += part;
  return static_cast<long>(part);
}

// Until waveOut says a buffer has been played, or the time is up; the next
// take finds out which.
int wait_for_room(SoundDevice& device, int wait_ms, SoundReport&) {
  WaitForSingleObject(device.done, static_cast<DWORD>(wait_ms));
  return 1;
}

}  // namespace

std::size_t sound_write(SoundDevice& device, const std::int16_t* samples, std::size_t count, int wait_ms,
                        SoundReport& report) {
  return sound_write_waiting_once(device, samples, count, wait_ms, report, take_samples, wait_for_room);
}

void sound_drain(SoundDevice& device, int limit_ms) {
  DWORD start = GetTickCount();
  for (WAVEHDR& header : device.headers) {
    while (queued(header)) {
      DWORD waited = GetTickCount() - start;
      if (limit_ms >= 0 && waited >= static_cast<DWORD>(limit_ms)) {
        waveOutReset(device.wave);
        device.written = 0;
        return;
      }
      WaitForSingleObject(device.done, 20);
    }
  }
}

// waveOut counts the samples played since the device was opened or reset,
// as `written` counts those queued.
std::size_t sound_queued(SoundDevice& device) {
  MMTIME played{};
  played.wType = TIME_SAMPLES;
  if (waveOutGetPosition(device.wave, &played, sizeof played) != MMSYSERR_NOERROR || played.wType != TIME_SAMPLES) {
    return 0;
  }
  std::uint64_t heard = played.u.sample;
  return heard >= device.written ? 0 : static_cast<std::size_t>(device.written - heard);
}

void sound_drop(SoundDevice& device) {
  waveOutReset(device.wave);
  device.written = 0;
}

// The buffers come back marked played, ready to be filled again.
void sound_cut(SoundDevice& device) {
  waveOutReset(device.wave);
  device.written = 0;
}

void sound_close(SoundDevice& device) {
  waveOutReset(device.wave);
  for (WAVEHDR& header : device.headers) {
    if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device.wave, &header, sizeof header);
  }
  waveOutClose(device.wave);
  CloseHandle(device.done);
}

}  // namespace dorva
