#include "commands/copy_screen.h"

#include <cstdio>
#include <cstring>

#include "commands/command_screen.h"
#include "commands/mark_output.h"
#include "platform/keys/host_console.h"
#include "platform/process/process.h"
#include "platform/terminal/closing_key.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_job.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

// Rows and columns count from 1: the title is row 1, the progress row 2 and the rule row 3.
constexpr int FIRST_COPY_ROW = 4;
constexpr std::uint8_t RULE = 0xC4;  // ─ in code page 437

// "mm:ss" of a count of samples.
void put_time(char* out, std::size_t size, std::uint64_t samples, unsigned rate) {
  // An unknown rate of 0 gives 00:00 instead of a division by zero. At 48000 Hz, 3600000 samples
  // are 75 seconds, shown as 01:15.
  std::uint64_t seconds = rate > 0 ? samples / rate : 0;
  // The minutes wrap at 100 to keep two digits: 6000 seconds show as 00:00.
  std::snprintf(out, size, "%02u:%02u", static_cast<unsigned>(seconds / 60 % 100), static_cast<unsigned>(seconds % 60));
}

enum class ScreenText { NO_SOUND, NO_DEVICE, SENT, SENDING, SPACED_HEADER, HEADER, KEYS, QUESTION };

// A text of the screen. All are looked up at the first drawing: gettext
// allocates at a text's first lookup, and the drawings after it allocate
// nothing.
const char* screen_text(ScreenText which) {
  static const char* const texts[] = {
      tr_sheet(" Sound not available: %s"),
      tr_sheet("no device"),
      tr_sheet(" Sending ended: finish the copy, then F10 or Ctrl+D."),
      tr_sheet(" Sending: %s of %s, groups %u of %u"),
      tr_sheet(" dorva copy  \xC2\xB7  %s  \xC2\xB7  %u words per minute (spaces at %u)"),
      tr_sheet(" dorva copy  \xC2\xB7  %s  \xC2\xB7  %u words per minute"),
      tr_sheet(" Space/Enter: group  Esc: clear the group  Ctrl+D/F10: end  Ctrl+C: quit"),
      tr_sheet(" Still sending. End now? F10/Ctrl+D: yes; any other key: no"),
  };
  return texts[static_cast<int>(which)];
}

// How far the sound is: it never shows what was sent.
void draw_progress(Screen&, const CopyScreenStart& start, char* line, std::size_t size) {
  const CopySound& sound = *start.sound;
  if (sound.device == nullptr && sound.samples_done.load() == 0) {
    std::snprintf(line, size, screen_text(ScreenText::NO_SOUND),
                  sound.report.detail[0] != '\0' ? sound.report.detail : screen_text(ScreenText::NO_DEVICE));
    return;
  }
  if (sound.ended.load()) {
    std::snprintf(line, size, "%s", screen_text(ScreenText::SENT));
    return;
  }
  char done[16];
  char total[16];
  put_time(done, sizeof done, sound.samples_done.load(), sound.source.sample_rate);
  put_time(total, sizeof total, start.samples, sound.source.sample_rate);
  std::snprintf(line, size, screen_text(ScreenText::SENDING), done, total,
                static_cast<unsigned>(sound.groups_done.load()), static_cast<unsigned>(start.groups));
}

void draw_header(Screen& screen, const CopyScreenStart& start) {
  char line[256];
  char name[128];
  TextOut shown{name, sizeof name - 1};
  put_shown_name(shown, start.file, 30);
  name[shown.length] = '\0';
  if (start.effective_wpm != start.wpm) {
    std::snprintf(line, sizeof line, screen_text(ScreenText::SPACED_HEADER), name, start.wpm, start.effective_wpm);
  } else {
    std::snprintf(line, sizeof line, screen_text(ScreenText::HEADER), name, start.wpm);
  }
  if (start.band[0] != '\0') {
    std::size_t used = std::strlen(line);
    std::snprintf(line + used, sizeof line - used, "  \xC2\xB7  %s", start.band);
  }
  put_screen_text(screen, 1, 1, line);
  draw_progress(screen, start, line, sizeof line);
  put_screen_text(screen, 2, 1, line);
  for (int column = 1; column <= screen.columns; ++column) screen_put_cell(screen, 3, column, RULE);
  put_screen_text(screen, screen.rows, 1, screen_text(ScreenText::KEYS));
}

// The groups flow over the rows below the header; the view follows the
// group being typed.
void draw_copy(Screen& screen, const CopyTyping& typing) {
  const int last_row = screen.rows - 1;
  // On a screen of 25 rows the last copy row is 24, which leaves 21 rows for the groups.
  const int visible = last_row - FIRST_COPY_ROW + 1;
  if (visible < 1) return;
  // First the line each byte falls on, to find the line of the cursor.
  const Answer& group = typing.group.answer;
  enum class Pass { FIND_CURSOR, DRAW };
  // Both passes run the same wrapping code, so the cursor line found by the first is the line the
  // second draws it on. A change to the wrapping must stay independent of the pass.
  auto layout = [&](int first_line, Pass pass, int& cursor_line, int& cursor_column) {
    int line = 0;
    int column = 2;
    auto place = [&](int width) {
      // A group that does not fit moves whole to the next line. With 80 columns a group of 5 stays
      // at column 75 but wraps at 76, since 76 + 5 is 81. At column 2 the line is still empty, so
      // a group wider than the window stays there and is clipped.
      if (column + width > screen.columns && column > 2) {
        ++line;
        column = 2;
      }
    };
    auto put = [&](std::uint8_t byte) {
      int row = FIRST_COPY_ROW + line - first_line;
      if (pass == Pass::DRAW && row >= FIRST_COPY_ROW && row <= last_row && column <= screen.columns) {
        screen_put_cell(screen, row, column, byte);
      }
      // The column advances for clipped and undrawn bytes as well, or the two passes would wrap
      // differently.
      ++column;
    };
    int start = 0;
    // The extra round at i == finished_length closes the last group, which has no space after it:
    // "AB CD" gives groups at i = 2 and i = 5.
    for (int i = 0; i <= typing.finished_length; ++i) {
      if (i < typing.finished_length && typing.finished[i] != ' ') continue;
      place(i - start);
      for (int k = start; k < i; ++k) put(static_cast<std::uint8_t>(typing.finished[k]));
      if (i < typing.finished_length) put(' ');
      start = i + 1;
    }
    // One more cell than the group needs, so that the cursor has room after its last byte.
    place(group.length + 1);
    cursor_line = line;
    // Taken before the bytes are put, while `column` is still where the group begins.
    cursor_column = column + typing.group.position;
    for (int k = 0; k < group.length; ++k) put(static_cast<std::uint8_t>(group.bytes[k]));
  };
  int cursor_line = 0;
  int cursor_column = 0;
  layout(0, Pass::FIND_CURSOR, cursor_line, cursor_column);
  int first_line = cursor_line >= visible ? cursor_line - visible + 1 : 0;
  layout(first_line, Pass::DRAW, cursor_line, cursor_column);
  screen.row = FIRST_COPY_ROW + cursor_line - first_line;
  // A group longer than the row would carry the cursor outside the grid.
  screen.column = cursor_column <= screen.columns ? cursor_column : screen.columns;
  screen.insert_cursor = typing.group.insert;
}

// Below this the header and the key line would cover the copy.
constexpr LeastScreen LEAST_SCREEN{20, 6};

bool sound_playing(const CopySound& sound) { return sound.device != nullptr && !sound.ended.load(); }

// The question on the key line: a stray F10 ends nothing.
void draw_question(Screen& screen) {
  for (int column = 1; column <= screen.columns; ++column) screen_put_cell(screen, screen.rows, column, ' ');
  put_screen_text(screen, screen.rows, 1, screen_text(ScreenText::QUESTION));
}

void finish_screen(HostConsole& console, CopyScreen& copy, const CopyScreenStart& start) {
  copy_sound_stop(*start.sound);
  leave_command_screen(copy.screen, console);
}

}  // namespace

bool input_is_typed_at_terminal() { return standard_input_is_terminal() && standard_output_is_terminal(); }

void wait_after_sheet() {
  if (input_is_typed_at_terminal()) wait_for_closing_key(tr_sheet("Press a key to return to the system"));
}

void draw_copy_screen(CopyScreen& copy, const CopyScreenStart& start) {
  blank_screen(copy.screen);
  draw_header(copy.screen, start);
  if (copy.asking_to_end && sound_playing(*start.sound)) draw_question(copy.screen);
  draw_copy(copy.screen, copy.typing);
}

namespace {

// The copy screen needs the console on both sides; else the sound stops and
// the terminal is given back at once.
bool console_shows_the_screen(HostConsole& console, const CopyScreenStart& start) {
  ConsoleAttachment attached = console.attachment();
  if (attached.input_is_console && attached.output_is_console) return true;
  copy_sound_stop(*start.sound);
  console.restore();
  complain("copy", tr("this terminal cannot show the copy screen; pipe the copy in instead"));
  return false;
}

void start_typing(CopyScreen& copy, const HostConsole& console) {
  fit_screen_to_window(copy.screen, console, LEAST_SCREEN, Fit::AT_START);
  typing_start(copy.typing);
  copy.asking_to_end = false;
  copy.ended_early = false;
  copy.groups_sent = 0;
}

enum class TypingEnd : std::uint8_t { ENDED, BREAK };

// One key of the copy; true once it ends the copy. F10 and Ctrl+D end it,
// once asked again while the sound plays; the other function keys do
// nothing, as in the dialogue.
bool take_key(CopyScreen& copy, const CopyScreenStart& start, const Key& key, TypingEnd& end) {
  if (key.name == KeyName::F10 || key.name == KeyName::CTRL_D) {
    bool ended = copy.asking_to_end || !sound_playing(*start.sound);
    copy.asking_to_end = !ended;
    end = TypingEnd::ENDED;
    return ended;
  }
  copy.asking_to_end = false;
  // Ctrl+Z stops the job, as the terminal's own key would (the console
  // gives the terminal back and draws the screen again after `fg`); it
  // types nothing, on Windows either.
  if (key.name == KeyName::CTRL_Z) {
    (void)stop_job_from_keyboard();
    return false;
  }
  TypingResult result = apply_copy_key(copy.typing, key);
  if (result == TypingResult::break_key) {
    end = TypingEnd::BREAK;
    return true;
  }
  if (result == TypingResult::refused) screen_beep(copy.screen);
  return false;
}

// The screen drawn and the keys taken until the copy ends or is broken off.
// A termination from outside stops the sound, gives the terminal back and
// ends the process.
TypingEnd type_the_copy(HostConsole& console, CopyScreen& copy, const CopyScreenStart& start) {
  for (;;) {
    draw_copy_screen(copy, start);
    ConsoleEvent event = show_and_wait(copy.screen, console, LEAST_SCREEN,
                                       [&console, &copy, &start] { finish_screen(console, copy, start); });
    if (event == ConsoleEvent::BREAK) return TypingEnd::BREAK;
    if (event == ConsoleEvent::END_OF_INPUT) return TypingEnd::ENDED;
    Key key;
    TypingEnd end = TypingEnd::ENDED;
    while (console.take_key(key)) {
      if (take_key(copy, start, key, end)) return end;
    }
  }
}

// The copy as typed, read back into signs; false after its line.
bool copy_into_signs(CopyScreen& copy, Signs& copied) {
  TextOut text{copy.copy_text, sizeof copy.copy_text};
  put_typed_copy(copy.typing, text);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(copy.copy_text);
  if (read_signs(bytes, text.length, TextEncoding::utf8, copied) != ReadTrouble::none) {
    complain("copy", tr("the copy holds more than 2048 characters"));
    return false;
  }
  return true;
}

}  // namespace

int take_typed_copy(CopyScreen& copy, const CopyScreenStart& start, Signs& copied) {
  process_start();
  HostConsole& console = system_console();
  if (!console_shows_the_screen(console, start)) return STATUS_TROUBLE;
  start_typing(copy, console);
  if (type_the_copy(console, copy, start) == TypingEnd::BREAK) {
    finish_screen(console, copy, start);
    return STATUS_BREAK;
  }
  // The groups sent are read before the sound stops: its fade ends none.
  copy.ended_early = sound_playing(*start.sound);
  copy.groups_sent = start.sound->groups_done.load();
  finish_screen(console, copy, start);
  return copy_into_signs(copy, copied) ? STATUS_PASSED : STATUS_TROUBLE;
}

}  // namespace dorva
