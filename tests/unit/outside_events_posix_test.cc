#include "platform/process/outside_events_posix.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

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

bool pipe_readable() {
  pollfd watched{signal_wake_fd(), POLLIN, 0};
  return poll(&watched, 1, 0) == 1;
}

// The exit status is a bit for each expectation that failed, so the child
// of the test reports what went wrong.
int wake_and_resize_faults() {
  signals_start(nullptr);
  int faults = 0;
  std::thread([] { wake_key_wait(); }).join();
  if (!pipe_readable()) faults |= 1;
  drain_signal_wake();
  if (take_resize()) faults |= 2;  // a wake is no change of window
  if (!take_wake() || take_wake()) faults |= 4;
  kill(getpid(), SIGWINCH);
  if (!pipe_readable()) faults |= 8;
  drain_signal_wake();
  if (take_wake()) faults |= 16;  // a change of window is no wake
  if (!take_resize()) faults |= 32;
  return faults;
}

// A wake from another thread reaches the key wait through the self-pipe and
// is told apart from a resize, which still repaints the whole screen.
TEST(OutsideEventsPosixDeathTest, AWakeFromAnotherThreadIsNoResize) {
  EXPECT_EXIT(_exit(wake_and_resize_faults()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace dorva
