#include <cstdio>
#include <cwchar>

#include "platform/files/history_store.h"
#include "platform/process/system_message_win32.h"
#include "platform/process/system_win32.h"
#include "platform/text/language.h"

namespace dorva {
namespace {

constexpr int WIDE_PATH = 4096;

void describe(DWORD error, char* reason, int reason_size) {
  system_message(error, reason, static_cast<std::size_t>(reason_size));
}

bool wide_path(const HistoryPath& where, wchar_t* wide) {
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, where.path, -1, wide, WIDE_PATH) > 0;
}

// Two runs that append at once take turns by a lock on one byte far beyond
// any end the file will have: readers of the lines are never held up, and
// the lock says nothing of the data. Windows makes an append-only write
// land at the end as one piece by itself; wine puts two such writes at the
// same end, the second over the first, so the turns are taken on both.
constexpr DWORD TURN_OFFSET_HIGH = 0x7FFFFFFF;
constexpr DWORD TURN_WAIT_MS = 5000;
constexpr DWORD TURN_POLL_MS = 10;

bool take_turn(HANDLE file, OVERLAPPED& turn) {
  for (DWORD waited = 0;; waited += TURN_POLL_MS) {
    turn = OVERLAPPED{};
    turn.OffsetHigh = TURN_OFFSET_HIGH;
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &turn)) return true;
    if (GetLastError() != ERROR_LOCK_VIOLATION || waited >= TURN_WAIT_MS) return false;
    Sleep(TURN_POLL_MS);
  }
}

}  // namespace

HistoryPath find_history(MissingDirectory missing) {
  HistoryPath where{};
  wchar_t data[WIDE_PATH];
  DWORD length = GetEnvironmentVariableW(L"APPDATA", data, WIDE_PATH);
  if (length == 0 || length >= WIDE_PATH - 32) {
    std::snprintf(where.reason, sizeof where.reason, "APPDATA is not set");
    return where;
  }
  wchar_t directory[WIDE_PATH];
  std::swprintf(directory, WIDE_PATH, L"%ls\\dorva", data);
  if (missing == MissingDirectory::MAKE && !CreateDirectoryW(directory, nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS) {
    describe(GetLastError(), where.reason, sizeof where.reason);
    return where;
  }
  wchar_t file[WIDE_PATH];
  std::swprintf(file, WIDE_PATH, L"%ls\\history.tsv", directory);
  if (WideCharToMultiByte(CP_UTF8, 0, file, -1, where.path, sizeof where.path, nullptr, nullptr) <= 0) {
    std::snprintf(where.reason, sizeof where.reason, "%s", tr("the path is too long"));
    return where;
  }
  where.ok = true;
  return where;
}

bool append_history_line(const HistoryPath& where, std::string_view line, char* reason, int reason_size) {
  wchar_t path[WIDE_PATH];
  if (!wide_path(where, path)) {
    std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s", tr("the path is not valid"));
    return false;
  }
  // Append-only access: every write goes to the file's end, as one piece.
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA | FILE_READ_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    describe(GetLastError(), reason, reason_size);
    return false;
  }
  OVERLAPPED turn{};
  if (!take_turn(file, turn)) {
    DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION) {
      std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s", tr("another program holds the history"));
    } else {
      describe(error, reason, reason_size);
    }
    CloseHandle(file);
    return false;
  }
  // The line end the last line lacks goes in first, within the same turn.
  LARGE_INTEGER size{};
  char last = '\n';
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    OVERLAPPED at{};
    ULONGLONG offset = static_cast<ULONGLONG>(size.QuadPart) - 1;
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(file, &last, 1, &got, &at) || got != 1) last = '\n';
  }
  DWORD written = 0;
  bool ok = last == '\n' || (WriteFile(file, "\n", 1, &written, nullptr) && written == 1);
  ok = ok && WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) && written == line.size();
  if (!ok) describe(GetLastError(), reason, reason_size);
  UnlockFileEx(file, 0, 1, 0, &turn);
  CloseHandle(file);
  return ok;
}

HistoryRead read_history(const HistoryPath& where, char* buffer, std::size_t capacity, HistoryPiece take, void* reader,
                         char* reason, int reason_size) {
  wchar_t path[WIDE_PATH];
  if (!wide_path(where, path)) {
    std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s", tr("the path is not valid"));
    return HistoryRead::TROUBLE;
  }
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return HistoryRead::NO_HISTORY;
  // A folder is opened as no file at all: access denied.
  DWORD attributes = error == ERROR_ACCESS_DENIED ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s", tr("it is a folder, not a file"));
    return HistoryRead::TROUBLE;
  }
  while (error == ERROR_SUCCESS) {
    DWORD got = 0;
    DWORD room = static_cast<DWORD>(capacity);
    if (!ReadFile(file, buffer, room, &got, nullptr)) error = GetLastError();
    if (got == 0) break;
    take(reader, std::string_view(buffer, got));
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (error == ERROR_SUCCESS || error == ERROR_HANDLE_EOF) return HistoryRead::READ;
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
    std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s",
                  tr("another program holds it open; close it there"));
  } else {
    describe(error, reason, reason_size);
  }
  return HistoryRead::TROUBLE;
}

}  // namespace dorva
