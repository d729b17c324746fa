#include <cstdio>

#include "platform/process/system_win32.h"
#include "platform/terminal/sheet_output.h"
#include "platform/terminal/terminal_win32.h"

namespace dorva {

const std::string_view SYSTEM_LINE_END = "\r\n";

namespace {

// Writes all bytes to the handle that `handle` points to.
bool write_all_to_handle(void* handle, const char* bytes, std::size_t count) {
  HANDLE target = *static_cast<const HANDLE*>(handle);
  while (count > 0) {
    DWORD written = 0;
    DWORD piece = count < 0x10000 ? static_cast<DWORD>(count) : 0x10000;
    if (!WriteFile(target, bytes, piece, &written, nullptr) || written == 0) return false;
    bytes += written;
    count -= written;
  }
  return true;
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

bool write_standard_output(std::string_view text) {
  std::fflush(stdout);
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (is_console(handle, mode)) return write_console(handle, text);
  return write_sheet_pieces(text, SheetBytes{"", "", SYSTEM_LINE_END}, write_all_to_handle, &handle);
}

// The console keeps what scrolls past in its own buffer: no pager here.
bool show_standard_output(std::string_view text) { return write_standard_output(text); }

}  // namespace dorva
