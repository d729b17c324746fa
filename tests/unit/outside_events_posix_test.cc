#include "platform/outside_events_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>

namespace dorva {
namespace {

void say_cleanup() {
  static const char text[] = "terminal put back\n";
  ssize_t ignored = write(STDERR_FILENO, text, sizeof text - 1);
  (void)ignored;
}

void exit_42(int) { _exit(42); }

// A real fault, raised by the processor: a store to an address that is
// never mapped (not the null pointer, which the sanitizers catch first).
void fault() {
  volatile std::uintptr_t address = 16;
  // The fault is the point. NOLINTNEXTLINE(performance-no-int-to-ptr)
  *reinterpret_cast<volatile int*>(address) = 1;
}

void set_action(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

TEST(OutsideEventsPosixDeathTest, AFaultPutsTheTerminalBackAndDiesOfTheSignal) {
  EXPECT_EXIT(
      {
        set_action(SIGSEGV, SIG_DFL);
        signals_start(say_cleanup);
        fault();
      },
      testing::KilledBySignal(SIGSEGV), "terminal put back");
}

// The handler found at start (a sanitizer's, which reports the fault) still
// gets a real fault, after the cleanup.
TEST(OutsideEventsPosixDeathTest, AFaultGoesOnToTheHandlerFoundAtStart) {
  EXPECT_EXIT(
      {
        set_action(SIGSEGV, exit_42);
        signals_start(say_cleanup);
        fault();
      },
      testing::ExitedWithCode(42), "terminal put back");
}

// A fault signal sent from outside has nothing to report: it ends the
// process by that signal, whatever handler was there before.
TEST(OutsideEventsPosixDeathTest, AFaultSignalSentWithKillDiesOfTheSignal) {
  EXPECT_EXIT(
      {
        set_action(SIGBUS, exit_42);
        signals_start(say_cleanup);
        kill(getpid(), SIGBUS);
        pause();
      },
      testing::KilledBySignal(SIGBUS), "terminal put back");
}

}  // namespace
}  // namespace dorva
