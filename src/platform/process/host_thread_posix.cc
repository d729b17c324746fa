/*
 * Runs a function on a POSIX thread, keeping the pthread_t as raw bytes in the integer handle
 * between start and join.
 */
#include <pthread.h>

#include <cstring>

#include "platform/process/host_thread.h"

namespace dorva {
namespace {

static_assert(sizeof(pthread_t) <= sizeof(std::uintptr_t), "a pthread_t fits the handle");

void* run_thread(void* context) {
  HostThread& thread = *static_cast<HostThread*>(context);
  thread.run(thread.argument);
  return nullptr;
}

}  // namespace

bool host_thread_start(HostThread& thread, void (*run)(void* argument), void* argument) {
  thread.run = run;
  thread.argument = argument;
  thread.handle = 0;
  pthread_t id{};
  // The new thread may read run and argument at once, so both are set before this call.
  thread.started = pthread_create(&id, nullptr, run_thread, &thread) == 0;
  if (thread.started) std::memcpy(&thread.handle, &id, sizeof id);
  return thread.started;
}

void host_thread_join(HostThread& thread) {
  if (!thread.started) return;
  pthread_t id{};
  std::memcpy(&id, &thread.handle, sizeof id);
  (void)pthread_join(id, nullptr);
  // A second join then returns early; joining a pthread twice is undefined.
  thread.started = false;
}

}  // namespace dorva
