#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/process/command_words.h"
#include "platform/process/outside_events_win32.h"
#include "platform/process/process.h"
#include "platform/process/system_win32.h"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace dorva {
namespace {

// The longest command line Windows passes is 32,767 UTF-16 units, each
// at most 3 bytes of UTF-8.
constexpr int ARGUMENT_BYTES = 3 * 32768 + 1;
char typed[ARGUMENT_BYTES];

// The whole command line in UTF-8, one word after the other, and where
// each word starts; a word is at least one unit of the command line (its
// blank after it), so there are never more words than units.
char all_words[ARGUMENT_BYTES];
const char* word_starts[32768 / 2 + 2];

// A piece of standard error's text at a time, with room for CR before LF.
constexpr int PIECE = 512;

void write_all(HANDLE handle, const char* bytes, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes, size, &written, nullptr) || written == 0) return;
    bytes += written;
    size -= written;
  }
}

}  // namespace

const char* const SYSTEM_HELP_SWITCH = "/?";

const char* manual_line() {
  static char line[ARGUMENT_BYTES];
  constexpr char HEAD[] = "The whole dialogue, the file names and the error codes: dorva.txt, beside\ndorva.exe";
  std::memcpy(line, HEAD, sizeof HEAD);
  // The folder of the program that runs: Program Files, the user's own
  // Programs or wherever the ZIP was unpacked. In the console's code page on
  // the console (a character it lacks shows as '?'), else in UTF-8.
  static wchar_t module[32768];
  DWORD units = GetModuleFileNameW(nullptr, module, sizeof module / sizeof module[0]);
  wchar_t* last = units > 0 && units < sizeof module / sizeof module[0] ? std::wcsrchr(module, L'\\') : nullptr;
  if (last == nullptr) return std::strcat(line, "\n");
  *last = L'\0';
  DWORD mode = 0;
  UINT page = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) ? GetConsoleOutputCP() : CP_UTF8;
  std::size_t at = sizeof HEAD - 1;
  std::memcpy(line + at, " in ", 4);
  at += 4;
  int size =
      WideCharToMultiByte(page, 0, module, -1, line + at, static_cast<int>(sizeof line - at - 2), nullptr, nullptr);
  if (size <= 0) {
    line[sizeof HEAD - 1] = '\0';
    return std::strcat(line, "\n");
  }
  at += static_cast<std::size_t>(size) - 1;
  line[at] = '\n';
  line[at + 1] = '\0';
  return line;
}

const char* typed_argument(int index, const char* const* argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return argv[index];
  const char* result = argv[index];
  if (index < count && WideCharToMultiByte(CP_UTF8, 0, words[index], -1, typed, ARGUMENT_BYTES, nullptr, nullptr) > 0) {
    result = typed;
  }
  LocalFree(words);
  return result;
}

const char* const* command_arguments(int argc, const char* const* argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return argv;
  const char* const* result = argv;
  if (count == argc && count < static_cast<int>(sizeof word_starts / sizeof word_starts[0])) {
    int used = 0;
    int index = 0;
    for (; index < count; ++index) {
      int size =
          WideCharToMultiByte(CP_UTF8, 0, words[index], -1, all_words + used, ARGUMENT_BYTES - used, nullptr, nullptr);
      if (size <= 0) break;
      word_starts[index] = all_words + used;
      used += size;
    }
    if (index == count) {
      word_starts[count] = nullptr;
      result = word_starts;
    }
  }
  LocalFree(words);
  return result;
}

void write_error_text(const char* text) {
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  bool console = handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
  while (*text != '\0') {
    // A piece ends before a byte that continues a UTF-8 character, so that
    // each piece is whole characters.
    char piece[PIECE + 8];
    int size = 0;
    while (*text != '\0' &&
           (size < PIECE || ((static_cast<unsigned char>(*text) & 0xC0) == 0x80 && size < PIECE + 4))) {
      if (*text == '\n') piece[size++] = '\r';
      piece[size++] = *text++;
    }
    if (console) {
      wchar_t wide[PIECE + 8];
      int units = MultiByteToWideChar(CP_UTF8, 0, piece, size, wide, PIECE + 8);
      DWORD written = 0;
      if (units > 0) WriteConsoleW(handle, wide, static_cast<DWORD>(units), &written, nullptr);
    } else {
      write_all(handle, piece, static_cast<DWORD>(size));
    }
  }
}

const char HOST_PATH_SEPARATOR = '\\';

void continue_as_command(const char* const* words) {
  static wchar_t program[32768];
  static wchar_t line[32768];
  constexpr DWORD ROOM = sizeof line / sizeof line[0];
  DWORD units = GetModuleFileNameW(nullptr, program, ROOM);
  if (units == 0 || units >= ROOM) return;
  // The program, then each word in double quotes, as CommandLineToArgvW
  // reads them back; the words are file names and options, which hold no
  // double quote (a word that does is not passed on).
  DWORD at = 0;
  line[at++] = L'"';
  std::wmemcpy(line + at, program, units);
  at += units;
  line[at++] = L'"';
  for (; *words != nullptr; ++words) {
    if (std::strchr(*words, '"') != nullptr || at + 3 >= ROOM) return;
    line[at++] = L' ';
    line[at++] = L'"';
    int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, *words, -1, line + at, static_cast<int>(ROOM - at - 2));
    if (size <= 0) return;
    at += static_cast<DWORD>(size) - 1;
    line[at++] = L'"';
  }
  line[at] = L'\0';
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::fflush(nullptr);
  if (!CreateProcessW(program, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) return;
  CloseHandle(started.hThread);
  // Ctrl+C reaches the command as it reaches this process, which leaves it
  // to the command; the window closed ends this process too.
  HANDLE waits[2] = {started.hProcess, static_cast<HANDLE>(control_event_wake())};
  DWORD count = waits[1] != nullptr ? 2 : 1;
  while (WaitForMultipleObjects(count, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    control_event_woke();
    if (take_control_event() == ConsoleEvent::END) process_end_from_outside();
  }
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD status = 0;
  if (!GetExitCodeProcess(started.hProcess, &status)) status = 2;
  ExitProcess(status);
}

}  // namespace dorva
