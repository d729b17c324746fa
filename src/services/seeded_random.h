// The program's seeded random numbers: splitmix64, a small generator of
// integers alone whose whole state is one number, so that one seed gives the
// same numbers on every system. The band's conditions, the calls, the texts
// and the lessons all draw from it; the dialogue keeps its own source.
#pragma once

#include <cstdint>

namespace dorva {

struct SeededRandom {
  std::uint64_t state;
};

// A seed for a run that was given none: the wall clock's and the steady
// clock's readings together, so that two runs in one tick of the one clock
// still differ.
std::uint64_t drawn_seed();

// The generator started at `seed` itself.
inline SeededRandom seeded_random(std::uint64_t seed) { return SeededRandom{seed}; }

// A stream of `seed`, told apart from the seed's other streams by `stream`:
// each part of a sound draws from a stream of its own, so that turning one
// part on leaves the others' numbers as they were.
inline SeededRandom random_stream(std::uint32_t seed, std::uint32_t stream) {
  return SeededRandom{(std::uint64_t{stream} << 32 | seed) * 0x9E3779B97F4A7C15ull};
}

inline std::uint64_t random_next(SeededRandom& random) {
  std::uint64_t z = (random.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A whole number from 0 to `count` - 1 (count >= 1): the high half scaled to
// the count, with no division and a bias below 2^-32.
inline std::uint32_t random_below(SeededRandom& random, std::uint32_t count) {
  return static_cast<std::uint32_t>(((random_next(random) >> 32) * count) >> 32);
}

// A whole number from `low` to `high`.
inline std::int32_t random_between(SeededRandom& random, std::int32_t low, std::int32_t high) {
  return low + static_cast<std::int32_t>(random_below(random, static_cast<std::uint32_t>(high - low) + 1));
}

}  // namespace dorva
