// The console on a POSIX system: a terminal in raw mode (or the byte streams
// that stand in for it), the screen shown on it through screen_ansi, and
// the signals that reach the program through the self-pipe: the endings, a
// resize, and a stop (the terminal is given back first) with its continuation
// (raw mode again and the whole screen repainted). The terminal's character
// set is the locale's (locale_charset_posix), read only when a standard
// stream is a terminal.
#pragma once

#include "platform/keys/host_console.h"
#include "platform/keys/keyboard.h"
#include "platform/screen/screen_ansi.h"
#include "platform/terminal/terminal_posix.h"

namespace dorva {

class PosixConsole final : public HostConsole {
 public:
  // Takes over a session that terminal_start set up, or one filled in by hand
  // (descriptors of pipes and sockets, for the benchmarks).
  explicit PosixConsole(const TerminalSession& session);
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  ConsoleAttachment attachment() const override;
  void window_size(int& columns, int& rows) const override;
  bool present(Screen& screen, ScreenUpdate update) override;
  bool write_output(Text bytes) override;
  bool write_echoed_answer(Text bytes) override;
  void read_single_keys() override;
  bool take_key(Key& key) override;
  ConsoleEvent wait() override;
  ConsoleEvent take_outside_event() override;
  void discard_typeahead() override;
  void pause(int milliseconds) override;
  void restore() override;

  const TerminalView& view() const { return view_; }

 private:
  ConsoleEvent signal_event();
  bool read_more();
  void give_back_terminal();
  void take_terminal_again();
  void update_size();
  void arm_crash_restore();
  bool line_mode() const;
  bool show_lines(Text bytes);
  void show_open_line_again();

  // The small members come first and the large arrays last, each struct's
  // own fields before its buffer: a run on pipes touches few pages of it.
  TerminalSession terminal_;         // the streams, raw mode and what to restore
  bool last_update_failed_ = false;  // the end's modes may still be on the terminal
  bool single_keys_ = false;         // a dumb terminal hands over single keys (the closing prompt)
  std::size_t open_line_length_ = 0;
  Keyboard keyboard_;        // bytes read from standard input
  TerminalView view_;        // what the terminal shows of the screen
  TerminalCharset charset_;  // the locale's character set, when there is a terminal
  // A dumb terminal's line that is not ended yet (the pending question), as sent
  // to it: shown again after a stop, ended with a line break at the end.
  char open_line_[1024];
};

}  // namespace dorva
