#include "morse/wav_header.h"

#include <cstring>

namespace dorva {
namespace {

void put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
  put16(at, value & 0xFFFF);
  put16(at + 2, value >> 16);
}

}  // namespace

void wav_header(std::uint8_t (&out)[WAV_HEADER_BYTES], unsigned sample_rate, std::uint64_t samples) {
  std::uint32_t data_bytes = static_cast<std::uint32_t>(samples * 2);
  std::memcpy(out, "RIFF", 4);
  put32(out + 4, data_bytes + WAV_HEADER_BYTES - 8);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  put32(out + 16, 16);  // the format chunk's size
  put16(out + 20, 1);   // PCM
  put16(out + 22, 1);   // one channel
  put32(out + 24, sample_rate);
  put32(out + 28, sample_rate * 2);  // bytes a second
  put16(out + 32, 2);                // bytes a sample
  put16(out + 34, 16);               // bits a sample
  std::memcpy(out + 36, "data", 4);
  put32(out + 40, data_bytes);
}

}  // namespace dorva
