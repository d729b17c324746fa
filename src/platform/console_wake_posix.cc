/*
 * Sends the process a SIGWINCH, and blocks signals in the calling thread so that others take them.
 */
#include "platform/console_wake.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace dorva {

void wake_console() { ::kill(::getpid(), SIGWINCH); }

void leave_signals_to_other_threads() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace dorva
