#include <process.h>

#include "platform/process/host_thread.h"
#include "platform/process/system_win32.h"

namespace dorva {
namespace {

// _beginthreadex rather than CreateThread: the C runtime sets up its own
// state for the thread.
unsigned __stdcall run_thread(void* context) {
  HostThread& thread = *static_cast<HostThread*>(context);
  thread.run(thread.argument);
  return 0;
}

}  // namespace

bool host_thread_start(HostThread& thread, void (*run)(void* argument), void* argument) {
  thread.run = run;
  thread.argument = argument;
  thread.handle = _beginthreadex(nullptr, 0, run_thread, &thread, 0, nullptr);
  thread.started = thread.handle != 0;
  return thread.started;
}

void host_thread_join(HostThread& thread) {
  if (!thread.started) return;
  HANDLE handle = reinterpret_cast<HANDLE>(thread.handle);
  (void)WaitForSingleObject(handle, INFINITE);
  (void)CloseHandle(handle);
  thread.started = false;
}

}  // namespace dorva
