#include "run_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "check.h"
#include "services/console.h"
#include "services/program_end.h"
#include "services/run_time_error.h"

namespace dorva::fuzz_run {
namespace {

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

bool ends_with(Text text, Text end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// ---- the summary as the log shows it ----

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
bool random_sign(std::uint8_t byte) { return byte >= '!' && byte <= 'Z' && std::strchr("\"%&'*+;<>", byte) == nullptr; }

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
    if (rest != separator)
      return separator.substr(0, rest.size()) == rest && space + rest.size() == content.size() ? Layout::PREFIX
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
  rows.reserve(static_cast<std::size_t>(ErrorSite::COUNT));
  for (int site = 0; site < static_cast<int>(ErrorSite::COUNT); ++site) {
    rows.push_back(
        std::string(error_message(status)).append(REPORT_MIDDLE).append(error_location(static_cast<ErrorSite>(site))));
  }
  return rows;
}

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

// ---- what the end looks like ----

constexpr int KNOWN_ERRORS[] = {6, 11, 52, 55, 57, 61, 62, 64, 67, 68, 70, 75, 76};

bool known_error(int status) {
  return std::find(std::begin(KNOWN_ERRORS), std::end(KNOWN_ERRORS), status) != std::end(KNOWN_ERRORS);
}

// The printed items go to the screen, the log, or both (the screen beside a
// redirected log); each is checked where they went.
bool on_screen(const RunEnd& end) { return end.setup.screen_output || end.setup.screen_shown; }
bool log_readable(const RunEnd& end) { return !end.setup.screen_output && !end.console.output_refused; }
bool both_console(const RunEnd& end) { return end.setup.keys_from_terminal && end.setup.screen_output; }
bool end_event(const RunEnd& end) { return end.console.event_taken && end.setup.event == ConsoleEvent::END; }

}  // namespace

int check_every_end(const RunEnd& end) {
  const Screen& screen = end.screen;
  // ---- the end: once, with the last update and the restore ----
  FUZZ_CHECK(end.memory.last_updates == 1 && end.console.restores == 1);
  FUZZ_CHECK(end.memory_files.open_count() == 0);
  FUZZ_CHECK(end.channels.open_count == 0);
  FUZZ_CHECK(end_event(end) == (end.status == ENDED_FROM_OUTSIDE));
  FUZZ_CHECK(!end.console.output_refused || end.status != 0);

  // With both streams redirected the screen is never drawn on.
  if (!on_screen(end) && !end.setup.keys_from_terminal) {
    for (int row = 1; row <= window_rows(screen); ++row) {
      for (int column = 1; column <= screen.columns; ++column) FUZZ_CHECK(screen.cells[row - 1][column - 1] == ' ');
    }
  }

  // Codes that only a host failure, the disk or the input's end can give.
  const int status = end.status;
  const bool fault_met = end.files.fault_met;
  if (status == 62) FUZZ_CHECK(end.memory.read == end.memory.input.size());
  if (fault_met && !end_event(end)) {
    int expected = status_of(fault_failure(end.setup));
    FUZZ_CHECK(status == expected || (status == 61 && end.setup.disk_limited));
  }
  if (status == 67 || status == 70 || status == 76 || status == 75) FUZZ_CHECK(fault_met);
  if (status == 61) FUZZ_CHECK(fault_met || end.setup.disk_limited);
  if (status == 57 && !fault_met) FUZZ_CHECK(end.console.output_refused);

  // The rows above the closing key prompt, when there is one on the screen.
  int above_prompt = screen.row;
  bool prompt_holds = true;
  if (both_console(end) && status != 0 && !end_event(end)) {
    above_prompt = tail_from(screen, screen.row, {CLOSING_PROMPT}, prompt_holds);
    FUZZ_CHECK(prompt_holds);
  }
  return above_prompt;
}

bool summary_expected(const RunEnd& end) {
  const bool break_at_end = end.console.event_at_end && end.setup.event == ConsoleEvent::BREAK;
  // A normal end whose output was refused ends with 57 and no report; no host
  // failure gives 57 then.
  const bool refused_end = end.status == ERROR_DEVICE_IO && end.console.output_refused && !end.files.fault_met;
  return end.status == 0 || break_at_end || refused_end;
}

std::vector<Reading> check_summary(const RunEnd& end, int above_prompt) {
  const Screen& screen = end.screen;
  std::vector<Reading> readings;
  if (log_readable(end)) {
    readings = readings_of_log(end.memory.output, screen.columns);
    FUZZ_CHECK(!readings.empty());
  }
  if (on_screen(end)) {
    // The summary's closing rule right above the cursor (the exam), or above
    // two empty rows (the other modes); an empty row between it and the
    // closing key prompt.
    int bottom = both_console(end) && end.status != 0 ? above_prompt - 1 : screen.row;
    bool exam_holds = false;
    bool other_holds = false;
    tail_from(screen, bottom, {SUMMARY_RULE}, exam_holds);
    tail_from(screen, bottom, {"", "", SUMMARY_RULE}, other_holds);
    FUZZ_CHECK(exam_holds || other_holds);
    FUZZ_CHECK(screen.column == 1);
    if (!log_readable(end)) readings = any_reading(exam_holds, other_holds);
    // A host file's name has no control bytes, so when the window has room
    // for the summary's last lines the file-name label is on the screen.
    int columns = screen.columns;
    int room = rows_of(FILE_LABEL.size(), columns) + rows_of(MAX_ANSWER_LENGTH, columns) +
               rows_of(SUMMARY_RULE.size(), columns) + 3 + (screen.row - bottom);
    if (!end.files.opened.empty() && window_rows(screen) >= room) {
      FUZZ_CHECK(window_text(screen, window_rows(screen)).find("NOME FILE DI USCITA:") != std::string::npos);
    }
  }
  return readings;
}

void check_interrupt(const RunEnd& end, int above_prompt) {
  const Screen& screen = end.screen;
  if (log_readable(end)) FUZZ_CHECK(ends_with(end.memory.output, INTERRUPTED));
  if (!on_screen(end)) return;
  std::size_t columns = static_cast<std::size_t>(screen.columns);
  if (both_console(end)) {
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

void check_report(const RunEnd& end, int above_prompt) {
  if (end_event(end)) return;
  const Screen& screen = end.screen;
  FUZZ_CHECK(known_error(end.status));
  std::vector<std::string> rows = report_rows(end.status);
  if (log_readable(end)) {
    bool reported = false;
    for (const std::string& row : rows) reported = reported || ends_with(end.memory.output, "\r\n" + row + "\r\n");
    FUZZ_CHECK(reported);
  } else if (!on_screen(end)) {
    FUZZ_CHECK(end.console.output_refused);  // the report may have gone with the rest of the output
  }
  if (on_screen(end)) {
    bool reported = false;
    int bottom = both_console(end) ? above_prompt - 1 : above_prompt;
    for (const std::string& row : rows) {
      bool holds = false;
      tail_from(screen, bottom, {row}, holds);
      reported = reported || holds;
    }
    FUZZ_CHECK(reported);
    FUZZ_CHECK(screen.column == 1);
  }
}

void check_files(const RunEnd& end, bool summary_shown, std::vector<Reading> readings) {
  const Setup& setup = end.setup;
  // The summary comes after the file is closed: a host file it names is whole.
  if (summary_shown) {
    FUZZ_CHECK(end.files.opened.size() <= 1);
    if (readings.empty()) readings = any_reading(true, true);
  }
  const bool device = setup.fault == Fault::DEVICE;
  std::size_t used = 0;
  for (const auto& [path, file] : end.memory_files.files) used += file.content.size();
  for (const auto& [path, file] : end.memory_files.files) {
    Text content = file.content;
    bool old = setup.old_file && path == OLD_FILE_PATH && content == OLD_CONTENT;
    if (std::find(end.files.opened.begin(), end.files.opened.end(), path) == end.files.opened.end()) {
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
    bool disk_full = end.status == 61 || end.console.end_in_closing_wait;
    FUZZ_CHECK(layout == Layout::PREFIX && disk_full && setup.disk_limited && used == setup.capacity);
  }
}

void show_run(int status, const MemoryConsole& memory, const Screen& screen, const MemoryFiles& files) {
  std::fprintf(stderr, "status %d, %zu of %zu bytes read, %d updates\n", status, memory.read, memory.input.size(),
               memory.updates);
  show_text("output", memory.output);
  std::fprintf(stderr, "screen %d x %d, cursor at %d,%d:\n", screen.columns, screen.rows, screen.row, screen.column);
  for (int row = 1; row <= screen.rows; ++row) {
    show_text("row",
              Text(reinterpret_cast<const char*>(screen.cells[row - 1]), static_cast<std::size_t>(screen.columns)));
  }
  for (const auto& [path, file] : files.files) show_text(path.c_str(), file.content);
}

}  // namespace dorva::fuzz_run
