// The 44-byte header of a WAV file of 16-bit mono PCM samples: a RIFF chunk
// holding the format chunk and the data chunk, little-endian throughout.
#pragma once

#include <cstdint>

namespace dorva {

constexpr unsigned WAV_HEADER_BYTES = 44;

// The most samples a WAV file holds: its sizes are 32-bit.
constexpr std::uint64_t WAV_MAX_SAMPLES = (0xFFFFFFFFull - (WAV_HEADER_BYTES - 8)) / 2;

// Requires samples <= WAV_MAX_SAMPLES.
void wav_header(std::uint8_t (&out)[WAV_HEADER_BYTES], unsigned sample_rate, std::uint64_t samples);

}  // namespace dorva
