// The samples a sound device takes in one write: `milliseconds` of sound at
// `sample_rate`, at least one sample and at most `most` (the size of the
// device's own buffers).
#pragma once

#include <cstddef>

namespace dorva {

std::size_t sound_chunk_samples(unsigned sample_rate, unsigned milliseconds, std::size_t most);

}  // namespace dorva
