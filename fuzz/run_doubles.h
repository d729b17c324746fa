// The doubles that fuzz_run gives the program: the in-memory console and
// files of the unit tests wrapped with the set-up's faults and event and with
// checks of every call, a clock that moves on at every reading, the count of
// the program's own heap allocations, and an end that throws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check.h"
#include "memory_files.h"
#include "model_terminal.h"
#include "platform/keys/keyboard.h"
#include "platform/process/clock.h"
#include "platform/screen/screen_ansi.h"
#include "run_setup.h"
#include "services/run.h"

namespace dorva::fuzz_run {

// The program's heap allocations, counted while `counting` is on, except
// inside the doubles (host_depth > 0); on_malloc and on_free are the hooks.
extern thread_local bool counting;
extern thread_local int host_depth;
extern thread_local long program_allocations;
void on_malloc(const volatile void*, std::size_t);
void on_free(const volatile void*);

// Marks a call into the doubles, whose allocations are not the program's.
struct InHost {
  InHost() { ++host_depth; }
  ~InHost() { --host_depth; }
  InHost(const InHost&) = delete;
  InHost& operator=(const InHost&) = delete;
};

struct TickingClock final : Clock {
  mutable int now = 0;
  int step = 0;
  TimeOfDay time_of_day() const override {
    int reading = now;
    now = (now + step) % DAY;
    return TimeOfDay{reading / 360000, reading / 6000 % 60, reading / 100 % 60, reading % 100};
  }
};

// The console the run sees: the in-memory one, with every update played on a
// model terminal and checked, the event from outside, and the output fault.
struct FuzzConsole final : HostConsole {
  MemoryConsole& memory;
  const Setup& setup;
  TerminalView& view;
  ModelTerminal& terminal;
  int waits = 0;
  bool event_taken = false;   // the event came (through a wait or at the end)
  bool event_at_end = false;  // it came through take_outside_event
  bool closing_wait = false;  // the closing key prompt waits
  bool end_in_closing_wait = false;
  bool last_presented = false;
  bool released = false;
  int restores = 0;
  std::size_t output_room = 0;
  bool output_refused = false;

  FuzzConsole(MemoryConsole& memory, const Setup& setup, TerminalView& view, ModelTerminal& terminal)
      : memory(memory), setup(setup), view(view), terminal(terminal) {
    output_room = static_cast<std::size_t>(setup.fault_kind) * 256;
  }

  ConsoleAttachment attachment() const override { return memory.attachment(); }

  bool present(Screen& screen, ScreenUpdate update) override;

  bool write_output(Text bytes) override {
    FUZZ_CHECK(!released && !output_refused);
    FUZZ_CHECK(!memory.attachment().output_is_console);
    InHost host;
    if (setup.fault == Fault::OUTPUT) {
      if (bytes.size() > output_room) {
        memory.write_output(bytes.substr(0, output_room));
        output_room = 0;
        output_refused = true;
        return false;
      }
      output_room -= bytes.size();
    }
    return memory.write_output(bytes);
  }

  bool take_key(Key& key) override {
    FUZZ_CHECK(!released);
    return memory.take_key(key);
  }

  ConsoleEvent wait() override {
    FUZZ_CHECK(!released);
    ++waits;
    if (setup.event != ConsoleEvent::NONE && !event_taken && waits == setup.event_wait) {
      event_taken = true;
      if (setup.event == ConsoleEvent::END && closing_wait) end_in_closing_wait = true;
      if (setup.event == ConsoleEvent::REDRAW) resize();
      return setup.event;
    }
    // After a pause the bytes of an unfinished key are decoded as they are.
    if (setup.pauses && keyboard_silence_decides(memory.keyboard) && memory.read < memory.input.size()) {
      keyboard_decide_now(memory.keyboard);
      return ConsoleEvent::INPUT;
    }
    return memory.wait();
  }

  ConsoleEvent take_outside_event() override {
    FUZZ_CHECK(!released);
    bool ending = setup.event == ConsoleEvent::BREAK || setup.event == ConsoleEvent::END;
    if (!ending || event_taken) return ConsoleEvent::NONE;
    event_taken = true;
    event_at_end = true;
    return setup.event;
  }

  void discard_typeahead() override {
    FUZZ_CHECK(!released);
    keyboard_clear(memory.keyboard);
    memory.discard_typeahead();
  }

  void pause(int milliseconds) override {
    FUZZ_CHECK(!released);
    closing_wait = true;  // only the closing key prompt pauses
    memory.pause(milliseconds);
  }

  void restore() override {
    FUZZ_CHECK(last_presented);
    ++restores;
    released = true;
    memory.restore();
  }

  // The terminal took a new size: its content is unknown until repainted; its
  // cursor shape stays.
  void resize() {
    view.columns = std::clamp(setup.event_columns, 1, MAX_SCREEN_COLUMNS);
    view.rows = std::clamp(setup.event_rows, 1, MAX_SCREEN_ROWS);
    view_invalidate(view);
    int shape = terminal.shape;
    terminal.start(view.columns, view.rows);
    terminal.shape = shape;
  }
};

// The host files the run sees: the in-memory ones, with the fault.
struct FuzzFiles final : HostFiles {
  MemoryFiles& memory;
  const Setup& setup;
  bool fault_met = false;
  std::vector<std::string> opened;  // every path opened, in order

  FuzzFiles(MemoryFiles& memory, const Setup& setup) : memory(memory), setup(setup) {}

  void check_handle(HostHandle handle) const {
    FUZZ_CHECK(static_cast<std::intptr_t>(handle) >= 0 &&
               static_cast<std::size_t>(handle) < memory.open_handles.size());
    FUZZ_CHECK(!memory.open_handles[static_cast<std::size_t>(handle)].empty());
  }

  HostOpened open_for_output(Text dos_path) override {
    InHost host;
    FUZZ_CHECK(dos_path.size() >= 3 && dos_path.substr(0, 3) == "C:\\");
    if (setup.fault == Fault::OPEN) {
      fault_met = true;
      HostOpened failed;
      failed.error = fault_failure(setup);
      return failed;
    }
    if (setup.fault == Fault::DEVICE) memory.files[std::string(dos_path)].device = true;
    opened.emplace_back(dos_path);
    return memory.open_for_output(dos_path);
  }

  HostFailure truncate(HostHandle handle) override {
    InHost host;
    check_handle(handle);
    if (setup.fault == Fault::TRUNCATE) {
      fault_met = true;
      return fault_failure(setup);
    }
    return memory.truncate(handle);
  }

  HostFailure write(HostHandle handle, Text bytes) override {
    InHost host;
    check_handle(handle);
    if (setup.fault == Fault::WRITE) fault_met = true;
    return memory.write(handle, bytes);
  }

  HostFailure close(HostHandle handle) override {
    InHost host;
    check_handle(handle);
    HostFailure result = memory.close(handle);
    if (setup.fault == Fault::CLOSE) {
      fault_met = true;
      return fault_failure(setup);
    }
    return result;
  }
};

// The console of the run under way, which the end checks.
extern FuzzConsole* current_console;

// Run::finish: the end comes after the last update and the restore, and
// throws ProgramEnded with the status.
[[noreturn]] void finish_by_throwing(Run&, int status);

}  // namespace dorva::fuzz_run
