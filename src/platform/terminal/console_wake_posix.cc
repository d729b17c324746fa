/*
 * Hands the wake on to the key wait, and blocks signals in the calling thread alone.
 */
#include <pthread.h>
#include <signal.h>

#include "platform/process/outside_events_posix.h"
#include "platform/terminal/console_wake.h"

namespace dorva {

void wake_console() { wake_key_wait(); }

void leave_signals_to_other_threads() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace dorva
