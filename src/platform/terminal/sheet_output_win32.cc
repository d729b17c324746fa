#include <io.h>

#include <cstdio>
#include <cwchar>

#include "platform/files/output_file.h"
#include "platform/process/system_message_win32.h"
#include "platform/process/system_win32.h"
#include "platform/terminal/sheet_output.h"

namespace dorva {
namespace {

HANDLE output_handle() { return GetStdHandle(STD_OUTPUT_HANDLE); }

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool write_handle(HANDLE handle, const char* bytes, DWORD length) {
  while (length > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes, length, &written, nullptr) || written == 0) return false;
    bytes += written;
    length -= written;
  }
  return true;
}

// Sends the text with CR LF line ends, the highlights left out.
bool write_redirected(HANDLE handle, std::string_view text) {
  char chunk[4096];
  DWORD used = 0;
  for (char c : text) {
    if (c == HIGHLIGHT_ON || c == HIGHLIGHT_OFF) continue;
    if (used + 2 > sizeof chunk) {
      if (!write_handle(handle, chunk, used)) return false;
      used = 0;
    }
    if (c == '\n') chunk[used++] = '\r';
    chunk[used++] = c;
  }
  return write_handle(handle, chunk, used);
}

bool write_console_run(HANDLE console, const char* bytes, int length) {
  wchar_t wide[2048];
  while (length > 0) {
    // A piece small enough to convert at once, cut before a character's start.
    int piece = length < 1024 ? length : 1024;
    while (piece < length && (static_cast<unsigned char>(bytes[piece]) & 0xC0) == 0x80) --piece;
    int count = MultiByteToWideChar(CP_UTF8, 0, bytes, piece, wide, 2048);
    DWORD written = 0;
    if (count > 0 && !WriteConsoleW(console, wide, static_cast<DWORD>(count), &written, nullptr)) {
      return false;
    }
    bytes += piece;
    length -= piece;
  }
  return true;
}

// The console shows the UTF-8 text through WriteConsoleW; a highlight is the
// console's colours reversed for as long as it lasts.
bool write_console(HANDLE console, std::string_view text) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  bool colours = GetConsoleScreenBufferInfo(console, &info) != 0;
  WORD normal = info.wAttributes;
  WORD reversed = static_cast<WORD>((normal & ~0xFF) | ((normal & 0x0F) << 4) | ((normal & 0xF0) >> 4));
  std::size_t start = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    bool mark = at < text.size() && (text[at] == HIGHLIGHT_ON || text[at] == HIGHLIGHT_OFF);
    if (!mark && at < text.size()) continue;
    if (!write_console_run(console, text.data() + start, static_cast<int>(at - start))) return false;
    if (mark && colours) {
      SetConsoleTextAttribute(console, text[at] == HIGHLIGHT_ON ? reversed : normal);
    }
    start = at + 1;
  }
  if (colours) SetConsoleTextAttribute(console, normal);
  return true;
}

}  // namespace

bool standard_output_is_terminal() { return is_console(output_handle()); }
bool standard_input_is_terminal() { return is_console(GetStdHandle(STD_INPUT_HANDLE)); }

bool block_characters_shown() { return true; }

int terminal_rows() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output_handle(), &info)) return 0;
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}

bool write_standard_output(std::string_view text) {
  std::fflush(stdout);
  HANDLE handle = output_handle();
  return is_console(handle) ? write_console(handle, text) : write_redirected(handle, text);
}

// The console keeps what scrolls past in its own buffer: no pager here.
bool show_standard_output(std::string_view text) { return write_standard_output(text); }

bool write_text_file(const char* path, std::string_view text, char* reason, int reason_size) {
  static OutputFile file;
  auto size = static_cast<std::size_t>(reason_size);
  if (!output_file_open(file, path, reason, size)) return false;
  std::fflush(file.stream);
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.stream)));
  if (!write_redirected(handle, text)) {
    system_message(GetLastError(), reason, size);
    output_file_discard(file);
    return false;
  }
  return output_file_commit(file, reason, size);
}

}  // namespace dorva
