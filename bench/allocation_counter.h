// Counts the heap allocations of the threads that ask for it: the malloc
// family is replaced (operator new uses it too) and each call made while the
// calling thread counts adds one. Under AddressSanitizer, which brings its
// own malloc, nothing is counted.
#pragma once

#include <cstdint>

namespace dorva {

#if defined(__SANITIZE_ADDRESS__)
#define DORVA_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DORVA_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef DORVA_COUNTS_ALLOCATIONS
#define DORVA_COUNTS_ALLOCATIONS 1
#endif

// True where allocations are counted; elsewhere the counters show -1.
inline constexpr bool ALLOCATIONS_COUNTED = DORVA_COUNTS_ALLOCATIONS != 0;

// Counting on or off for the calling thread.
void count_allocations(bool on);

// The allocations counted so far, on every thread.
std::uint64_t allocations_counted();

}  // namespace dorva
