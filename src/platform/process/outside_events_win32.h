// The console's control events: Ctrl+C and Ctrl+Break, the console window
// closed, log-off and shut-down. The system calls the handler on a thread of
// its own; it only records the event and wakes the main thread, which takes
// the event as a ConsoleEvent in its own time.
#pragma once

#include "platform/keys/host_console.h"

namespace dorva {

// Installs the handler, once however often it is called. The thread that
// calls it first is the one whose waits and blocking reads an event
// interrupts.
void control_events_start();

// An event object that is set when a control event has been recorded (a
// HANDLE, kept as void* so this header needs no system header). A wait that
// it ends calls control_event_woke, then take_control_event: an event that
// comes in between sets it again, so none is missed and none wakes twice.
void* control_event_wake();
void control_event_woke();

// The event that came and has not been taken: END (window closed, log-off,
// shut-down) before BREAK (Ctrl+C, Ctrl+Break), or NONE.
ConsoleEvent take_control_event();

// From any thread: marks a wake and sets the event object, so the console's
// wait comes back with no input record and no change of window.
void wake_console_wait();

// True once per wake_console_wait since the last call.
bool take_console_wake();

}  // namespace dorva
