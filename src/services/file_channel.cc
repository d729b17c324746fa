#include "services/file_channel.h"

#include <cstring>

#include "platform/host_files.h"
#include "services/console.h"
#include "services/program_end.h"
#include "services/run.h"

namespace dorva {
namespace {

constexpr char END_OF_FILE_MARK = '\x1a';  // never sent to a device

// The run-time error that reports a failure of the host's files.
int error_code(HostFailure failure) {
  switch (failure) {
    case HostFailure::NONE: return ERROR_NONE;
    case HostFailure::NO_SUCH_DRIVE: return ERROR_DEVICE_UNAVAILABLE;
    case HostFailure::BAD_NAME: return ERROR_BAD_FILE_NAME;
    case HostFailure::PATH_NOT_FOUND: return ERROR_PATH_NOT_FOUND;
    case HostFailure::ACCESS_DENIED: return ERROR_PATH_ACCESS;
    case HostFailure::READ_ONLY_MEDIUM: return ERROR_PERMISSION_DENIED;
    case HostFailure::TOO_MANY_FILES: return ERROR_TOO_MANY_FILES;
    case HostFailure::DISK_FULL: return ERROR_DISK_FULL;
    case HostFailure::DEVICE_FAILED: return ERROR_DEVICE_IO;
    case HostFailure::LOCKED: return ERROR_PERMISSION_DENIED;
    case HostFailure::RESERVED_NAME: return ERROR_DEVICE_UNAVAILABLE;
    case HostFailure::NAME_TAKEN: return ERROR_PATH_ACCESS;
  }
  return ERROR_DEVICE_IO;
}

Channel* channel_at(Run& run, int channel) {
  if (channel < 1 || channel > CHANNEL_COUNT) return nullptr;
  return &run.channels->channels[channel - 1];
}

bool is_open(const Channel& channel) { return channel.kind != ChannelKind::CLOSED; }

bool on_host(const Channel& channel) {
  return channel.kind == ChannelKind::FILE || channel.kind == ChannelKind::DEVICE;
}

void free_channel(Run& run, Channel& channel) {
  if (channel.kind != ChannelKind::CLOSED) --run.channels->open_count;
  channel.kind = ChannelKind::CLOSED;
  channel.truncation_pending = false;
  channel.handle = 0;
  channel.fill = 0;
  channel.path.clear();
}

// The scans of the table stop once they have met every open channel, so the
// pages of the channels never used are never touched.
bool path_in_use(const ChannelTable& table, Text path) {
  int left = table.open_count;
  for (const Channel& channel : table.channels) {
    if (left == 0) break;
    if (!is_open(channel)) continue;
    --left;
    if (on_host(channel) && channel.path.text() == path) return true;
  }
  return false;
}

// A full disk closes the file at once, so the bytes that reached it stay
// whatever happens next; any other failure leaves the channel open for the end
// of the program to close.
int after_write(Run& run, Channel& channel, HostFailure failure) {
  int code = error_code(failure);
  if (code == ERROR_DISK_FULL) {
    run.files->close(channel.handle);
    free_channel(run, channel);
  }
  return code;
}

// Does the pending truncation, then writes the buffer as one block. The
// buffer is emptied even when this fails: nothing is written twice.
int write_block(Run& run, Channel& channel) {
  if (channel.truncation_pending) {
    channel.truncation_pending = false;
    int code = error_code(run.files->truncate(channel.handle));
    if (code != 0) {
      channel.fill = 0;
      return code;
    }
  }
  if (channel.fill == 0) return 0;
  Text block(channel.buffer, static_cast<std::size_t>(channel.fill));
  channel.fill = 0;
  return after_write(run, channel, run.files->write(channel.handle, block));
}

// Devices get every byte at once, in runs between the 1Ah bytes they never see.
int send_unbuffered(Run& run, Channel& channel, Text bytes) {
  while (!bytes.empty()) {
    std::size_t run_end = bytes.find(END_OF_FILE_MARK);
    Text piece = bytes.substr(0, run_end);
    if (!piece.empty()) {
      if (channel.kind == ChannelKind::CONSOLE) {
        console_write_raw(run.console, piece);
      } else {
        int code = after_write(run, channel, run.files->write(channel.handle, piece));
        if (code != 0) return code;
      }
    }
    if (run_end == Text::npos) break;
    bytes.remove_prefix(run_end + 1);
  }
  return 0;
}

// A full buffer is written out only when the next byte comes.
int append_bytes(Run& run, Channel& channel, Text bytes) {
  if (channel.kind == ChannelKind::NUL_DEVICE) return 0;
  if (channel.kind != ChannelKind::FILE) return send_unbuffered(run, channel, bytes);
  while (!bytes.empty()) {
    if (channel.fill == FILE_BUFFER_SIZE) {
      int code = write_block(run, channel);
      if (code != 0) return code;
    }
    std::size_t room = static_cast<std::size_t>(FILE_BUFFER_SIZE - channel.fill);
    std::size_t count = bytes.size() < room ? bytes.size() : room;
    std::memcpy(channel.buffer + channel.fill, bytes.data(), count);
    channel.fill += static_cast<int>(count);
    bytes.remove_prefix(count);
  }
  return 0;
}

// The close steps; the channel is free afterwards unless a write failed with
// something other than a full disk.
int finish_channel(Run& run, Channel& channel) {
  if (channel.kind == ChannelKind::FILE) {
    int code = write_block(run, channel);
    if (code != 0) return code;
  }
  if (!on_host(channel)) {
    free_channel(run, channel);
    return 0;
  }
  int handle = channel.handle;
  free_channel(run, channel);
  return error_code(run.files->close(handle));
}

Channel& open_channel_or_fail(Run& run, int number) {
  Channel* channel = channel_at(run, number);
  if (channel == nullptr || !is_open(*channel)) {
    report_run_time_error(run, ERROR_BAD_FILE_NAME_OR_NUMBER, ErrorSite::WRITE_CHANNEL);
  }
  return *channel;
}

void append_or_fail(Run& run, int number, Text bytes) {
  Channel& channel = open_channel_or_fail(run, number);
  int code = append_bytes(run, channel, bytes);
  if (code != 0) report_run_time_error(run, code, ErrorSite::WRITE_CHANNEL);
}

ChannelKind kind_of(NameTarget target, bool device) {
  switch (target) {
    case NameTarget::CONSOLE: return ChannelKind::CONSOLE;
    case NameTarget::NUL_DEVICE: return ChannelKind::NUL_DEVICE;
    case NameTarget::HOST_FILE: break;
  }
  return device ? ChannelKind::DEVICE : ChannelKind::FILE;
}

}  // namespace

bool channel_is_open(const ChannelTable& table, int channel) {
  return channel >= 1 && channel <= CHANNEL_COUNT && is_open(table.channels[channel - 1]);
}

void open_output_channel(Run& run, Text name, int number) {
  Channel* channel = channel_at(run, number);
  if (channel == nullptr) report_run_time_error(run, ERROR_BAD_FILE_NAME_OR_NUMBER, ErrorSite::OPEN_CHANNEL);
  NormalisedName normalised = normalise_file_name(name);
  if (normalised.error != ERROR_NONE) report_run_time_error(run, normalised.error, ErrorSite::OPEN_CHANNEL);
  bool on_disk = normalised.target == NameTarget::HOST_FILE;
  if (is_open(*channel) || (on_disk && path_in_use(*run.channels, normalised.path.text()))) {
    report_run_time_error(run, ERROR_FILE_ALREADY_OPEN, ErrorSite::OPEN_CHANNEL);
  }
  HostOpened opened;
  if (on_disk) {
    opened = run.files->open_for_output(normalised.path.text());
    if (opened.error != HostFailure::NONE) report_run_time_error(run, error_code(opened.error), ErrorSite::OPEN_CHANNEL);
  }
  channel->kind = kind_of(normalised.target, opened.device);
  ++run.channels->open_count;
  channel->truncation_pending = channel->kind == ChannelKind::FILE;
  channel->handle = opened.handle;
  channel->fill = 0;
  channel->path = normalised.path;
}

void channel_write_text(Run& run, int channel, Text text) { append_or_fail(run, channel, text); }

void channel_write_line(Run& run, int channel, Text text) {
  append_or_fail(run, channel, text);
  append_or_fail(run, channel, "\r\n");
}

void close_channel(Run& run, int number) {
  Channel* channel = channel_at(run, number);
  if (channel == nullptr || !is_open(*channel)) return;
  int code = finish_channel(run, *channel);
  if (code != 0) report_run_time_error(run, code, ErrorSite::CLOSE_CHANNEL);
}

void close_all_channels(Run& run) {
  for (Channel& channel : run.channels->channels) {
    if (run.channels->open_count == 0) break;
    if (!is_open(channel)) continue;
    if (finish_channel(run, channel) != 0 && is_open(channel)) {
      run.files->close(channel.handle);
      free_channel(run, channel);
    }
  }
}

}  // namespace dorva
