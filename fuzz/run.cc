// The whole dialogue in process, from any input: the console attached as a
// terminal of some size or as pipes (or one of each), the bytes typed or
// piped, a clock that moves on by a step of the input's choosing at every
// reading, in-memory host files with a fault or a small disk, an event from
// outside (a resize, the break, the end), and an end that throws. For every
// input:
// - the run ends in one of its known ways: status 0 after the summary, a
//   run-time error code after its report row, 130 after "*Interruzione*" (or
//   after the summary, for a break from outside that came after the last
//   answer), the end from outside when one came, or 57 without a report
//   when standard output refused the rest of the output;
// - a host file is whole in the layout of its mode, still empty or as it was
//   before, or cut short by a full disk (status 61, the disk full to the byte);
// - the screen keeps the invariants of fuzz_screen at every update, the key
//   line row shows what the key line flag says, the last update comes once and
//   gives the cursor shape back, the console is restored once after it, and
//   nothing is called on the console after that;
// - the program allocates nothing on the heap (the doubles may).
//
// Input: a header of eleven bytes (missing bytes count as 0), then the bytes
// typed or piped.
//   0    bits 0-1 the attachment: 0 keys and screen on a terminal, 1 pipes both
//        ways, 2 piped input and the screen, 3 keys and redirected output (with
//        the screen shown beside it); bits 2-4 the columns and bits 5-7 the
//        rows, from SIZE_COLUMNS, SIZE_ROWS
//   1-4  the clock's first reading: hours, minutes, seconds, hundredths
//   5    the hundredths the clock moves on at every reading
//   6    bit 6: the disk holds (bits 0-5) x 9 bytes; bit 7: C:\ESAME exists
//   7    bits 0-1 the bytes one read delivers (1024, 1, 3, 17); bits 2-4 a
//        fault (see Fault), bits 5-7 its kind
//   8    bits 0-1 the event from outside (none, a resize, the break, the
//        end); bits 2-4 and 5-7 the terminal's new size for a resize
//   9    the wait it comes at; a break or an end that no wait took comes when
//        the program asks at its end (so 0 means: after the last answer)
//   10   bit 0: every read comes after a pause longer than the escape wait, so
//        a key left unfinished at the end of one read is taken as it stands;
//        bit 1: with attachment 3, no terminal to show the screen on; bit 2:
//        with attachment 1, a dumb terminal on both streams, which echoes the
//        answers; bit 3: the Linux console's cursor shapes; bit 4: xterm's Alt
//        mode
//
// With FUZZ_RUN_SHOW set in the environment, each run prints its status, the
// redirected output and the screen to standard error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "check.h"
#include "dialogue/start_up.h"
#include "memory_files.h"
#include "model_terminal.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "services/console.h"
#include "services/file_channel.h"
#include "services/program_end.h"
#include "services/run.h"
#include "services/run_time_error.h"
#include "screen_checks.h"

// The sanitizers' hooks on every malloc and free, where a sanitizer runtime
// is linked (the libFuzzer and the sanitizer builds); elsewhere null, and the
// program's allocations go uncounted.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*, std::size_t),
                                                         void (*on_free)(const volatile void*))
    __attribute__((weak));

using namespace dorva;

namespace {

// ---- the input ----

constexpr std::size_t HEADER_SIZE = 11;
constexpr int SIZE_COLUMNS[8] = {80, 1, 5, 28, 49, 50, 132, 400};
constexpr int SIZE_ROWS[8] = {25, 1, 2, 3, 8, 16, 50, 120};
constexpr std::size_t CHUNKS[4] = {1024, 1, 3, 17};
constexpr std::size_t DISK_STEP = 9;
constexpr Text OLD_FILE_PATH = "C:\\ESAME";
constexpr Text OLD_CONTENT = "an older file of the same name\r\n";

enum class Fault : std::uint8_t {
  NONE,
  OPEN,      // every open fails (kind: the failure)
  WRITE,     // every write fails, writing nothing (kind: full disk, device failed, no access)
  TRUNCATE,  // cutting the file fails and leaves it as it was (kind: the failure)
  CLOSE,     // the close fails, the handle gone all the same (kind: the failure)
  DEVICE,    // the host entry is a character device
  OUTPUT,    // standard output refuses writes after (kind x 256) bytes
  NONE_TOO,  // no fault either
};

struct Setup {
  bool keys_from_terminal;
  bool screen_output;
  bool screen_shown;    // the screen beside the redirected output
  bool answers_echoed;  // a dumb terminal shows the answers itself
  bool linux_cursor;
  bool alt_escape;
  int columns, rows;
  int clock_start;  // hundredths since midnight
  int clock_step;
  bool disk_limited;
  std::size_t capacity;
  bool old_file;
  std::size_t chunk;
  Fault fault;
  int fault_kind;
  ConsoleEvent event;
  int event_columns, event_rows;
  int event_wait;
  bool pauses;
};

constexpr int DAY = 24 * 60 * 60 * 100;

Setup read_setup(const std::uint8_t* header) {
  Setup setup{};
  int attachment = header[0] & 3;
  setup.keys_from_terminal = attachment == 0 || attachment == 3;
  setup.screen_output = attachment == 0 || attachment == 2;
  setup.columns = SIZE_COLUMNS[header[0] >> 2 & 7];
  setup.rows = SIZE_ROWS[header[0] >> 5 & 7];
  setup.clock_start = ((header[1] % 24 * 60 + header[2] % 60) * 60 + header[3] % 60) * 100 + header[4] % 100;
  setup.clock_step = header[5];
  setup.disk_limited = (header[6] & 0x40) != 0;
  setup.capacity = (header[6] & 0x3F) * DISK_STEP;
  setup.chunk = CHUNKS[header[7] & 3];
  setup.fault = static_cast<Fault>(header[7] >> 2 & 7);
  setup.fault_kind = header[7] >> 5;
  setup.old_file = (header[6] & 0x80) != 0 && setup.fault != Fault::DEVICE;
  constexpr ConsoleEvent EVENTS[4] = {ConsoleEvent::NONE, ConsoleEvent::REDRAW, ConsoleEvent::BREAK,
                                      ConsoleEvent::END};
  setup.event = EVENTS[header[8] & 3];
  setup.event_columns = SIZE_COLUMNS[header[8] >> 2 & 7];
  setup.event_rows = SIZE_ROWS[header[8] >> 5 & 7];
  setup.event_wait = header[9];
  setup.pauses = (header[10] & 1) != 0;
  setup.screen_shown = attachment == 3 && (header[10] & 2) == 0;
  setup.answers_echoed = attachment == 1 && (header[10] & 4) != 0;
  setup.linux_cursor = (header[10] & 8) != 0;
  setup.alt_escape = (header[10] & 16) != 0;
  return setup;
}

HostFailure fault_failure(const Setup& setup) {
  if (setup.fault == Fault::WRITE) {
    constexpr HostFailure WRITE_FAILURES[3] = {HostFailure::DISK_FULL, HostFailure::DEVICE_FAILED,
                                               HostFailure::ACCESS_DENIED};
    return WRITE_FAILURES[setup.fault_kind % 3];
  }
  return static_cast<HostFailure>(1 + setup.fault_kind);
}

// The exit status each host failure gives, as the program documents them.
int status_of(HostFailure failure) {
  switch (failure) {
    case HostFailure::NONE: return 0;
    case HostFailure::NO_SUCH_DRIVE: return 68;
    case HostFailure::BAD_NAME: return 64;
    case HostFailure::PATH_NOT_FOUND: return 76;
    case HostFailure::ACCESS_DENIED: return 75;
    case HostFailure::READ_ONLY_MEDIUM: return 70;
    case HostFailure::TOO_MANY_FILES: return 67;
    case HostFailure::DISK_FULL: return 61;
    case HostFailure::DEVICE_FAILED: return 57;
    case HostFailure::LOCKED: return 70;
    case HostFailure::RESERVED_NAME: return 68;
    case HostFailure::NAME_TAKEN: return 75;
  }
  return -1000;
}

// ---- heap allocations of the program ----

// Counted while the program runs, except inside the doubles (host_depth > 0).
thread_local bool counting = false;
thread_local int host_depth = 0;
thread_local long program_allocations = 0;

struct InHost {
  InHost() { ++host_depth; }
  ~InHost() { --host_depth; }
  InHost(const InHost&) = delete;
  InHost& operator=(const InHost&) = delete;
};

void on_malloc(const volatile void*, std::size_t) {
  if (counting && host_depth == 0) ++program_allocations;
}
void on_free(const volatile void*) {}

// ---- the doubles around the in-memory ones ----

struct TickingClock final : Clock {
  mutable int now = 0;
  int step = 0;
  TimeOfDay time_of_day() const override {
    int reading = now;
    now = (now + step) % DAY;
    return TimeOfDay{reading / 360000, reading / 6000 % 60, reading / 100 % 60, reading % 100};
  }
};

Screen key_line_model;

// The console the run sees: the in-memory one, with every update played on a
// model terminal and checked, the event from outside, and the output fault.
struct FuzzConsole final : HostConsole {
  MemoryConsole& memory;
  const Setup& setup;
  TerminalView& view;
  ModelTerminal& terminal;
  int waits = 0;
  bool event_taken = false;     // the event came (through a wait or at the end)
  bool event_at_end = false;    // it came through take_outside_event
  bool closing_wait = false;    // the closing key prompt waits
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

  bool present(Screen& screen, bool last) override {
    FUZZ_CHECK(!last_presented && !released);
    check_cursor(screen);
    // The key line row is what drawing the key line gives for its flag.
    key_line_model.columns = screen.columns;
    key_line_model.rows = screen.rows;
    key_line_model.key_line = screen.key_line;
    screen_draw_key_line(key_line_model);
    FUZZ_CHECK(std::memcmp(key_line_model.cells[screen.rows - 1], screen.cells[screen.rows - 1],
                           static_cast<std::size_t>(screen.columns)) == 0);
    view.closing = last;
    present_and_compare(view, screen, terminal);
    if (last) {
      last_presented = true;
      FUZZ_CHECK(terminal.shape <= 0);  // never changed, or given back
    }
    return memory.present(screen, last);
  }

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
      memory.keyboard.flush_partial = true;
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

  void check_handle(int handle) const {
    FUZZ_CHECK(handle >= 0 && static_cast<std::size_t>(handle) < memory.open_handles.size());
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

  HostFailure truncate(int handle) override {
    InHost host;
    check_handle(handle);
    if (setup.fault == Fault::TRUNCATE) {
      fault_met = true;
      return fault_failure(setup);
    }
    return memory.truncate(handle);
  }

  HostFailure write(int handle, Text bytes) override {
    InHost host;
    check_handle(handle);
    if (setup.fault == Fault::WRITE) fault_met = true;
    return memory.write(handle, bytes);
  }

  HostFailure close(int handle) override {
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

// ---- the program's end ----

FuzzConsole* current_console = nullptr;

[[noreturn]] void finish_by_throwing(Run&, int status) {
  // The end comes after the last update and the restore.
  FUZZ_CHECK(current_console->released);
  ++host_depth;  // the exception is the harness's
  throw ProgramEnded{status};
}

// ---- the texts the checks look for ----

constexpr Text SUMMARY_RULE =
    "   \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
constexpr Text TOTAL_LINE = "     GRUPPI TOTALI :  48                ";
constexpr Text FILE_LABEL = "     NOME FILE DI USCITA:   ";
constexpr Text LETTERS_LABEL = "     GRUPPI DI LETTERE  :   ";
constexpr Text DIGITS_LABEL = "     GRUPPI DI NUMERI   :   ";
constexpr Text SET_HEADING = "     GRUPPI formati dai seguenti caratteri :   ";
constexpr Text SET_INDENT = "     ";
constexpr Text RANDOM_LINE_1 = "     SONO STATI CREATI DEI GRUPPI RANDOM";
constexpr Text RANDOM_LINE_2 = "     CON TUTTI I CARATTERI DI USO CORRENTE ...";
constexpr Text REPORT_MIDDLE = " nel modulo DORVA    all'indirizzo ";
constexpr Text INTERRUPTED = "*Interruzione*";
constexpr Text CLOSING_PROMPT = "Premere un tasto per tornare al sistema";

bool ends_with(Text text, Text end) { return text.size() >= end.size() && text.substr(text.size() - end.size()) == end; }

// ---- the summary as the log shows it ----

enum class Kind : std::uint8_t { EXAM, LEARNING, RANDOM };

// What the summary says about the file: its mode, and the digit groups or the
// characters when they are known.
struct Reading {
  explicit Reading(Kind kind) : kind(kind) {}
  Kind kind;
  bool number_known = false;
  std::int16_t number = 0;
  bool set_known = false;
  std::string set;
};

// Printed items under the placement rule, as the redirected output gets them.
struct LogWriter {
  explicit LogWriter(int columns) : columns(columns) {}
  int columns;
  int column = 1;
  std::string out;

  void item(Text text) {
    if (static_cast<int>(text.size()) > columns + 1 - column && column != 1) line_break();
    out.append(text);
    column += static_cast<int>(text.size());
  }
  void line(Text text) {
    item(text);
    line_break();
  }
  void line_break() {
    out.append("\r\n");
    column = 1;
  }
};

std::string number_item(std::int16_t value) {
  std::string item(1, value < 0 ? '-' : ' ');
  item += std::to_string(value < 0 ? -static_cast<int>(value) : static_cast<int>(value));
  return item + ' ';
}

std::string summary_bytes(int columns, const Reading& reading, Text name) {
  LogWriter log(columns);
  for (int i = 0; i < 5; ++i) log.line("");
  log.line(SUMMARY_RULE);
  log.line(TOTAL_LINE);
  switch (reading.kind) {
    case Kind::EXAM:
      log.item(LETTERS_LABEL);
      log.line(number_item(static_cast<std::int16_t>(48 - reading.number)));
      log.item(DIGITS_LABEL);
      log.line(number_item(reading.number));
      break;
    case Kind::LEARNING:
      log.line(SET_HEADING);
      log.item(SET_INDENT);
      log.line(reading.set);
      break;
    case Kind::RANDOM:
      log.line("");
      log.line(RANDOM_LINE_1);
      log.line(RANDOM_LINE_2);
      log.line("");
      break;
  }
  log.item(FILE_LABEL);
  log.line(name);
  log.line(SUMMARY_RULE);
  if (reading.kind != Kind::EXAM) {
    log.line("");
    log.line("");
  }
  return log.out;
}

std::vector<std::size_t> occurrences(Text text, Text what) {
  std::vector<std::size_t> found;
  for (std::size_t at = text.find(what); at != Text::npos; at = text.find(what, at + 1)) found.push_back(at);
  return found;
}

// The digit-groups item that ends `before` (then CR LF): " 8 ", "-3 ".
bool read_number_item(Text before, std::int16_t& number) {
  if (!ends_with(before, " \r\n")) return false;
  Text rest = before.substr(0, before.size() - 3);
  std::size_t digits_start = rest.size();
  while (digits_start > 0 && rest[digits_start - 1] >= '0' && rest[digits_start - 1] <= '9') --digits_start;
  std::size_t count = rest.size() - digits_start;
  if (count == 0 || count > 5 || digits_start == 0) return false;
  char sign = rest[digits_start - 1];
  if (sign != ' ' && sign != '-') return false;
  long value = std::stol(std::string(rest.substr(digits_start)));
  if (sign == '-') value = -value;
  if (value < -32768 || value > 32767) return false;
  number = static_cast<std::int16_t>(value);
  return true;
}

// Every reading of the log under which it ends with a whole summary. The
// answers echoed before it may hold the summary's own texts, so each place
// of the file-name label (and of the set heading) is tried.
std::vector<Reading> readings_of_log(Text log, int columns) {
  std::vector<Reading> readings;
  auto try_reading = [&](const Reading& reading, Text name) {
    if (ends_with(log, summary_bytes(columns, reading, name))) readings.push_back(reading);
  };
  std::string exam_tail = std::string("\r\n").append(SUMMARY_RULE).append("\r\n");
  std::string other_tail = exam_tail + "\r\n\r\n";
  for (std::size_t label : occurrences(log, FILE_LABEL)) {
    Text before = log.substr(0, label);
    Text after = log.substr(label + FILE_LABEL.size());
    for (bool exam : {true, false}) {
      Text tail = exam ? Text(exam_tail) : Text(other_tail);
      if (!ends_with(after, tail)) continue;
      Text name_part = after.substr(0, after.size() - tail.size());
      std::vector<Text> names{name_part};
      if (name_part.substr(0, 2) == "\r\n") names.push_back(name_part.substr(2));
      for (Text name : names) {
        if (exam) {
          Reading reading(Kind::EXAM);
          if (read_number_item(before, reading.number)) {
            reading.number_known = true;
            try_reading(reading, name);
          }
          continue;
        }
        try_reading(Reading(Kind::RANDOM), name);
        std::string heading = std::string(SET_HEADING).append("\r\n").append(SET_INDENT);
        for (std::size_t at : occurrences(before, heading)) {
          Text set_part = before.substr(at + heading.size());
          if (!ends_with(set_part, "\r\n")) continue;
          set_part.remove_suffix(2);
          std::vector<Text> sets{set_part};
          if (set_part.substr(0, 2) == "\r\n") sets.push_back(set_part.substr(2));
          for (Text set : sets) {
            if (set.empty() || set.size() > MAX_ANSWER_LENGTH) continue;
            Reading reading(Kind::LEARNING);
            reading.set_known = true;
            reading.set.assign(set);
            try_reading(reading, name);
          }
        }
      }
    }
  }
  return readings;
}

// ---- the practice file ----

enum class Layout : std::uint8_t { INVALID, PREFIX, COMPLETE };

constexpr Text HEADER_LINE = " VVVVV \r\n";
constexpr int SLOTS = 48;

bool is_letter(std::uint8_t byte) { return byte >= 'A' && byte <= 'Z'; }
bool is_digit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }
bool random_sign(std::uint8_t byte) {
  return byte >= '!' && byte <= 'Z' && std::strchr("\"%&'*+;<>", byte) == nullptr;
}

// A group of the exam: five letters or five digits, or none.
bool exam_group_so_far(Text group) {
  if (group.size() > 5) return false;
  bool letters = true;
  bool digits = true;
  for (char byte : group) {
    letters = letters && is_letter(static_cast<std::uint8_t>(byte));
    digits = digits && is_digit(static_cast<std::uint8_t>(byte));
  }
  return letters || digits;
}

bool random_group_so_far(Text group) {
  if (group.size() > 9) return false;
  for (char byte : group) {
    if (!random_sign(static_cast<std::uint8_t>(byte))) return false;
  }
  return true;
}

// The separator after a slot: a blank, and CR LF after every fifth slot and
// the last.
Text separator_after(int slot) { return slot % 5 == 0 || slot == SLOTS ? Text(" \r\n") : Text(" "); }

// A learning file: five bytes of the set a slot. A device gets no 1Ah bytes,
// so there a group of the set's 1Ah bytes may come shorter; the groups may
// hold blanks and line breaks too, so every length is followed through.
Layout learning_layout(Text content, const Reading& reading, bool device) {
  bool short_groups = device && (!reading.set_known || reading.set.find('\x1a') != std::string::npos);
  auto allowed = [&](char byte) {
    if (device && byte == '\x1a') return false;
    return !reading.set_known || reading.set.find(byte) != std::string::npos;
  };
  std::vector<char> at(content.size() + 1, 0);  // places a slot can start at
  at[HEADER_LINE.size()] = 1;
  bool prefix = false;
  for (int slot = 1; slot <= SLOTS; ++slot) {
    std::vector<char> next(content.size() + 1, 0);
    Text separator = separator_after(slot);
    for (std::size_t start = 0; start <= content.size(); ++start) {
      if (!at[start]) continue;
      if (start == content.size()) prefix = true;
      for (std::size_t length = short_groups ? 0 : 5; length <= 5; ++length) {
        std::size_t end = start + length;
        bool fits = true;
        for (std::size_t i = start; i < std::min(end, content.size()) && fits; ++i) fits = allowed(content[i]);
        if (!fits) continue;
        if (end + separator.size() > content.size()) {
          // The content stops inside the group or its separator.
          Text rest = content.substr(std::min(end, content.size()));
          if (rest == separator.substr(0, rest.size())) prefix = true;
          continue;
        }
        if (content.substr(end, separator.size()) == separator) next[end + separator.size()] = 1;
      }
    }
    at.swap(next);
  }
  if (at[content.size()]) return Layout::COMPLETE;
  return prefix ? Layout::PREFIX : Layout::INVALID;
}

// How `content` stands to a practice file of the reading's mode: whole (and
// in keeping with what the summary says), the start of one, or neither.
Layout layout_of(Text content, const Reading& reading, bool device) {
  if (content.substr(0, HEADER_LINE.size()) != HEADER_LINE) {
    return HEADER_LINE.substr(0, content.size()) == content ? Layout::PREFIX : Layout::INVALID;
  }
  if (reading.kind == Kind::LEARNING) return learning_layout(content, reading, device);
  std::size_t at = HEADER_LINE.size();
  int letters = 0;
  int digits = 0;
  int empty = 0;
  for (int slot = 1; slot <= SLOTS; ++slot) {
    std::size_t space = content.find(' ', at);
    Text group = content.substr(at, space == Text::npos ? Text::npos : space - at);
    bool so_far = reading.kind == Kind::EXAM ? exam_group_so_far(group) : random_group_so_far(group);
    if (!so_far) return Layout::INVALID;
    if (space == Text::npos) return Layout::PREFIX;
    if (reading.kind == Kind::EXAM) {
      if (group.empty()) ++empty;
      else if (group.size() != 5) return Layout::INVALID;
      else if (is_letter(static_cast<std::uint8_t>(group[0]))) ++letters;
      else ++digits;
    } else if (group.size() < 2) {
      return Layout::INVALID;
    }
    Text separator = separator_after(slot);
    Text rest = content.substr(space, separator.size());
    if (rest != separator) return separator.substr(0, rest.size()) == rest && space + rest.size() == content.size()
                                      ? Layout::PREFIX
                                      : Layout::INVALID;
    at = space + separator.size();
  }
  if (at != content.size()) return Layout::INVALID;
  if (reading.kind == Kind::EXAM) {
    // A slot stays empty only when the spacing is negative, and then no
    // letter group is ever drawn.
    if (empty > 0 && letters > 0) return Layout::INVALID;
    if (reading.number_known) {
      int asked = reading.number == 0 ? 8 : reading.number;
      if (asked >= 1 && asked <= 49 && (empty > 0 || digits > asked)) return Layout::INVALID;
      if ((asked >= 50 || asked == -32768) && digits != SLOTS) return Layout::INVALID;
      if (asked < 0 && asked > -32768 && letters > 0) return Layout::INVALID;
    }
  }
  return Layout::COMPLETE;
}

Layout best_layout(Text content, const std::vector<Reading>& readings, bool device) {
  Layout best = Layout::INVALID;
  for (const Reading& reading : readings) {
    Layout layout = layout_of(content, reading, device);
    if (layout == Layout::COMPLETE) return layout;
    if (layout == Layout::PREFIX) best = layout;
  }
  return best;
}

std::vector<Reading> any_reading(bool exam, bool others) {
  std::vector<Reading> readings;
  if (exam) readings.push_back(Reading(Kind::EXAM));
  if (others) {
    readings.push_back(Reading(Kind::LEARNING));
    readings.push_back(Reading(Kind::RANDOM));
  }
  return readings;
}

// ---- the screen ----

int rows_of(std::size_t length, int columns) {
  return length == 0 ? 1 : static_cast<int>((length + static_cast<std::size_t>(columns) - 1) / columns);
}

// The bytes of `text` from column 1 of `first_row` on, wrapped at the row's
// end; rows above the window are not looked at (they scrolled away).
bool block_holds(const Screen& screen, int first_row, Text text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int row = first_row + static_cast<int>(i / static_cast<std::size_t>(screen.columns));
    int column = static_cast<int>(i % static_cast<std::size_t>(screen.columns)) + 1;
    if (row < 1) continue;
    if (row > window_rows(screen)) return false;
    if (screen.cells[row - 1][column - 1] != byte_at(text, i)) return false;
  }
  return true;
}

// Lines (each starting in column 1) that end on the row above `row`, the
// last given first; an empty line is a row whose content is not looked at.
// Returns the first row of the topmost line.
int tail_from(const Screen& screen, int row, const std::vector<Text>& lines_bottom_up, bool& holds) {
  holds = true;
  for (Text line : lines_bottom_up) {
    int first = row - rows_of(line.size(), screen.columns);
    if (!line.empty() && !block_holds(screen, first, line)) holds = false;
    row = first;
  }
  return row;
}

std::string window_text(const Screen& screen, int last_row) {
  std::string text;
  for (int row = 1; row <= last_row; ++row) {
    text.append(reinterpret_cast<const char*>(screen.cells[row - 1]), static_cast<std::size_t>(screen.columns));
  }
  return text;
}

std::vector<std::string> report_rows(int status) {
  std::vector<std::string> rows;
  for (int site = 0; site < static_cast<int>(ErrorSite::COUNT); ++site) {
    rows.push_back(std::string(error_message(status))
                       .append(REPORT_MIDDLE)
                       .append(error_location(static_cast<ErrorSite>(site))));
  }
  return rows;
}

// ---- what a run did, for reading a finding ----

void show_text(const char* label, Text text) {
  std::fprintf(stderr, "%s (%zu bytes):\n", label, text.size());
  for (char byte : text) {
    auto value = static_cast<std::uint8_t>(byte);
    if (value == '\n') std::fputs("\\n\n", stderr);
    else if (value == '\r') std::fputs("\\r", stderr);
    else if (value >= 0x20 && value < 0x7F) std::fputc(value, stderr);
    else std::fprintf(stderr, "\\x%02X", value);
  }
  std::fputs("\n", stderr);
}

void show_run(int status, const MemoryConsole& memory, const Screen& screen, const MemoryFiles& files) {
  std::fprintf(stderr, "status %d, %zu of %zu bytes read, %d updates\n", status, memory.read, memory.input.size(),
               memory.updates);
  show_text("output", memory.output);
  std::fprintf(stderr, "screen %d x %d, cursor at %d,%d:\n", screen.columns, screen.rows, screen.row, screen.column);
  for (int row = 1; row <= screen.rows; ++row) {
    show_text("row", Text(reinterpret_cast<const char*>(screen.cells[row - 1]), static_cast<std::size_t>(screen.columns)));
  }
  for (const auto& [path, file] : files.files) show_text(path.c_str(), file.content);
}

// ---- one run ----

alignas(Run) unsigned char run_storage[sizeof(Run)];
ChannelTable channels;
TerminalView view;
ModelTerminal terminal;

constexpr int KNOWN_ERRORS[] = {6, 11, 52, 55, 57, 61, 62, 64, 67, 68, 70, 75, 76};

bool known_error(int status) {
  return std::find(std::begin(KNOWN_ERRORS), std::end(KNOWN_ERRORS), status) != std::end(KNOWN_ERRORS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool allocations_counted =
      __sanitizer_install_malloc_and_free_hooks != nullptr &&
      __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
  std::uint8_t header[HEADER_SIZE] = {};
  std::memcpy(header, data, std::min(size, HEADER_SIZE));
  const Setup setup = read_setup(header);
  std::string typed;
  if (size > HEADER_SIZE) typed.assign(reinterpret_cast<const char*>(data) + HEADER_SIZE, size - HEADER_SIZE);

  MemoryConsole memory(typed, setup.keys_from_terminal, setup.screen_output, setup.columns, setup.rows);
  memory.chunk = setup.chunk;
  memory.attached.screen_shown = setup.screen_shown;
  memory.attached.answers_echoed = setup.answers_echoed;
  view_init(view, -1, setup.columns, setup.rows);
  if (setup.linux_cursor) view.cursor_style = CursorStyle::LINUX;
  view.alt_escape = setup.alt_escape;
  terminal.start(view.columns, view.rows);
  FuzzConsole console(memory, setup, view, terminal);
  current_console = &console;

  MemoryFiles memory_files;
  if (setup.disk_limited) memory_files.capacity = setup.capacity;
  if (setup.old_file) memory_files.files[std::string(OLD_FILE_PATH)].content = OLD_CONTENT;
  if (setup.fault == Fault::WRITE) memory_files.write_error = fault_failure(setup);
  FuzzFiles files(memory_files, setup);
  TickingClock clock;
  clock.now = setup.clock_start;
  clock.step = setup.clock_step;

  // As main makes it: the run's state in storage that holds no zeros, the
  // channel table all zero.
  std::memset(run_storage, 0xA5, sizeof run_storage);
  Run& run = *new (run_storage) Run;
  std::memset(static_cast<void*>(&channels), 0, sizeof channels);
  run.channels = &channels;
  run.clock = &clock;
  run.files = &files;
  run.finish = finish_by_throwing;

  int status = 0;
  bool ended = false;
  host_depth = 0;
  program_allocations = 0;
  counting = true;
  try {
    console_start(run.console, console);
    run_program(run);
  } catch (const ProgramEnded& end) {
    status = end.status;
    ended = true;
  } catch (const std::logic_error&) {
    FUZZ_CHECK(!"a host file handle used after its close");
  }
  counting = false;
  host_depth = 0;
  if (std::getenv("FUZZ_RUN_SHOW") != nullptr) {
    show_run(status, memory, run.console.screen, memory_files);
    if (allocations_counted) std::fprintf(stderr, "heap allocations of the program: %ld\n", program_allocations);
    else std::fprintf(stderr, "heap allocations of the program: not counted here\n");
  }
  FUZZ_CHECK(ended);
  FUZZ_CHECK(!allocations_counted || program_allocations == 0);

  // ---- the end: once, with the last update and the restore ----
  FUZZ_CHECK(memory.last_updates == 1 && console.restores == 1);
  FUZZ_CHECK(memory_files.open_count() == 0);
  FUZZ_CHECK(channels.open_count == 0);

  const Screen& screen = run.console.screen;
  // The printed items go to the screen, the log, or both (the screen beside a
  // redirected log); each is checked where they went.
  const bool on_screen = setup.screen_output || setup.screen_shown;
  const bool log_readable = !setup.screen_output && !console.output_refused;
  const bool both_console = setup.keys_from_terminal && setup.screen_output;
  const Text log = memory.output;
  const bool end_event = console.event_taken && setup.event == ConsoleEvent::END;
  const bool break_at_end = console.event_at_end && setup.event == ConsoleEvent::BREAK;
  FUZZ_CHECK(end_event == (status == ENDED_FROM_OUTSIDE));
  FUZZ_CHECK(!console.output_refused || status != 0);

  // With both streams redirected the screen is never drawn on.
  if (!on_screen && !setup.keys_from_terminal) {
    for (int row = 1; row <= window_rows(screen); ++row) {
      for (int column = 1; column <= screen.columns; ++column) FUZZ_CHECK(screen.cells[row - 1][column - 1] == ' ');
    }
  }

  // The rows above the closing key prompt, when there is one on the screen.
  int above_prompt = screen.row;
  bool prompt_holds = true;
  if (both_console && status != 0 && !end_event) {
    above_prompt = tail_from(screen, screen.row, {CLOSING_PROMPT}, prompt_holds);
    FUZZ_CHECK(prompt_holds);
  }

  // What the file may be, from the summary. A normal end whose output was
  // refused ends with 57 and no report; no host failure gives 57 then.
  const bool refused_end = status == ERROR_DEVICE_IO && console.output_refused && !files.fault_met;
  std::vector<Reading> readings;
  bool summary_shown = false;
  if (status == 0 || break_at_end || refused_end) {
    summary_shown = true;
    if (log_readable) {
      readings = readings_of_log(log, screen.columns);
      FUZZ_CHECK(!readings.empty());
    }
    if (on_screen) {
      // The summary's closing rule right above the cursor (the exam), or above
      // two empty rows (the other modes); an empty row between it and the
      // closing key prompt.
      int bottom = both_console && status != 0 ? above_prompt - 1 : screen.row;
      bool exam_holds = false;
      bool other_holds = false;
      tail_from(screen, bottom, {SUMMARY_RULE}, exam_holds);
      tail_from(screen, bottom, {"", "", SUMMARY_RULE}, other_holds);
      FUZZ_CHECK(exam_holds || other_holds);
      FUZZ_CHECK(screen.column == 1);
      if (!log_readable) readings = any_reading(exam_holds, other_holds);
      // A host file's name has no control bytes, so when the window has room
      // for the summary's last lines the file-name label is on the screen.
      int columns = screen.columns;
      int room = rows_of(FILE_LABEL.size(), columns) + rows_of(MAX_ANSWER_LENGTH, columns) +
                 rows_of(SUMMARY_RULE.size(), columns) + 3 + (screen.row - bottom);
      if (!files.opened.empty() && window_rows(screen) >= room) {
        FUZZ_CHECK(window_text(screen, window_rows(screen)).find("NOME FILE DI USCITA:") != std::string::npos);
      }
    }
  } else if (status == EXIT_INTERRUPTED) {
    if (log_readable) FUZZ_CHECK(ends_with(log, INTERRUPTED));
    if (on_screen) {
      std::size_t columns = static_cast<std::size_t>(screen.columns);
      if (both_console) {
        // The message ends on the row above the closing key prompt.
        int last = above_prompt - 1;
        if (last >= rows_of(INTERRUPTED.size(), screen.columns) + 1) {
          std::string text = window_text(screen, last);
          std::size_t found = text.rfind(INTERRUPTED);
          FUZZ_CHECK(found != std::string::npos && found + INTERRUPTED.size() > (last - 1) * columns);
        }
      } else {
        // The message ends at the cursor.
        std::size_t cursor = (screen.row - 1) * columns + (screen.column - 1);
        std::string text = window_text(screen, screen.row);
        for (std::size_t i = 0; i < INTERRUPTED.size() && i < cursor; ++i) {
          FUZZ_CHECK(text[cursor - 1 - i] == INTERRUPTED[INTERRUPTED.size() - 1 - i]);
        }
      }
    }
  } else if (!end_event) {
    FUZZ_CHECK(known_error(status));
    std::vector<std::string> rows = report_rows(status);
    if (log_readable) {
      bool reported = false;
      for (const std::string& row : rows) reported = reported || ends_with(log, "\r\n" + row + "\r\n");
      FUZZ_CHECK(reported);
    } else if (!on_screen) {
      FUZZ_CHECK(console.output_refused);  // the report may have gone with the rest of the output
    }
    if (on_screen) {
      bool reported = false;
      int bottom = both_console ? above_prompt - 1 : above_prompt;
      for (const std::string& row : rows) {
        bool holds = false;
        tail_from(screen, bottom, {row}, holds);
        reported = reported || holds;
      }
      FUZZ_CHECK(reported);
      FUZZ_CHECK(screen.column == 1);
    }
  }

  // Codes that only a host failure, the disk or the input's end can give.
  if (status == 62) FUZZ_CHECK(memory.read == memory.input.size());
  if (files.fault_met && !end_event) {
    int expected = status_of(fault_failure(setup));
    FUZZ_CHECK(status == expected || (status == 61 && setup.disk_limited));
  }
  if (status == 67 || status == 70 || status == 76 || status == 75) FUZZ_CHECK(files.fault_met);
  if (status == 61) FUZZ_CHECK(files.fault_met || setup.disk_limited);
  if (status == 57 && !files.fault_met) FUZZ_CHECK(console.output_refused);

  // ---- the files ----
  // The summary comes after the file is closed: a host file it names is whole.
  if (summary_shown) {
    FUZZ_CHECK(files.opened.size() <= 1);
    if (readings.empty()) readings = any_reading(true, true);
  }
  const bool device = setup.fault == Fault::DEVICE;
  std::size_t used = 0;
  for (const auto& [path, file] : memory_files.files) used += file.content.size();
  for (const auto& [path, file] : memory_files.files) {
    Text content = file.content;
    bool old = setup.old_file && path == OLD_FILE_PATH && content == OLD_CONTENT;
    if (std::find(files.opened.begin(), files.opened.end(), path) == files.opened.end()) {
      FUZZ_CHECK(old);  // nothing else is there unless the run made it
      continue;
    }
    if (summary_shown) {
      FUZZ_CHECK(best_layout(content, readings, device) == Layout::COMPLETE);
      continue;
    }
    if (content.empty() || old) continue;
    Layout layout = best_layout(content, any_reading(true, true), device);
    if (layout == Layout::COMPLETE) continue;
    // Only a full disk leaves the start of a file (its report may be followed
    // by the end from outside while the closing key prompt waits).
    bool disk_full = status == 61 || console.end_in_closing_wait;
    FUZZ_CHECK(layout == Layout::PREFIX && disk_full && setup.disk_limited && used == setup.capacity);
  }
  return 0;
}
