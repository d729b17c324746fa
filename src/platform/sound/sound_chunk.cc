/*
 * Converts a duration into a bounded sample count.
 */
#include "platform/sound/sound_chunk.h"

#include <algorithm>

namespace dorva {

std::size_t sound_chunk_samples(unsigned sample_rate, unsigned milliseconds, std::size_t most) {
  // Needs `most` >= 1; 44100 Hz for 40 ms gives 1764.
  return std::clamp<std::size_t>(sample_rate * milliseconds / 1000, 1, most);
}

}  // namespace dorva
