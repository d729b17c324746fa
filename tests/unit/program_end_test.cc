#include "services/program_end.h"

#include <gtest/gtest.h>

#include "services/console.h"
#include "services/run_steps.h"
#include "test_run.h"

namespace dorva {
namespace {

int status_of_normal_end(TestRun& t) {
  try {
    end_program(t.run());
  } catch (const ProgramEnded& ended) {
    return ended.status;
  }
  return -1;
}

// The summary is the last output and is still in the stream buffer when the
// run ends: a standard output that refuses it makes the status 57, as one
// that refused the dialogue before it does.
TEST(ProgramEnd, TheStatusSaysWhetherTheWholeOutputWasWritten) {
  struct Case {
    const char* name;
    bool dialogue_refused;
    bool summary_refused;
    int status;
  };
  const Case cases[] = {
      {"everything written", false, false, 0},
      {"the dialogue refused", true, true, ERROR_DEVICE_IO},
      {"only the summary refused", false, true, ERROR_DEVICE_IO},
  };
  for (const Case& c : cases) {
    TestRun t("", {.redirect_output = true});
    t.console().output_fails = c.dialogue_refused;
    print_line(t.run().console, "the dialogue");
    console_flush(t.run().console);
    t.console().output_fails = c.summary_refused;
    print_line(t.run().console, "the summary");
    EXPECT_EQ(status_of_normal_end(t), c.status) << c.name;
    EXPECT_EQ(t.console().restores, 1) << c.name;
  }
}

bool screen_holds(TestRun& t, const std::string& text) {
  for (int row = 1; row <= t.screen().rows; ++row) {
    if (t.row_text(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// A console that closes with dorva keeps the summary until a key comes; one
// that a shell holds, or a run that is not wholly at the console, ends at
// once, as before.
TEST(ProgramEndNormal, WaitsForAKeyOnlyWhenTheConsoleClosesWithIt) {
  struct Case {
    const char* name;
    bool input_is_console, output_is_console, closes_with_program;
    bool waits;
  };
  const Case cases[] = {
      {"a console of its own", true, true, true, true},
      {"a console a shell holds", true, true, false, false},
      {"output redirected", true, false, true, false},
      {"input redirected", false, true, true, false},
  };
  for (const Case& c : cases) {
    TestRun t("k");
    ConsoleAttachment& attached = t.run().console.attached;
    attached.input_is_console = c.input_is_console;
    attached.output_is_console = c.output_is_console;
    attached.closes_with_program = c.closes_with_program;
    print_line(t.run().console, "the summary");
    EXPECT_EQ(status_of_normal_end(t), 0) << c.name;
    EXPECT_EQ(screen_holds(t, "Premere un tasto per tornare al sistema"), c.waits) << c.name;
    EXPECT_EQ(t.console().read, c.waits ? 1u : 0u) << c.name << ": the key taken";
    EXPECT_TRUE(screen_holds(t, "the summary")) << c.name;
  }
}

// A start from the desktop's menu that wrote a file offers to copy it at
// once: C (either case) asks for the copy, any other key ends as before. The
// prompt names the file by its path below the root, or by its own name when
// the path is long; a run that wrote no file of the host offers nothing.
TEST(ProgramEndNormal, OffersTheDesktopStartTheCopyOfItsFile) {
  struct Case {
    const char* name;
    const char* file;  // the practice file's DOS path, or "" when none
    const char* key;
    const char* prompt;
    bool copy_asked;
  };
  const char* long_path = "C:\\CARTELLA.UNO\\CARTELLA.DUE\\CARTELLA.TRE\\ESAME";
  const Case cases[] = {
      {"C", "C:\\ESAME", "C", "Premere C per copiare subito ESAME alla tastiera,", true},
      {"c", "C:\\ESAME", "c", "Premere C per copiare subito ESAME alla tastiera,", true},
      {"another key", "C:\\ESAME", "x", "un altro tasto per tornare al sistema", false},
      {"Enter", "C:\\ESAME", "\r", "Premere C per copiare subito ESAME alla tastiera,", false},
      {"a file in a folder", "C:\\SUB\\PROVA", "c", "Premere C per copiare subito SUB\\PROVA alla tastiera,", true},
      {"a long path", long_path, "c", "Premere C per copiare subito ESAME alla tastiera,", true},
      {"no file of the host", "", "c", "Premere un tasto per tornare al sistema", false},
  };
  for (const Case& c : cases) {
    TestRun t(c.key);
    ConsoleAttachment& attached = t.run().console.attached;
    attached.input_is_console = true;
    attached.output_is_console = true;
    t.run().wait_before_closing = true;
    t.run().practice_file.assign(c.file);
    EXPECT_EQ(status_of_normal_end(t), 0) << c.name;
    EXPECT_TRUE(screen_holds(t, c.prompt)) << c.name;
    EXPECT_EQ(t.console().read, 1u) << c.name << ": the key taken";
    EXPECT_EQ(t.run().copy_asked, c.copy_asked) << c.name;
  }
}

// After the break or an error the closing key prompt comes when both streams
// are the terminal, the full screen or a dumb terminal that shows the log
// line by line; a script's run ends at once.
TEST(ProgramEndAbnormal, AsksForAKeyWhenBothStreamsAreTheTerminal) {
  struct Case {
    const char* name;
    bool input_is_console, output_is_console, line_terminal;
    const char* stream;  // what a redirected standard output got
  };
  const Case cases[] = {
      {"the full screen", true, true, false, ""},
      {"a dumb terminal", false, false, true, "*Interruzione*\r\nPremere un tasto per tornare al sistema\r\n"},
      {"a script", false, false, false, "*Interruzione*"},
  };
  for (const Case& c : cases) {
    TestRun t("\x03k", {.redirect_output = !c.output_is_console});
    ConsoleAttachment& attached = t.console().attached;
    attached.input_is_console = c.input_is_console;
    attached.output_is_console = c.output_is_console;
    attached.line_terminal = c.line_terminal;
    t.console().chunk = 1;  // a key a read, as typed
    console_start(t.run().console, t.console());
    int status = -1;
    try {
      ask_line_or_end(t.run(), "");
    } catch (const ProgramEnded& ended) {
      status = ended.status;
    }
    EXPECT_EQ(status, EXIT_INTERRUPTED) << c.name;
    bool asks = c.input_is_console || c.line_terminal;
    EXPECT_EQ(t.console().read, asks ? 2u : 1u) << c.name << ": the key taken";
    EXPECT_EQ(t.stream_bytes(), c.stream) << c.name;
    if (c.output_is_console) {
      EXPECT_TRUE(screen_holds(t, "Premere un tasto per tornare al sistema")) << c.name;
    }
  }
}

}  // namespace
}  // namespace dorva
