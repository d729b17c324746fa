/*
 * Tallies allocation calls in one process-wide total, gated by a flag that each thread sets for
 * itself. With DORVA_COUNTS_ALLOCATIONS on, the replaced malloc family goes through count_one and
 * then hands the request to the C library's __libc_ functions; with it off, the flag can still be
 * set but the total stays 0.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace dorva {
namespace {

std::atomic<std::uint64_t> run_allocations{0};
thread_local bool counting = false;

[[maybe_unused]] void count_one() {
  // Relaxed order is enough: the add is atomic, and no other data is published through the total.
  if (counting) run_allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void count_allocations(bool on) { counting = on; }

std::uint64_t allocations_counted() { return run_allocations.load(); }

}  // namespace dorva

#if DORVA_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

// The C library's own declarations name the parameters otherwise.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" {
void* malloc(std::size_t size) noexcept {
  dorva::count_one();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  dorva::count_one();
  return __libc_calloc(count, size);
}
// A call adds one even if the block stays in place or the request fails.
void* realloc(void* block, std::size_t size) noexcept {
  dorva::count_one();
  return __libc_realloc(block, size);
}
void free(void* block) noexcept { __libc_free(block); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  dorva::count_one();
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  dorva::count_one();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
  dorva::count_one();
  void* block = __libc_memalign(alignment, size);
  // The error is the return value, and *result keeps its old value.
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
#endif
