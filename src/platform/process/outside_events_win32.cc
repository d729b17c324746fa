#include "platform/process/outside_events_win32.h"

#include <atomic>

#include "platform/process/system_win32.h"

namespace dorva {
namespace {

// The handler runs on a thread the system starts for it, so what it records
// is atomic; these are the only state outside the run's own struct.
std::atomic<ConsoleEvent> pending{ConsoleEvent::NONE};
// Set by the copy's sound thread.
std::atomic<bool> pending_wake{false};
HANDLE wake = nullptr;         // manual-reset event: set when an event has been recorded
HANDLE main_thread = nullptr;  // whose blocking read of a pipe the event cancels

void record(ConsoleEvent event) {
  ConsoleEvent before = pending.load();
  // An END is never replaced by a later BREAK.
  while (before != ConsoleEvent::END && !pending.compare_exchange_weak(before, event)) {
  }
  if (wake != nullptr) SetEvent(wake);
  // A read of redirected input may be waiting on a pipe: cancelled, it comes
  // back to the wait loop, which then takes the event.
  if (main_thread != nullptr) CancelSynchronousIo(main_thread);
}

BOOL WINAPI on_control_event(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: record(ConsoleEvent::BREAK); return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      record(ConsoleEvent::END);
      // The process ends as soon as this returns; the main thread closes the
      // files, restores the console and exits with its own status, and that
      // exit ends this thread too. The system ends both after its time limit.
      Sleep(INFINITE);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void control_events_start() {
  // Started again (each call of a drill plays anew), the handler is already there.
  if (wake != nullptr) return;
  wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  main_thread = OpenThread(THREAD_TERMINATE, FALSE, GetCurrentThreadId());
  SetConsoleCtrlHandler(on_control_event, TRUE);
}

void* control_event_wake() { return wake; }

void control_event_woke() {
  if (wake != nullptr) ResetEvent(wake);
}

ConsoleEvent take_control_event() { return pending.exchange(ConsoleEvent::NONE); }

void wake_console_wait() {
  pending_wake.store(true);
  if (wake != nullptr) SetEvent(wake);
}

bool take_console_wake() { return pending_wake.exchange(false); }

}  // namespace dorva
