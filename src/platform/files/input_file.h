// The text file dorva plays, opened for reading from its start as often as
// needed. The name "-" is standard input, first copied whole (in binary) to
// a temporary file that is gone when the file is closed, so a piped text can
// be read twice without being kept in memory; a named pipe or device is
// copied the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace dorva {

// The most that is copied: 64 MiB.
constexpr std::uint64_t SPOOL_LIMIT = std::uint64_t{64} << 20;

enum class InputOpen { ok, unreadable, too_long };

// On failure `error` holds the reason, one line.
InputOpen input_file_open(const char* path, std::FILE** stream, char* error, std::size_t error_size);

}  // namespace dorva
