/*
 * Folds two clock readings into one 64-bit seed.
 */
#include "services/seeded_random.h"

#include <chrono>

namespace dorva {

std::uint64_t drawn_seed() {
  auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The low 17 bits come from `now` alone; the top 17 of `ticks` drop out.
  return now ^ (ticks << 17);
}

}  // namespace dorva
