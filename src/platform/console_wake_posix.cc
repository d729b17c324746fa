#include "platform/console_wake.h"

#include <signal.h>
#include <unistd.h>

namespace dorva {

void wake_console() { ::kill(::getpid(), SIGWINCH); }

}  // namespace dorva
