// An in-memory console for tests: keys from a byte string (piped bytes, or the
// bytes a terminal sends), standard output into a string, and every screen
// update counted. It runs the same key decoding as the real consoles.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/keys/host_console.h"
#include "platform/keys/keyboard.h"

namespace dorva {

// How the in-memory console is attached: MemoryConsole(bytes, {.screen_output = true}).
struct MemoryConsoleSetup {
  bool keys_from_terminal = false;  // keys come from a terminal's keyboard (else piped bytes)
  bool screen_output = false;       // standard output is the screen (else redirected)
  int columns = 80;
  int rows = 25;
};

struct MemoryConsole final : HostConsole {
  ConsoleAttachment attached{false, false, false, false, 80, 25, false, false};
  std::string input;                          // what standard input delivers
  std::size_t read = 0;                       // bytes of `input` already handed to the keyboard
  std::size_t chunk = 1024;                   // bytes delivered per wait, as reads of a pipe would
  std::string output;                         // what reached standard output
  std::string echoed;                         // the answers handed over as echoed by the terminal
  bool output_fails = false;                  // standard output refuses every write
  bool input_fails = false;                   // once `input` is used up, reading fails rather than ending
  ConsoleEvent outside = ConsoleEvent::NONE;  // handed out once by take_outside_event
  int updates = 0;                            // present() calls
  int last_updates = 0;                       // present() calls of the last update
  int restores = 0;
  Keyboard keyboard{};

  MemoryConsole(std::string bytes, MemoryConsoleSetup setup)
      : attached{setup.keys_from_terminal, setup.screen_output, false, false, setup.columns, setup.rows, false, false},
        input(std::move(bytes)) {
    keyboard_init(keyboard, setup.keys_from_terminal ? KeySource::TERMINAL : KeySource::PIPED);
  }

  ConsoleAttachment attachment() const override { return attached; }

  bool present(Screen&, ScreenUpdate update) override {
    ++updates;
    if (update == ScreenUpdate::LAST) ++last_updates;
    return true;
  }

  bool write_output(Text bytes) override {
    if (output_fails) return false;
    output.append(bytes);
    return true;
  }

  bool write_echoed_answer(Text bytes) override {
    if (output_fails) return false;
    echoed.append(bytes);
    return true;
  }

  bool take_key(Key& key) override { return keyboard_take_key(keyboard, key); }

  // Delivers the next chunk; an unfinished terminal key is let through when
  // nothing follows, as after the escape timeout.
  ConsoleEvent wait() override {
    if (read >= input.size()) {
      keyboard_input_ended(keyboard, input_fails);
      return keyboard_end_event(keyboard);
    }
    std::uint8_t* space = nullptr;
    int room = keyboard_room(keyboard, space);
    std::size_t count = std::min({chunk, input.size() - read, static_cast<std::size_t>(room)});
    if (count == 0) {
      keyboard_decide_now(keyboard);
      return ConsoleEvent::INPUT;
    }
    std::memcpy(space, input.data() + read, count);
    read += count;
    keyboard_added(keyboard, static_cast<int>(count));
    return ConsoleEvent::INPUT;
  }

  ConsoleEvent take_outside_event() override {
    ConsoleEvent event = outside;
    outside = ConsoleEvent::NONE;
    return event;
  }

  void discard_typeahead() override {}
  void pause(int) override {}
  void restore() override { ++restores; }
};

}  // namespace dorva
