// A thread of the host system, for work that goes on beside the keys (the
// copy's sound): a plain function with its argument, started once and waited
// for once. A thread the system cannot give is a false start, not an end of
// the program.
#pragma once

#include <cstdint>

namespace dorva {

struct HostThread {
  void (*run)(void* argument);
  void* argument;
  std::uintptr_t handle;  // the system's own, while `started`
  bool started;
};

// Runs `run(argument)` on a new thread. `thread` must stay where it is until
// host_thread_join. False when the system gave no thread.
bool host_thread_start(HostThread& thread, void (*run)(void* argument), void* argument);

// Waits for the thread to end; nothing when it never started.
void host_thread_join(HostThread& thread);

}  // namespace dorva
