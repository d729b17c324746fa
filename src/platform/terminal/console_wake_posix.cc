#include <pthread.h>
#include <signal.h>

#include "platform/console_wake.h"
#include "platform/outside_events_posix.h"

namespace dorva {

void wake_console() { wake_key_wait(); }

void leave_signals_to_other_threads() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace dorva
